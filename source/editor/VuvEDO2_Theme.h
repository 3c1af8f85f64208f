#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The editor's palette, one instance per process, shared by the panels through a SharedResourcePointer.
struct VuvEDO2_Theme
{
    static constexpr int numColours = 17;

    VuvEDO2_Theme();

    // Indexes outside the palette read its nearest entry.
    juce::Colour colour (int index) const;

    std::array<juce::Colour, numColours> colours;
};
