#pragma once

#include "pages/modulation/OrvMod2_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The controls that the LFO, probability-LFO and sample-and-hold pages build alike, coloured from the slot
// colour and the modulator theme.
namespace OrvModKindControls
{
// A number-box knob: rotary 0..1 in steps of 0.01 until its attachment gives the parameter's range.
void setUpKnob (juce::Component& page, juce::Slider& knob, juce::LookAndFeel& style, juce::Colour slotColour,
                const OrvMod2_ColorTheme& theme);

// A toggling switch drawn from its text ("Sync", "Phi", "Exp", "Sat").
void setUpSwitch (juce::Component& page, juce::TextButton& button, juce::LookAndFeel& style,
                  juce::Colour slotColour, const juce::String& text, const juce::String& tooltip);

// The phase-invert, square and saturation switches that the LFO and probability-LFO pages share.
void setUpShapeSwitches (juce::Component& page, juce::TextButton& phaseInvert, juce::TextButton& square,
                         juce::TextButton& saturation, juce::LookAndFeel& style, juce::Colour slotColour);

// A caption or title that ignores the mouse.
void setUpCaption (juce::Component& page, juce::Label& label, juce::LookAndFeel& style, const juce::String& text,
                   juce::Justification justification, const OrvMod2_ColorTheme& theme);

// The knob shows a division name while sync is on, a frequency while it is off; the value stays.
void showRateAs (juce::Slider& rateKnob, bool synced);
}
