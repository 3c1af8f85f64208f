#include "pages/sequencer/StepPosPanel.h"

#include "pages/sequencer/OrvStepCellLayout.h"
#include "pages/sequencer/OrvStepCellWidths.h"

StepPosPanel::StepPosPanel()
{
    baseColour = theme->colour (0);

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

    changeStepSize (lastStep);
}

StepPosPanel::~StepPosPanel()
{
    for (auto& label : labels)
        label.setLookAndFeel (nullptr);
}

void StepPosPanel::changeStepSize (int newLastStep)
{
    lastStep = juce::jmin (newLastStep, OrvStepCellWidths::maxLastStep);

    for (int i = 0; i < (int) labels.size(); ++i)
    {
        labels[(size_t) i].setVisible (i <= lastStep);
        labels[(size_t) i].setEnabled (i <= lastStep);
    }

    laidOutFor = {};
    resized();
}

// The engine gives steps 0..7 only; anything above lights none and clears nothing.
void StepPosPanel::updateStepLed (int step)
{
    if (step >= (int) labels.size())
        return;

    if (litStep >= 0 && litStep != step)
        labels[(size_t) litStep].setColour (juce::Label::backgroundColourId, theme->colour (0));

    if (step < 0)
    {
        litStep = -1;
        return;
    }

    labels[(size_t) step].setColour (juce::Label::backgroundColourId, juce::Colour (playheadColour));
    litStep = step;
}

void StepPosPanel::paint (juce::Graphics& g) { g.fillAll (baseColour); }

void StepPosPanel::resized()
{
    resize_guiBounds();

    for (size_t i = 0; i < rects.size(); ++i)
        labels[i].setBounds (rects[i]);
}

void StepPosPanel::resize_guiBounds()
{
    if (getLocalBounds() == laidOutFor)
        return;

    laidOutFor = getLocalBounds();
    guiBounds = laidOutFor;
    guiBoundsF = guiBounds.toFloat();
    rects = OrvStepCellLayout::insideBorder (getWidth(), getHeight(), lastStep, 0.005f);
}
