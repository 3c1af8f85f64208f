/*
 * Provides the shared helpers of the modulator page base. It holds one table of sync division
 * names, which each widget copies in its constructor. It cancels pending updates and the timer on
 * teardown, applies colour changes and sets up rotary knobs.
 */
#include "pages/modulation/OrvMod2_GuiBase.h"

const std::array<juce::String, OrvMod2_GuiBase::numSyncDivisions>& OrvMod2_GuiBase::syncDivisionNames()
{
    // The table is built once, on the first call, and shared by every caller. It runs from 16/1
    // down to 1/64, with dotted and triplet values placed between the straight ones.
    static const std::array<juce::String, numSyncDivisions> names {
        "16/1", "8/1", "4/1",  "2/1D", "4/1T", "2/1",  "1/1D",  "2/1T", "1/1",  "1/2D",  "1/1T", "1/2",  "1/4D", "1/2T",
        "1/4",  "1/8D", "1/4T", "1/8", "1/16D", "1/8T", "1/16", "1/32D", "1/16T", "1/32", "1/64D", "1/32T", "1/64"
    };
    return names;
}

OrvMod2_GuiBase::OrvMod2_GuiBase() : syncDivNames (syncDivisionNames()) {}

OrvMod2_GuiBase::~OrvMod2_GuiBase()
{
    // Cancels any queued async update and stops the timer, so neither callback fires while the
    // widget is being torn down.
    cancelPendingUpdate();
    stopTimer();
}

void OrvMod2_GuiBase::setBaseColor (juce::Colour& colour)
{
    baseColor = colour;
    // Children are re-coloured at once through the derived widget's updateCompColor. The base
    // version of that call does nothing.
    updateCompColor();
}

void OrvMod2_GuiBase::makePanelKnob (juce::Slider& knob, juce::LookAndFeel_V4& style, const juce::String& name,
                                     const juce::String& tooltip)
{
    addAndMakeVisible (knob);
    knob.setName (name);
    knob.setTooltip (tooltip);
    knob.setLookAndFeel (&style);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    knob.setRotaryParameters (3.7699115f, 8.796459f, true);
    knob.setRange (0.0, 1.0, 0.0);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::black);
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcccccc));
}
