/*
 * Shows the numbers 1 to 8 over a block's steps and gives the playing step's label the playhead
 * colour. Only the index of the lit label is kept, so each update touches at most the label that
 * was lit and the one being lit.
 */
#include "pages/sequencer/StepPosPanel.h"

#include "pages/sequencer/OrvStepCellLayout.h"

StepPosPanel::StepPosPanel()
    : OrvStepCellRow (OrvStepCellLayout::insideBorder, 0.005f)
{
    for (size_t i = 0; i < labels.size(); ++i)
    {
        auto& label = labels[i];
        addAndMakeVisible (label);
        label.setText (juce::String (i + 1), juce::dontSendNotification);
        label.setLookAndFeel (style);
        label.setEditable (false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::backgroundColourId, theme->colour (0));
        label.setColour (juce::Label::textColourId, juce::Colour (0xff808080));
    }

    setCells (labels);
}

StepPosPanel::~StepPosPanel()
{
    for (auto& label : labels)
        label.setLookAndFeel (nullptr);
}

// The engine gives steps 0..7 only; anything above lights none and clears nothing.
void StepPosPanel::updateStepLed (int step)
{
    if (step >= (int) labels.size())
        return;

    // When the same step arrives again, its label is left lit and not reset and relit.
    if (litStep >= 0 && litStep != step)
        labels[(size_t) litStep].setColour (juce::Label::backgroundColourId, theme->colour (0));

    // A negative step has already had the old light cleared above, so only the index needs
    // forgetting.
    if (step < 0)
    {
        litStep = -1;
        return;
    }

    labels[(size_t) step].setColour (juce::Label::backgroundColourId, juce::Colour (playheadColour));
    litStep = step;
}
