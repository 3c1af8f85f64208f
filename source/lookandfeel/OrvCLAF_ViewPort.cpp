/*
 * Draws viewport scrollbars as a background fill plus a rounded thumb. The thumb rectangle comes
 * from the static thumbBounds, which insets it on every side by a quarter of the bar's thickness.
 */
#include "lookandfeel/OrvCLAF_ViewPort.h"

juce::Rectangle<float> OrvCLAF_ViewPort::thumbBounds (int x, int y, int width, int height, bool isVertical,
                                                      int thumbStart, int thumbSize)
{
    // Thickness is the width for a vertical bar and the height for a horizontal one. For example,
    // a 12-pixel vertical bar insets by 3, so a 40-pixel thumb starting at 10 becomes 6 wide and
    // 34 long, starting at 13.
    const auto inset = 0.25f * static_cast<float> (isVertical ? width : height);
    const auto start = static_cast<float> (thumbStart) + inset;
    const auto length = static_cast<float> (thumbSize) - 2.0f * inset;

    if (isVertical)
        return { static_cast<float> (x) + inset, start, static_cast<float> (width) - 2.0f * inset, length };

    return { start, static_cast<float> (y) + inset, length, static_cast<float> (height) - 2.0f * inset };
}

void OrvCLAF_ViewPort::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width,
                                      int height, bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                      bool isMouseOver, bool isMouseDown)
{
    g.fillAll (scrollbar.findColour (juce::ScrollBar::backgroundColourId));

    // With no thumb, only the background is painted.
    if (thumbSize <= 0)
        return;

    const auto thumb = thumbBounds (x, y, width, height, isScrollbarVertical, thumbStartPosition, thumbSize);
    // A radius of half the thumb's thickness gives fully rounded ends.
    const auto corner = 0.5f * (isScrollbarVertical ? thumb.getWidth() : thumb.getHeight());
    const auto active = isMouseOver || isMouseDown;
    auto colour = scrollbar.findColour (juce::ScrollBar::thumbColourId, true);

    if (active)
        colour = colour.brighter (0.95f);

    g.setColour (colour);
    g.fillRoundedRectangle (thumb, corner);
    // The outline contrasts more strongly while the thumb is hovered or dragged.
    g.setColour (colour.contrasting (active ? 0.2f : 0.1f));
    g.drawRoundedRectangle (thumb, corner, 1.0f);
}
