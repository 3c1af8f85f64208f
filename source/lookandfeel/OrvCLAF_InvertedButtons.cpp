/*
 * Draws the inverted buttons. The background fills the face colour and strokes a grey frame. It
 * then uses the off text colour to fill the frame while the button is pressed, or to stroke it
 * again more thickly while hovered. foregroundColour picks the colour for text and icons: the face
 * colour while pressed, so they stay visible on the filled frame. The randomise/clear button draws
 * its text in that colour and the page button draws an icon.
 */
#include "lookandfeel/OrvCLAF_InvertedButtons.h"

#include "lookandfeel/ButtonIcons.h"
#include "lookandfeel/ButtonRules.h"

void OrvCLAF_InvertedButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool highlighted, bool)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    const auto frame = ButtonRules::joinedFrame (button, 4.0f);

    // With no frame, only the face fill is drawn.
    if (frame.isEmpty())
        return;

    g.setColour (juce::Colour (0xff505050));
    g.strokePath (frame, juce::PathStrokeType (1.0f));

    const auto offText = button.findColour (juce::TextButton::textColourOffId);
    g.setColour (offText);

    if (button.isDown())
        g.fillPath (frame);

    if (highlighted)
        g.strokePath (frame, juce::PathStrokeType (1.8f));
}

juce::Colour OrvCLAF_InvertedButton::foregroundColour (const juce::Button& button)
{
    if (button.isDown())
        return button.findColour (juce::TextButton::buttonColourId);

    const auto off = button.findColour (juce::TextButton::textColourOffId);
    // Hovering lightens the off colour by 0.3; this applies only while the button is not pressed.
    return button.isMouseOver() ? off.brighter (0.3f) : off;
}

void OrvCLAF_RcButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (foregroundColour (button));
    g.setFont (textFont (button.getHeight()));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
}

juce::Font OrvCLAF_RcButton::textFont (int buttonHeight)
{
    // The font height follows the button height, so a 20 px button gets a 19.8 px font.
    return weightFont ("Medium", 0.99f * static_cast<float> (buttonHeight));
}

void OrvCLAF_PageButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto area = button.getLocalBounds().toFloat();
    // ButtonRules::pageJumpsForward decides the direction from the button's text.
    const auto& icon =
        ButtonRules::pageJumpsForward (button.getButtonText()) ? ButtonIcons::skipForward() : ButtonIcons::skipBack();
    g.setColour (foregroundColour (button));
    // The icon fits an area inset by a tenth of the width and height on each side, so a 40 by 20
    // button gives a 32 by 16 area.
    ButtonIcons::fillInto (g, icon, area.reduced (0.1f * area.getWidth(), 0.1f * area.getHeight()));
}
