/*
 * Helpers that give the modulator pages' knobs, toggle switches and captions a common setup: each
 * adds the control to the page, attaches the given look-and-feel and sets colours taken from the
 * slot colour, the theme or fixed values. setUpShapeSwitches is three setUpSwitch calls with fixed
 * texts and tooltips. showRateAs changes only the rate knob's text suffix and leaves its value
 * alone.
 */
#include "pages/modulation/OrvModKindControls.h"

namespace OrvModKindControls
{
void setUpKnob (juce::Component& page, juce::Slider& knob, juce::LookAndFeel& style, juce::Colour slotColour,
                const OrvMod2_ColorTheme& theme)
{
    page.addAndMakeVisible (knob);
    // The control keeps a reference to the style, not a copy, so the style must stay alive while
    // the control uses it.
    knob.setLookAndFeel (&style);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // With NoTextBox the 20 by 20 text box size has no effect; it only matters if a text box style
    // is set later.
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Start and end angles in radians; true makes a drag stop at the ends instead of wrapping
    // round.
    knob.setRotaryParameters (4.0840702f, 8.4823008f, true);
    knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    knob.setRange (0.0, 1.0, 0.01);
    knob.setColour (juce::Slider::trackColourId, slotColour);
    // The unfilled arc is the theme background lifted by 0.13, and the filled arc is the slot
    // colour.
    knob.setColour (juce::Slider::backgroundColourId, theme.backgroundColour.brighter (0.13f));
    knob.setColour (juce::Slider::textBoxOutlineColourId, slotColour);
    knob.setColour (juce::Slider::textBoxTextColourId, slotColour.brighter (0.3f));
}

void setUpSwitch (juce::Component& page, juce::TextButton& button, juce::LookAndFeel& style,
                  juce::Colour slotColour, const juce::String& text, const juce::String& tooltip)
{
    page.addAndMakeVisible (button);
    button.setLookAndFeel (&style);
    // Clicking flips the toggle state, and the on and off colours below follow that state with no
    // further code.
    button.setClickingTogglesState (true);
    button.setColour (juce::TextButton::buttonOnColourId, slotColour.brighter (0.15f));
    // Off draws a near-black body with grey text; on draws the slot colour brightened by 0.15 with
    // black text.
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff080808));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff808080));
    button.setButtonText (text);
    button.setTooltip (tooltip);
}

void setUpShapeSwitches (juce::Component& page, juce::TextButton& phaseInvert, juce::TextButton& square,
                         juce::TextButton& saturation, juce::LookAndFeel& style, juce::Colour slotColour)
{
    setUpSwitch (page, phaseInvert, style, slotColour, "Phi", "Phase Invert  :  inverts the waveform phase");
    setUpSwitch (page, square, style, slotColour, "Exp", "Square Mode  :  switches square mode on/off");
    setUpSwitch (page, saturation, style, slotColour, "Sat", "Saturetion  :  switches saturation on/off");
}

void setUpCaption (juce::Component& page, juce::Label& label, juce::LookAndFeel& style, const juce::String& text,
                   juce::Justification justification, const OrvMod2_ColorTheme& theme)
{
    page.addAndMakeVisible (label);
    // dontSendNotification keeps this setup from firing any Label listener callbacks.
    label.setText (text, juce::dontSendNotification);
    label.setLookAndFeel (&style);
    label.setEditable (false, false, false);
    // Mouse clicks pass through to the components underneath, so a caption that overlaps a control
    // does not take its clicks.
    label.setInterceptsMouseClicks (false, false);
    label.setJustificationType (justification);
    label.setColour (juce::Label::backgroundColourId, theme.backgroundColour);
    label.setColour (juce::Label::textColourId, theme.textColour);
}

void showRateAs (juce::Slider& rateKnob, bool synced)
{
    rateKnob.setTextValueSuffix (synced ? "sync" : "nosync");
    // The repaint asks for a redraw so the new suffix shows without waiting for a value change.
    rateKnob.repaint();
}
}
