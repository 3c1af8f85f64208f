/*
 * Draws one of six fixed row names as filled glyph outlines, which the constructor builds once.
 * Painting then only looks up a path by the label's clamped "index" property and scales it into
 * the label. The label's own text is never read.
 */
#include "lookandfeel/OrvCLAF_TargetParamLabel.h"

#include "lookandfeel/OrvEmbeddedFonts.h"
#include "lookandfeel/StyleRules.h"

OrvCLAF_TargetParamLabel::OrvCLAF_TargetParamLabel()
{
    static const char* const texts[numNames] = { "Pitch", "Oct", "Velo", "Gate", "Prob", "Shift" };

    // Built from the embedded typeface itself: the style may be made before the base look and feel is the
    // default one that fonts are looked up through.
    const auto font = juce::Font (OrvEmbeddedFonts::typefaceFor (OrvFontWeight::medium)).withHeight (10.0f);

    for (size_t i = 0; i < names.size(); ++i)
    {
        juce::GlyphArrangement glyphs;
        // The 100 by 200 layout box is arbitrary, because drawLabel rescales each path to fit the
        // label it paints.
        glyphs.addFittedText (font, texts[i], 0.0f, 0.0f, 100.0f, 200.0f, juce::Justification::centred, 1, 0.5f);
        glyphs.createPath (names[i]);
    }
}

int OrvCLAF_TargetParamLabel::nameIndexFor (const juce::Label& label)
{
    return juce::jlimit (0, numNames - 1, StyleRules::intProperty (label, "index", 0));
}

const juce::Path& OrvCLAF_TargetParamLabel::getNamePath (int index) const
{
    return names[static_cast<size_t> (juce::jlimit (0, numNames - 1, index))];
}

void OrvCLAF_TargetParamLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto local = label.getLocalBounds().toFloat();
    const auto h = local.getHeight();
    // The name fills the middle 66 percent of the height, with 17 percent cut from the top and
    // from the bottom. For example, a 30-pixel label draws into 19.8 pixels starting 5.1 down.
    const auto area = juce::Rectangle<float> (local.getX(), local.getY() + 0.17f * h, local.getWidth(), h - 0.34f * h);
    const auto& path = getNamePath (nameIndexFor (label));

    g.setColour (label.findColour (juce::Label::textColourId).withAlpha (0.85f));
    // Proportions are kept, so a wide label centres the name rather than stretching it.
    g.fillPath (path, path.getTransformToScaleToFit (area, true));
}
