#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The modulator pages' palette: one instance shared by every modulator widget through a
// SharedResourcePointer, built by the first and released with the last. Its colours never change.
struct OrvMod2_ColorTheme
{
    static constexpr int numSlots = 4;

    juce::Colour backgroundColour { 0xff202020 };
    std::array<juce::Colour, numSlots> slotColours { juce::Colour (0xff7ce8f4), juce::Colour (0xff27a865),
                                                     juce::Colour (0xfffcf012), juce::Colour (0xfffa7c68) };
    juce::Colour textColour { 0xffcccccc };

    // Slots outside 0..3 read their nearest slot's colour.
    juce::Colour slotColour (int slot) const noexcept { return slotColours[(size_t) juce::jlimit (0, numSlots - 1, slot)]; }
};
