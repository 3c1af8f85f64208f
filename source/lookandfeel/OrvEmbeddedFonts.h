#pragma once

#include <juce_graphics/juce_graphics.h>

// The seven Exo 2 weights embedded in the plug-in. A caller picks one by writing its name as a font's
// typeface name, so text looks the same in every host whatever fonts the machine has.
enum class OrvFontWeight
{
    thin,
    light,
    regular,
    medium,
    semiBold,
    bold,
    black
};

namespace OrvEmbeddedFonts
{
// Exact, case-sensitive match of "Thin", "Light", "Regular", "Medium", "SemiBold", "Bold" or "Black";
// any other name, the toolkit's default sans-serif name included, is Medium.
OrvFontWeight weightForName (const juce::String& typefaceName);

// Made from the embedded file at its first request and kept for the life of the plug-in.
juce::Typeface::Ptr typefaceFor (OrvFontWeight weight);
} // namespace OrvEmbeddedFonts
