/*
 * Labels of the modulator pages. The text labels share one helper and differ only in the share of
 * height used for the "SemiBold" font. The unit label draws a plate path and black bold text in
 * areas from ModStyleRules. The waveform label replaces its text with the icon of the wave that
 * ModStyleRules::lfoWaveIndex maps the text to.
 */
#include "lookandfeel/OrvMod2_CLAF_Labels.h"

#include "lookandfeel/ButtonIcons.h"
#include "lookandfeel/ButtonRules.h"
#include "lookandfeel/ModStyleRules.h"

namespace
{
void drawTextLabel (juce::Graphics& g, juce::Label& label, float heightShare)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (OrvCLAF_Base::weightFont ("SemiBold", heightShare * static_cast<float> (label.getHeight())));
    g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), 1, 0.5f);
}
} // namespace

// At 1.05 of the label height, the text may be slightly taller than the label.
void OrvMod2_CLAF_ParamLabel::drawLabel (juce::Graphics& g, juce::Label& label) { drawTextLabel (g, label, 1.05f); }

void OrvMod2_CLAF_DescriptLabel::drawLabel (juce::Graphics& g, juce::Label& label) { drawTextLabel (g, label, 0.55f); }

void OrvMod2_CLAF_SectionLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawTextLabel (g, label, 0.7f);
    // The frame is drawn after the text, one pixel wide around the whole label, in its brightened
    // background colour.
    g.setColour (label.findColour (juce::Label::backgroundColourId).brighter (0.35f));
    g.drawRect (label.getLocalBounds(), 1);
}

void OrvMod2_CLAF_UnitLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds();
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.fillPath (ModStyleRules::unitPlate (bounds.toFloat()));

    g.setColour (juce::Colours::black);
    // The height is taken less one pixel: a 21-pixel label gives 0.81 × 20 = 16.2.
    g.setFont (weightFont ("Bold", 0.81f * static_cast<float> (bounds.getHeight() - 1)));
    g.drawFittedText (label.getText(), ModStyleRules::unitTextArea (bounds), juce::Justification::centred, 1, 0.5f);
}

float OrvMod2_CLAF_WaveformLabel::strokeFor (int boxHeight)
{
    // The stroke is 12 percent of the box height but never below 1 pixel: a 5-pixel box gives 1, a
    // 20-pixel box 2.4.
    return juce::jmax (0.12f * static_cast<float> (boxHeight), 1.0f);
}

void OrvMod2_CLAF_WaveformLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds();
    // 20 percent of the label height, truncated; a 22-pixel label gives 4, passed as both inset
    // arguments.
    const auto inset = static_cast<int> (0.2f * static_cast<float> (bounds.getHeight()));
    const auto box = ButtonRules::inset (bounds, inset, inset);

    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    g.setColour (label.findColour (juce::Label::textColourId));
    ButtonIcons::strokeInto (g, waves->getWavePath (ModStyleRules::lfoWaveIndex (label.getText())), box.toFloat(),
                             strokeFor (box.getHeight()));

    g.setColour (juce::Colour (0xff3c3c3c));
    g.drawRect (bounds, 1);
}
