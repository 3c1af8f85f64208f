/*
 * Draws the step LFO's per-step cells and its rate-mode switch. The on/off and lock cells paint
 * everything in the background pass and share a rounded outline shown under hover. The lock cell
 * inherits the on/off cell's empty text pass. The rate-mode switch asks ModStyleRules for its two
 * halves in both passes, fills the half of the current mode and outlines the other. It then writes
 * "1" and "2" into the text areas of those same halves.
 */
#include "lookandfeel/OrvMod2_CLAF_StepButtons.h"

#include "lookandfeel/ButtonIcons.h"
#include "lookandfeel/ModButtonIcons.h"
#include "lookandfeel/ModStyleRules.h"

namespace
{
juce::Colour colourOf (const juce::Button& button, int id) { return button.findColour (id); }

void outlineCell (juce::Graphics& g, const juce::Button& button)
{
    g.setColour (colourOf (button, juce::TextButton::buttonOnColourId).withAlpha (0.8f));
    g.drawRoundedRectangle (button.getLocalBounds().toFloat(), 3.0f, 1.0f);
}
} // namespace

void OrvMod2_CLAF_StepOnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                         bool highlighted, bool)
{
    // The ground is filled first, so the corners outside the rounded cell show the button colour.
    g.fillAll (colourOf (button, juce::TextButton::buttonColourId));
    // Off cells keep a 0.15-alpha ghost of the on colour, so empty steps stay visible.
    g.setColour (
        colourOf (button, juce::TextButton::buttonOnColourId).withAlpha (button.getToggleState() ? 1.0f : 0.15f));
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), 3.0f);

    if (highlighted)
        outlineCell (g, button);
}

// Empty: neither cell type draws any text, since the lock cell inherits this pass.
void OrvMod2_CLAF_StepOnOffButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

void OrvMod2_CLAF_StepLockButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                        bool highlighted, bool)
{
    const auto locked = button.getToggleState();
    g.fillAll (colourOf (button, juce::TextButton::buttonColourId));
    // The padlock is drawn at full alpha while locked and at 0.2 while unlocked.
    g.setColour (colourOf (button, juce::TextButton::buttonOnColourId).withAlpha (locked ? 1.0f : 0.2f));
    ButtonIcons::fillInto (g, locked ? ModButtonIcons::padlockClosed() : ModButtonIcons::padlockOpen(),
                           button.getLocalBounds().toFloat());

    if (highlighted)
        outlineCell (g, button);
}

void OrvMod2_CLAF_StepRateModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                            const juce::Colour&, bool, bool)
{
    const auto halves = ModStyleRules::rateModeHalves (button.getWidth(), button.getHeight());

    // An empty left half means nothing is drawn, not even the button colour.
    if (halves.left.isEmpty())
        return;

    const auto onColour = colourOf (button, juce::TextButton::buttonOnColourId);
    // Toggle off means mode 1, so the left half is filled and the right outlined; toggle on swaps
    // them.
    const auto& filled = button.getToggleState() ? halves.right : halves.left;
    const auto& outlined = button.getToggleState() ? halves.left : halves.right;

    g.setColour (onColour);
    g.fillPath (filled);
    // The outline follows isMouseOver rather than the highlighted argument: on colour under the
    // mouse, the button colour otherwise.
    g.setColour (button.isMouseOver() ? onColour : colourOf (button, juce::TextButton::buttonColourId));
    g.strokePath (outlined, juce::PathStrokeType (1.0f));
}

void OrvMod2_CLAF_StepRateModeButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The text areas come from the same halves as the background, so a button too small to draw shows no
    // digits rather than the last button's.
    const auto halves = ModStyleRules::rateModeHalves (button.getWidth(), button.getHeight());
    // The digit on the filled half takes textColourOnId, and the digit on the outlined half takes
    // textColourOffId.
    const auto second = button.getToggleState();
    const auto onText = colourOf (button, juce::TextButton::textColourOnId);
    const auto offText = colourOf (button, juce::TextButton::textColourOffId);

    // The font height is 0.85 of the left text area's height, truncated to whole points: a 15 px
    // area gives 12 pt.
    g.setFont (weightFont ("Bold", 1.0f)
                   .withPointHeight (std::trunc (0.85f * static_cast<float> (halves.leftText.getHeight()))));
    g.setColour (second ? offText : onText);
    g.drawFittedText ("1", halves.leftText, juce::Justification::centred, 1, 0.3f);
    g.setColour (second ? onText : offText);
    g.drawFittedText ("2", halves.rightText, juce::Justification::centred, 1, 0.3f);
}
