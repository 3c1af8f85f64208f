/*
 * Checks that font names pick the embedded weight typefaces. A table pairs each name with the
 * weight `weightForName` must return and the style the typeface from `base` must report, and every
 * font resolves to the same family. The later cases show that style flags are ignored, that one
 * typeface object serves a weight at any height, and that drawn text differs between weights and
 * from what a plain `LookAndFeel_V4` draws.
 */
#include "lookandfeel/OrvEmbeddedFonts.h"
#include "support/StyleCanvas.h"

namespace
{
struct WeightCase
{
    const char* name;
    OrvFontWeight weight;
    const char* style;
};

// Each row gives a font name, the weight expected from it and the typeface style it must yield;
// near-misses, empty and generic names all expect Medium.
const WeightCase weightCases[] = {
    { "Thin", OrvFontWeight::thin, "Thin" },
    { "Light", OrvFontWeight::light, "Light" },
    { "Regular", OrvFontWeight::regular, "Regular" },
    { "Medium", OrvFontWeight::medium, "Medium" },
    { "SemiBold", OrvFontWeight::semiBold, "SemiBold" },
    { "Bold", OrvFontWeight::bold, "Bold" },
    { "Black", OrvFontWeight::black, "Black" },
    // Only exact, case-sensitive names choose a weight.
    { "bold", OrvFontWeight::medium, "Medium" },
    { "Bold ", OrvFontWeight::medium, "Medium" },
    { "SEMIBOLD", OrvFontWeight::medium, "Medium" },
    { "", OrvFontWeight::medium, "Medium" },
    { "<Sans-Serif>", OrvFontWeight::medium, "Medium" },
    { "Arial", OrvFontWeight::medium, "Medium" },
};

juce::Image textImage (const juce::Font& font)
{
    return paintInto (200, 40,
                      [&] (juce::Graphics& g)
                      {
                          g.fillAll (juce::Colours::black);
                          g.setColour (juce::Colours::white);
                          g.setFont (font);
                          g.drawText ("Exo Weights 1234", 0, 0, 200, 40, juce::Justification::centred);
                      });
}
} // namespace

using EmbeddedFonts = StyleTest;

TEST_F (EmbeddedFonts, WeightNamesChooseTheirTypefaceAndAnyOtherNameGivesMedium)
{
    for (const auto& c : weightCases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (OrvEmbeddedFonts::weightForName (c.name), c.weight);

        const auto typeface = base->getTypefaceForFont (juce::Font (c.name, 12.0f, juce::Font::plain));
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "Exo 2");
        EXPECT_EQ (typeface->getStyle(), c.style);
    }

    // A font made from a height alone carries JUCE's default sans-serif name, which also maps to
    // Medium.
    EXPECT_EQ (base->getTypefaceForFont (juce::Font (12.0f))->getStyle(), "Medium");
}

TEST_F (EmbeddedFonts, StyleFlagsPlayNoPartAndEachWeightIsMadeOnce)
{
    const auto thinBold = base->getTypefaceForFont (juce::Font ("Thin", 12.0f, juce::Font::bold | juce::Font::italic));
    EXPECT_EQ (thinBold->getStyle(), "Thin");
    // Equal raw pointers show that a second request for the same weight, at another height and
    // with no flags, returns the same cached typeface.
    EXPECT_EQ (thinBold.get(), base->getTypefaceForFont (juce::Font ("Thin", 30.0f, juce::Font::plain)).get());
}

TEST_F (EmbeddedFonts, TextIsDrawnInTheEmbeddedTypefaceNotTheFallback)
{
    const auto exoBold = textImage (juce::Font ("Bold", 24.0f, juce::Font::bold));
    // Both fonts ask for bold and only the name differs, so differing images show that the name
    // picks the weight.
    const auto exoThin = textImage (juce::Font ("Thin", 24.0f, juce::Font::bold));
    EXPECT_GT (countPixels (exoBold, exoBold.getBounds(), juce::Colours::white, 60), 100);
    EXPECT_FALSE (sameImage (exoBold, exoThin));

    juce::LookAndFeel_V4 plain;
    juce::LookAndFeel::setDefaultLookAndFeel (&plain);
    // Clearing the cache after the switch stops the typeface already resolved for "Bold" from
    // being reused in the comparison image.
    juce::Typeface::clearTypefaceCache();
    const auto fallback = textImage (juce::Font ("Bold", 24.0f, juce::Font::bold));
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    // Restoring the default and clearing again keeps the plain typeface out of later tests.
    juce::Typeface::clearTypefaceCache();

    EXPECT_FALSE (sameImage (exoBold, fallback));
}
