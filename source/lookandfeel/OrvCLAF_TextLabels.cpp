/*
 * Paints single-line text labels. Most classes pass the label's colours, an embedded-weight font
 * sized as a share of the label height, and a minimum horizontal scale to one shared helper that
 * fills the background and fits the text. The classes differ in that share and weight. SecLabel4
 * reads its weight and share from label properties, and TpDispLabel ignores the label's text
 * altogether.
 */
#include "lookandfeel/OrvCLAF_TextLabels.h"

#include "lookandfeel/StyleRules.h"

namespace
{
void drawPlainLabel (juce::Graphics& g, juce::Label& label, const juce::Font& font, juce::Rectangle<int> area,
                     juce::Justification justification, float minimumScale)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (font);
    // The text is limited to one line and is narrowed to no less than minimumScale of its width
    // before it is cut.
    g.drawFittedText (label.getText(), area, justification, 1, minimumScale);
}

float labelHeight (const juce::Label& label) { return static_cast<float> (label.getHeight()); }
} // namespace

void OrvCLAF_SectionLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawPlainLabel (g, label, weightFont ("SemiBold", 0.99f * labelHeight (label)), label.getLocalBounds(),
                    label.getJustificationType(), 0.5f);
}

void OrvCLAF_LogoLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The logo uses a smaller share of the height than the section label: 0.75 against 0.99.
    drawPlainLabel (g, label, weightFont ("SemiBold", 0.75f * labelHeight (label)), label.getLocalBounds(),
                    label.getJustificationType(), 0.5f);
}

void OrvCLAF_StepPosLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The step position is drawn 1.2 times the label height, larger than the label itself, and
    // always centred whatever the label's own justification.
    drawPlainLabel (g, label, weightFont ("SemiBold", 1.2f * labelHeight (label)), label.getLocalBounds(),
                    juce::Justification::centred, 0.5f);
}

void OrvCLAF_SecLabel4::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto face = StyleRules::textProperty (label, "fontface", "Medium");
    // A missing "fontsize" gives 0.8 of the height and a missing "fontface" gives Medium. For
    // example, fontsize 0.5 on a 24-pixel label gives a 12-pixel font.
    const auto share = static_cast<float> (StyleRules::numberProperty (label, "fontsize", 0.8));
    drawPlainLabel (g, label, weightFont (face, share * labelHeight (label)), label.getLocalBounds(),
                    label.getJustificationType(), 0.5f);
}

void OrvCLAF_TooltipLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The height is rounded to whole points: a 20-pixel label gives 0.88 × 20 = 17.6, which
    // becomes 18.
    const auto pointHeight = static_cast<float> (juce::roundToInt (0.88f * labelHeight (label)));
    drawPlainLabel (g, label, weightFont ("Medium", 1.0f).withPointHeight (pointHeight),
                    label.getLocalBounds().reduced (1), label.getJustificationType(), 0.1f);
}

// Hands back the label's own font rather than the one drawLabel builds.
juce::Font OrvCLAF_TooltipLabel::getLabelFont (juce::Label& label) { return label.getFont(); }

void OrvCLAF_ValDispLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    drawText (g, label.getText(), "SemiBold", label.getLocalBounds().toFloat(), 1.1f,
              label.findColour (juce::Label::textColourId), juce::Justification::centred);
}

void OrvCLAF_TpDispLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto local = label.getLocalBounds();
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (weightFont ("SemiBold", 0.99f * labelHeight (label)));
    // All three calls share the whole label bounds, and only the justification puts each number at
    // the left edge, the right edge or the centre.
    g.drawFittedText ("-12", local, juce::Justification::centredLeft, 1, 0.5f);
    g.drawFittedText ("+12", local, juce::Justification::centredRight, 1, 0.5f);
    g.drawFittedText ("0", local, juce::Justification::centred, 1, 0.5f);
}
