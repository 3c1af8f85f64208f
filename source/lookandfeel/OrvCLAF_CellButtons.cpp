/*
 * Paints the flat, rectangular cells of the step rows and the settings column. Each style fills
 * its face with the button colour, and file-local helpers add one-pixel rectangular outlines. The
 * on colour either covers the face while on, forms the tie outline, or, brightened, marks the
 * hovered cell. Text colours follow the toggle state, and the padlock and power icons from
 * ButtonIcons are fitted to the whole bounds.
 */
#include "lookandfeel/OrvCLAF_CellButtons.h"

#include "lookandfeel/ButtonIcons.h"

namespace
{
juce::Colour colourOf (const juce::Button& button, int id) { return button.findColour (id); }

void outline (juce::Graphics& g, const juce::Button& button, juce::Colour colour)
{
    g.setColour (colour);
    // A 1 px rectangle drawn just inside the bounds.
    g.drawRect (button.getLocalBounds(), 1);
}

juce::Colour toggleTextColour (const juce::Button& button)
{
    // Picks the on or off text colour by toggle state, not by pressing.
    return colourOf (button,
                     button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
}
} // namespace

void OrvCLAF_StepOnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool highlighted, bool)
{
    const auto onColour = colourOf (button, juce::TextButton::buttonOnColourId);
    g.fillAll (colourOf (button, juce::TextButton::buttonColourId));

    // While on, the on colour covers the whole face.
    if (button.getToggleState())
        g.fillAll (onColour);

    // A hovered cell gets an outline in the on colour brightened by 0.5.
    if (highlighted)
        outline (g, button, onColour.brighter (0.5f));
}

// Draws nothing, so a step cell shows only its fill.
void OrvCLAF_StepOnOffButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

void OrvCLAF_StepTieButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool highlighted, bool)
{
    const auto onColour = colourOf (button, juce::TextButton::buttonOnColourId);
    g.fillAll (colourOf (button, juce::TextButton::buttonColourId));
    // The outline uses the on colour while on, and that colour darkened by 0.7 while off. The
    // hover outline is drawn over it.
    outline (g, button, button.getToggleState() ? onColour : onColour.darker (0.7f));

    if (highlighted)
        outline (g, button, onColour.brighter (0.5f));
}

void OrvCLAF_StepTieButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (toggleTextColour (button));
    // The text is 96 % of the cell height, so a 20 px cell gets 19.2, and may be squeezed to half
    // width.
    g.setFont (weightFont ("SemiBold", 0.96f * static_cast<float> (button.getHeight())));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1, 0.5f);
}

void OrvCLAF_StepLockButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool highlighted, bool)
{
    g.fillAll (colourOf (button, juce::TextButton::buttonColourId));

    if (highlighted)
        outline (g, button, colourOf (button, juce::TextButton::buttonOnColourId).brighter (0.5f));
}

void OrvCLAF_StepLockButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (toggleTextColour (button));
    // A closed padlock while on, an open one while off, in the toggle text colour.
    ButtonIcons::fillInto (g, button.getToggleState() ? ButtonIcons::padlockClosed() : ButtonIcons::padlockOpen(),
                           button.getLocalBounds().toFloat());
}

void OrvCLAF_PowerButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool highlighted, bool)
{
    g.fillAll (colourOf (button, juce::TextButton::buttonColourId));

    // Unlike the step styles, the hover outline uses the on colour without brightening.
    if (highlighted)
        outline (g, button, colourOf (button, juce::TextButton::buttonOnColourId));
}

void OrvCLAF_PowerButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (toggleTextColour (button));
    ButtonIcons::fillInto (g, ButtonIcons::powerSymbol(), button.getLocalBounds().toFloat());
}
