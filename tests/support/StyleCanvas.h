#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

#include <gtest/gtest.h>

// Drawing tests: the base look and feel is the default one (fonts are looked up through it), and each style
// paints into an image that the test probes pixel by pixel.
class StyleTest : public ::testing::Test
{
protected:
    void SetUp() override { OrvCLAF_Base::installAsDefault (*base); }

    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    juce::SharedResourcePointer<OrvCLAF_Base> base;
};

inline juce::Image blankImage (int width, int height, juce::Colour fill = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), fill);
    return image;
}

template <typename Paint>
juce::Image paintInto (int width, int height, Paint&& paint)
{
    auto image = blankImage (width, height);
    juce::Graphics g (image);
    paint (g);
    return image;
}

// A component drawn by its own paint (and its children's), as the editor would.
inline juce::Image snapshot (juce::Component& component)
{
    return paintInto (component.getWidth(), component.getHeight(),
                      [&] (juce::Graphics& g) { component.paintEntireComponent (g, false); });
}

inline bool nearColour (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };
    return near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
        && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue());
}

inline bool pixelMatches (juce::Colour actual, juce::Colour expected) { return nearColour (actual, expected); }

#define EXPECT_PIXEL(image, x, y, expected)                                                                            \
    EXPECT_PRED2 (pixelMatches, (image).getPixelAt ((x), (y)), (expected))                                             \
        << "pixel (" << (x) << ", " << (y) << ") is " << (image).getPixelAt ((x), (y)).toDisplayString (true)          \
        << ", expected " << juce::Colour (expected).toDisplayString (true)

// How many pixels in the area are close to the colour.
inline int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 40)
{
    auto count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (nearColour (image.getPixelAt (x, y), colour, tolerance))
                ++count;

    return count;
}

inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}
