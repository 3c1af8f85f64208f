/*
 * Holds six range knobs, seven per-row randomise/clear pairs and one all-rows pair, all laid out
 * by SeqSettingsLayout::rndRange. setAttachments reads the knob values from the "uistate" child.
 * They are written back through the hub's parameter base only when a drag ends. The row buttons
 * follow displayRows, which puts step on/off second; the knobs have no step on/off entry.
 */
#include "pages/sequencer/RndRangePanel.h"

#include "editor/OrvEditorHub.h"
#include "pages/sequencer/SeqSettingsLayout.h"
#include "params/OrvParamBase.h"

namespace
{
// Theme colour index for each knob row, in the same order as rowNames.
constexpr std::array<int, RndRangePanel::numKnobs> rowColours { 2, 4, 5, 6, 7, 8 };
const juce::StringArray rowNames { "Pitch", "Octave", "Velocity", "Gate", "Probability", "Shift" };
// Display order of the row buttons. Step on/off has a button but no range knob.
constexpr std::array<MsliderParam, RndRangePanel::numRows> displayRows {
    MsliderParam::pitch, MsliderParam::stepOnOff, MsliderParam::octave,     MsliderParam::velocity,
    MsliderParam::gate,  MsliderParam::probability, MsliderParam::shift
};
} // namespace

RndRangePanel::RndRangePanel()
{
    const auto panelColour = theme->colour (9);

    for (int row = 0; row < numKnobs; ++row)
    {
        auto& knob = knobs[(size_t) row];
        addAndMakeVisible (knob);
        knob.setLookAndFeel (&knobStyle.get());
        knob.setName ("Range");
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        knob.setRotaryParameters (4.08407f, 8.48230f, true);
        knob.setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
        knob.setPopupMenuEnabled (true);
        // Ranges run from 0 to 1 in hundredths.
        knob.setRange (0.0, 1.0, 0.01);
        knob.setColour (juce::Slider::backgroundColourId, panelColour);
        knob.setColour (juce::Slider::trackColourId, panelColour);
        knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff505050));
        knob.setColour (juce::Slider::textBoxTextColourId, theme->colour (rowColours[(size_t) row]));
        knob.setTooltip ("Randomize Range > " + rowNames[row]);
        // Only the end of a drag stores a range. Values set by setAttachments never reach
        // storeRange.
        knob.onDragEnd = [this, row] { storeRange (row); };
    }

    for (size_t i = 0; i < rowButtons.size(); ++i)
    {
        rowButtons[i] = std::make_unique<RCButton2> (displayRows[i]);
        addAndMakeVisible (*rowButtons[i]);
    }

    addAndMakeVisible (allButtons);
}

RndRangePanel::~RndRangePanel()
{
    for (auto& knob : knobs)
        knob.setLookAndFeel (nullptr);
}

void RndRangePanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    const auto uiState = state.state.getChildWithName ("uistate");

    for (int row = 0; row < numKnobs; ++row)
    {
        // Keys are one-based: knob 0 reads "rndrange1" and knob 5 reads "rndrange6".
        const auto stored = uiState.getProperty ("rndrange" + juce::String (row + 1));
        knobs[(size_t) row].setValue (OrvParamBase::rndRangeValue (stored), juce::sendNotificationAsync);
    }
}

void RndRangePanel::storeRange (int row)
{
    if (auto* hub = OrvEditorHub::findHub (*this))
        hub->getParamBase().setRndRange (row, (float) knobs[(size_t) row].getValue());
}

void RndRangePanel::paint (juce::Graphics& g) { g.fillAll (theme->colour (9)); }

void RndRangePanel::resized() { resize_guiBounds(); }

void RndRangePanel::resize_guiBounds()
{
    if (guiBounds == getLocalBounds())
        return;

    guiBounds = getLocalBounds();
    const auto layout = SeqSettingsLayout::rndRange (getWidth(), getHeight());
    // Knob cells line up with displayRows. Knob 0 (pitch) takes cell 0 and knobs 1 to 5 take cells
    // 2 to 6, leaving cell 1, under the step on/off buttons, empty.
    knobs[0].setBounds (layout.knobCells[0]);

    for (size_t row = 1; row < knobs.size(); ++row)
        knobs[row].setBounds (layout.knobCells[row + 1]);

    for (size_t i = 0; i < rowButtons.size(); ++i)
        rowButtons[i]->setBounds (layout.buttonCells[i]);

    allButtons.setBounds (layout.allButtons);
}
