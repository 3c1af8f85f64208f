#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// Scrollbars of the page viewports: a rounded thumb inset by a quarter of the bar's thickness.
class OrvCLAF_ViewPort : public OrvCLAF_Base
{
public:
    void drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                        bool isMouseDown) override;

    static juce::Rectangle<float> thumbBounds (int x, int y, int width, int height, bool isVertical, int thumbStart,
                                               int thumbSize);
};
