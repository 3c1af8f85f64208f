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
        // The step opens at the press, before the click lets the attachment write the lock; onClick, called
        // after the button's listeners, closes it.
        cell.addMouseListener (this, false);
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
        attachments[i].reset();
        attachments[i] = OrvUndoStep::attach (s, prefix + juce::String (i + 1), cells[i]);
    }
}

void StepLockPanel::mouseDown (const juce::MouseEvent&)
{
    if (state != nullptr)
        OrvUndoStep::begin (*state);
}
