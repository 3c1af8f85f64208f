/*
 * Draws the modulator pages' push buttons. Each class paints a background and then a text or icon.
 * Colours come from the button's own colour ids and state from the button itself (toggle, held,
 * hover), so the passed background colour and down flag go unused. The helpers in the anonymous
 * namespace pick those colours and share the arrow-or-text drawing between the flat and preset
 * buttons. Those two buttons differ only in the arrow inset and text height fractions they pass.
 */
#include "lookandfeel/OrvMod2_CLAF_PushButtons.h"

#include "lookandfeel/ButtonIcons.h"
#include "lookandfeel/ButtonRules.h"
#include "lookandfeel/ModButtonIcons.h"

namespace
{
juce::Colour colourOf (const juce::Button& button, int id) { return button.findColour (id); }

// Callers pass either the toggle state or the held state as `on`, so one helper serves buttons
// that light while pressed and buttons that light while toggled.
juce::Colour textColour (const juce::Button& button, bool on)
{
    return colourOf (button, on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
}

// The text or arrow inside the bounds less 2 px on the left and right and 1 px at the top and bottom; the
// arrows lose the share of that height at the top and the bottom.
void drawArrowOrText (juce::Graphics& g, const juce::Button& button, float arrowInset, float textHeight)
{
    const auto inner = ButtonRules::inset (button.getLocalBounds(), 2, 1);
    const auto text = button.getButtonText();

    // Only the exact texts "<" and ">" become chevrons; any other text, even one with spaces
    // around an arrow, is drawn as text.
    if (text == "<" || text == ">")
    {
        // The arrow inset is a fraction of the inner height, truncated: with arrowInset 0.15 and
        // an inner height of 20, 3 px come off the top and bottom, leaving a 14 px tall box.
        const auto inset = static_cast<int> (arrowInset * static_cast<float> (inner.getHeight()));
        ButtonIcons::fillInto (g, text == "<" ? ModButtonIcons::leftChevron() : ModButtonIcons::rightChevron(),
                               ButtonRules::inset (inner, 0, inset).toFloat());
        return;
    }

    // The point height scales with the inner height: 0.85 of a 20 px inner box gives a 17 pt font.
    g.setFont (
        OrvCLAF_Base::weightFont ("Bold", 1.0f).withPointHeight (textHeight * static_cast<float> (inner.getHeight())));
    // One line, squeezed horizontally down to 0.3 of its normal width before it is truncated.
    g.drawFittedText (text, inner, juce::Justification::centred, 1, 0.3f);
}
} // namespace

void OrvMod2_CLAF_PowerButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                     bool highlighted, bool)
{
    // The whole bounds take buttonColourId whatever the toggle state; only the symbol's colour
    // shows on or off.
    g.fillAll (colourOf (button, juce::TextButton::buttonColourId));

    // Hover adds a 1 px frame in the on colour over the fill.
    if (highlighted)
    {
        g.setColour (colourOf (button, juce::TextButton::buttonOnColourId));
        g.drawRect (button.getLocalBounds(), 1);
    }
}

void OrvMod2_CLAF_PowerButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (textColour (button, button.getToggleState()));
    ButtonIcons::fillInto (g, ButtonIcons::powerSymbol(), button.getLocalBounds().toFloat());
}

void OrvMod2_CLAF_MenuButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto bounds = button.getLocalBounds().toFloat();
    // Lights only while held, not by toggle state.
    g.setColour (textColour (button, button.isDown()));
    // The icon box drops the top tenth and keeps 0.8 of the height, leaving a tenth blank at the
    // bottom: for a 30 px button it spans rows 3 to 27.
    ButtonIcons::fillInto (g, ModButtonIcons::menu(),
                           bounds.withTrimmedTop (0.1f * bounds.getHeight()).withHeight (0.8f * bounds.getHeight()));
}

void OrvMod2_CLAF_FlatPushButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                        bool highlighted, bool)
{
    const auto onColour = colourOf (button, juce::TextButton::buttonOnColourId);

    // While held, a solid fill goes down first so the frame drawn after it stays on top.
    if (button.isDown())
    {
        g.setColour (onColour);
        g.fillRect (button.getLocalBounds());
    }

    // The frame is at full alpha under the mouse and 0.35 otherwise.
    g.setColour (onColour.withAlpha (highlighted ? 1.0f : 0.35f));
    g.drawRect (button.getLocalBounds(), 1);
}

void OrvMod2_CLAF_FlatPushButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (textColour (button, button.isDown()));
    // The "Preset" label gets a 0.7 text height, smaller than the 0.85 of other labels.
    drawArrowOrText (g, button, 0.15f, button.getButtonText() == "Preset" ? 0.7f : 0.85f);
}

void OrvMod2_CLAF_PresetButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                      bool highlighted, bool)
{
    // The same rounded path is filled and stroked, so fill and outline match exactly.
    const auto frame = ButtonRules::joinedFrame (button, 4.0f);
    const auto onColour = colourOf (button, juce::TextButton::buttonOnColourId);

    // Filled while held or toggled on, so the chosen preset stays marked after release.
    if (button.isDown() || button.getToggleState())
    {
        g.setColour (onColour);
        g.fillPath (frame);
    }

    // The outline is in the on colour under the mouse, else in the button colour at 0.25 alpha.
    g.setColour (highlighted ? onColour : colourOf (button, juce::TextButton::buttonColourId).withAlpha (0.25f));
    g.strokePath (frame, juce::PathStrokeType (1.0f));
}

void OrvMod2_CLAF_PresetButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (textColour (button, button.isDown() || button.getToggleState()));
    // Uses a larger arrow inset (0.25) and smaller text (0.65) than the flat push buttons.
    drawArrowOrText (g, button, 0.25f, 0.65f);
}
