/*
 * Turns the embedded Exo 2 font files into typefaces on demand. weightForName maps a weight name
 * to the enum, and typefaceFor maps the enum to a getter. Each getter creates its typeface in a
 * function-local static on first call and returns that same pointer afterwards.
 */
#include "lookandfeel/OrvEmbeddedFonts.h"

#include <BinaryData.h>

namespace
{
juce::Typeface::Ptr makeTypeface (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
}

// Function-local statics: thread-safe first creation, one typeface per weight for the process.
juce::Typeface::Ptr getThinFont()
{
    static const auto typeface = makeTypeface (BinaryData::Exo2Thin_ttf, BinaryData::Exo2Thin_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getLightFont()
{
    static const auto typeface = makeTypeface (BinaryData::Exo2Light_ttf, BinaryData::Exo2Light_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getRegFont()
{
    static const auto typeface = makeTypeface (BinaryData::Exo2Regular_ttf, BinaryData::Exo2Regular_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getMedFont()
{
    static const auto typeface = makeTypeface (BinaryData::Exo2Medium_ttf, BinaryData::Exo2Medium_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getSemiBoldFont()
{
    static const auto typeface = makeTypeface (BinaryData::Exo2SemiBold_ttf, BinaryData::Exo2SemiBold_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getBoldFont()
{
    static const auto typeface = makeTypeface (BinaryData::Exo2Bold_ttf, BinaryData::Exo2Bold_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getBlackFont()
{
    static const auto typeface = makeTypeface (BinaryData::Exo2Black_ttf, BinaryData::Exo2Black_ttfSize);
    return typeface;
}
} // namespace

OrvFontWeight OrvEmbeddedFonts::weightForName (const juce::String& typefaceName)
{
    // The table is searched in order with juce::String equality, so case matters: "semibold" or
    // "Semi Bold" finds no entry.
    static const std::pair<const char*, OrvFontWeight> names[] = {
        { "Thin", OrvFontWeight::thin },         { "Light", OrvFontWeight::light },
        { "Regular", OrvFontWeight::regular },   { "Medium", OrvFontWeight::medium },
        { "SemiBold", OrvFontWeight::semiBold }, { "Bold", OrvFontWeight::bold },
        { "Black", OrvFontWeight::black },
    };

    for (const auto& [name, weight] : names)
        if (typefaceName == name)
            return weight;

    // An unmatched name, the empty string included, ends here as Medium.
    return OrvFontWeight::medium;
}

juce::Typeface::Ptr OrvEmbeddedFonts::typefaceFor (OrvFontWeight weight)
{
    // The medium case breaks out to the same final return that any value matching no case reaches.
    switch (weight)
    {
        case OrvFontWeight::thin: return getThinFont();
        case OrvFontWeight::light: return getLightFont();
        case OrvFontWeight::regular: return getRegFont();
        case OrvFontWeight::semiBold: return getSemiBoldFont();
        case OrvFontWeight::bold: return getBoldFont();
        case OrvFontWeight::black: return getBlackFont();
        case OrvFontWeight::medium: break;
    }

    return getMedFont();
}
