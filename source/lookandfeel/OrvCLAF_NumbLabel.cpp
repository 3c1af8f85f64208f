/*
 * Draws a label as its text in a bold font inside a rounded frame from boxFor, both in the label's
 * text colour.
 */
#include "lookandfeel/OrvCLAF_NumbLabel.h"

juce::Rectangle<int> OrvCLAF_NumbLabel::boxFor (juce::Rectangle<int> bounds)
{
    const auto inset = static_cast<int> (0.08f * static_cast<float> (bounds.getHeight()));
    // For 50 by 25 bounds at the origin, the inset is 2, giving a box of (1, 2, 48, 21). A width
    // below 3 or a large inset gives zero, never a negative size.
    return { bounds.getX() + 1, bounds.getY() + inset, bounds.getWidth() < 3 ? 0 : bounds.getWidth() - 2,
             juce::jmax (0, bounds.getHeight() - 2 * inset) };
}

void OrvCLAF_NumbLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto box = boxFor (label.getLocalBounds());
    const auto textColour = label.findColour (juce::Label::textColourId);

    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setColour (textColour);
    g.drawRoundedRectangle (box.toFloat(), 8.0f, 1.5f);
    // The font height is 0.91 of the frame's height.
    g.setFont (weightFont ("Bold", 0.91f * static_cast<float> (box.getHeight())));
    g.drawFittedText (label.getText(), box, juce::Justification::centred, 1, 0.5f);
}
