#include "pages/sequencer/StepLockPanel.h"

#include "pages/sequencer/OrvStepCellLayout.h"
#include "pages/OrvUndoStep.h"

StepLockPanel::StepLockPanel()
    : OrvStepCellRow (OrvStepCellLayout::insideBorder, 0.005f)
{
    for (auto& cell : cells)
    {
        addAndMakeVisible (cell);
        cell.setLookAndFeel (style);
        cell.setClickingTogglesState (true);
        cell.setButtonText ("Lock");
        cell.setTooltip ("Step Lock  :  if lock is active,  that step will not be affected by randomize action");
        cell.setColour (juce::TextButton::buttonOnColourId, theme->colour (3).darker (0.3f));
        cell.setColour (juce::TextButton::buttonColourId, theme->colour (0));
        cell.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff484848));
        cell.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffeeeeee));
        // The cell opens the step as it is clicked; onClick, called after the button's listeners, closes it.
        cell.onClick = [this]
        {
            if (state != nullptr)
                OrvUndoStep::flush (*state);
        };
    }

    setCells (cells);
}

StepLockPanel::~StepLockPanel()
{
    for (auto& attachment : attachments)
        attachment.reset();

    for (auto& cell : cells)
        cell.setLookAndFeel (nullptr);
}

void StepLockPanel::setAttachment (juce::AudioProcessorValueTreeState& s, juce::String prefix)
{
    state = &s;

    for (size_t i = 0; i < cells.size(); ++i)
    {
        const auto id = prefix + juce::String (i + 1);
        attachments[i].reset();
        cells[i].bind (s, s.getParameter (id));
        attachments[i] = OrvUndoStep::attach (s, id, cells[i]);
    }
}

void StepLockPanel::Cell::bind (juce::AudioProcessorValueTreeState& s, juce::RangedAudioParameter* parameter)
{
    state = &s;
    lock = parameter;
}

// The attachment clicks the cell too when it shows the lock's value (an undo, a host's write); only a toggle
// the lock does not hold yet is the user's.
void StepLockPanel::Cell::clicked()
{
    if (state != nullptr && lock != nullptr && getToggleState() != (lock->convertFrom0to1 (lock->getValue()) >= 0.5f))
        OrvUndoStep::begin (*state);
}
