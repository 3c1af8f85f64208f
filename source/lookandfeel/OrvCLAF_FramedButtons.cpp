/*
 * Paints the framed buttons. ButtonRules::joinedFrame gives a path with 4 px rounded corners that
 * is first stroked in the subclass's grey, then filled with the on colour while on (or while
 * pressed, for styles that ask for it), and finally stroked thicker in the on colour under the
 * mouse. Each subclass picks its grey and pressing behaviour in its constructor and draws its own
 * text or icon. Text heights come from ButtonRules ratios, or fixed ratios, times the button's
 * height.
 */
#include "lookandfeel/OrvCLAF_FramedButtons.h"

#include "lookandfeel/ButtonIcons.h"
#include "lookandfeel/ButtonRules.h"

namespace
{
// The corner radius passed to ButtonRules::joinedFrame.
constexpr float cornerSize = 4.0f;

// The on text colour while on; otherwise the off text colour, brighter under the mouse.
juce::Colour toggleTextColour (const juce::Button& button)
{
    if (button.getToggleState())
        return button.findColour (juce::TextButton::textColourOnId);

    const auto off = button.findColour (juce::TextButton::textColourOffId);
    return button.isMouseOver() ? off.brighter (0.3f) : off;
}

void drawButtonLine (juce::Graphics& g, const juce::Button& button, const juce::Font& font)
{
    g.setFont (font);
    // Allows the text to be squeezed to 30 % of its width, tighter than the cell buttons allow.
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
}

float height (const juce::Button& button) { return static_cast<float> (button.getHeight()); }
} // namespace

OrvCLAF_FramedButton::OrvCLAF_FramedButton (juce::uint32 grey, bool fills)
    : frameGrey (grey)
    , fillsWhilePressed (fills)
{
}

void OrvCLAF_FramedButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool highlighted, bool)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    const auto frame = ButtonRules::joinedFrame (button, cornerSize);

    // An empty frame leaves only the face colour: no frame, fill or highlight.
    if (frame.isEmpty())
        return;

    g.setColour (frameGrey);
    g.strokePath (frame, juce::PathStrokeType (1.0f));

    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);

    // The fill goes over the grey stroke, and the highlight stroke goes over the fill, so that
    // order keeps the highlight visible on a filled button.
    if (button.getToggleState() || (fillsWhilePressed && button.isDown()))
    {
        g.setColour (onColour);
        g.fillPath (frame);
    }

    if (highlighted)
    {
        g.setColour (onColour);
        g.strokePath (frame, juce::PathStrokeType (1.8f));
    }
}

OrvCLAF_SeqDirButton::OrvCLAF_SeqDirButton()
    : OrvCLAF_FramedButton (0xff505050, true)
{
}

void OrvCLAF_SeqDirButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (toggleTextColour (button));
    const auto text = button.getButtonText();

    // Only exactly "<" or ">" become chevrons, fitted to ButtonRules::chevronArea. Any other text
    // is sized by the ratio from seqDirTextHeight.
    if (text == "<" || text == ">")
    {
        const auto& icon = text == "<" ? ButtonIcons::leftChevron() : ButtonIcons::rightChevron();
        ButtonIcons::fillInto (g, icon, ButtonRules::chevronArea (button.getLocalBounds()).toFloat());
        return;
    }

    drawButtonLine (g, button, weightFont ("SemiBold", ButtonRules::seqDirTextHeight (text) * height (button)));
}

OrvCLAF_SeqDirButton2::OrvCLAF_SeqDirButton2()
    : OrvCLAF_FramedButton (0xff606060, false)
{
}

void OrvCLAF_SeqDirButton2::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (toggleTextColour (button));
    drawButtonLine (g, button,
                    weightFont ("SemiBold", ButtonRules::seqDir2TextHeight (button.getButtonText()) * height (button)));
}

OrvCLAF_PresetButton::OrvCLAF_PresetButton()
    : OrvCLAF_FramedButton (0xff454545, true)
{
}

void OrvCLAF_PresetButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The text colour follows pressing here, not the toggle state.
    g.setColour (
        button.findColour (button.isDown() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));

    const auto text = button.getButtonText();
    const juce::Path* icon = nullptr;
    auto share = 0.15f;

    if (text == "<")
        icon = &ButtonIcons::menuBarBack();
    else if (text == "Menu")
        icon = &ButtonIcons::menuBars();
    else if (text == "Undo")
        icon = &ButtonIcons::undoArrow();
    else if (text == "Redo")
        icon = &ButtonIcons::redoArrow();

    // Unmatched text is drawn as one line at 60 % of the height, so a 30 px button gets 18 pt.
    if (icon == nullptr)
    {
        drawButtonLine (g, button, weightFont ("SemiBold", 1.0f).withPointHeight (0.6f * height (button)));
        return;
    }

    // "<" and "Menu" pass a share of 0.25 to menuBarIconArea; "Undo" and "Redo" pass 0.15.
    if (text == "<" || text == "Menu")
        share = 0.25f;

    ButtonIcons::fillInto (g, *icon, ButtonRules::menuBarIconArea (button.getLocalBounds(), share).toFloat());
}

OrvCLAF_MidiMapButton::OrvCLAF_MidiMapButton()
    : OrvCLAF_FramedButton (0xff787878, true)
{
}

void OrvCLAF_MidiMapButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The on text colour is used while the button is pressed or toggled on.
    const auto on = button.isDown() || button.getToggleState();
    g.setColour (button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    drawButtonLine (g, button, weightFont ("SemiBold", 1.0f).withPointHeight (0.75f * height (button)));
}
