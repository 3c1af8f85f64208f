/*
 * Works out lastStep + 1 equal cells for one step row and returns them left to right.
 */
#include "pages/sequencer/OrvStepCellLayout.h"

#include "pages/OrvLayoutMath.h"
#include "pages/sequencer/OrvStepCellWidths.h"

namespace OrvStepCellLayout
{
namespace
{
std::vector<juce::Rectangle<int>> cells (int x0, int y, int width, int height, int lastStep, float gapFraction)
{
    using OrvLayoutMath::portion;

    std::vector<juce::Rectangle<int>> rects;

    // A negative last step gives no cells.
    if (lastStep < 0)
        return rects;

    // A row holds eight cells at most, so a last step above 7 is read as 7.
    const auto n = juce::jmin (lastStep, OrvStepCellWidths::maxLastStep);
    const auto c = OrvLayoutMath::atLeastZero (portion (width, OrvStepCellWidths::forLastStep (n)));
    const auto g = juce::jmax (1, portion (c, gapFraction));
    // The left margin is half of what the cells and gaps leave: with width 200, c of 46 and g of
    // 5, four cells and three gaps take 199 pixels, leaving 1 to split.
    auto x = x0 + portion (width - (n + 1) * c - n * g, 0.5f);

    for (int i = 0; i <= n; ++i)
    {
        rects.push_back ({ x, y, c, OrvLayoutMath::atLeastZero (height) });
        x += c + g;
    }

    return rects;
}
}

std::vector<juce::Rectangle<int>> fullHeight (int width, int height, int lastStep, float gapFraction)
{
    return cells (0, 0, width, height, lastStep, gapFraction);
}

std::vector<juce::Rectangle<int>> insideBorder (int width, int height, int lastStep, float gapFraction)
{
    // A one-pixel inset on each side; a width or height under 3 leaves zero.
    return cells (1, 1, width < 3 ? 0 : width - 2, height < 3 ? 0 : height - 2, lastStep, gapFraction);
}
}
