/*
 * Height is the bar height less any positive top offset; width is 1.2 heights, truncated; buttons
 * step right from the later of the bar's left and keptRight.
 */
#include "lookandfeel/TitleBarButtonLayout.h"

juce::Rectangle<int> titleBarButtonBounds (int titleBarX, int titleBarY, int titleBarH, int keptRight, int position)
{
    const auto buttonH = titleBarH - juce::jmax (titleBarY, 0);
    const auto buttonW = static_cast<int> (1.2f * static_cast<float> (buttonH));
    return { juce::jmax (titleBarX, keptRight) + position * buttonW, titleBarY, buttonW, buttonH };
}
