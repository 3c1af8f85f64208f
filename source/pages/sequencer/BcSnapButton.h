#pragma once

#include "pages/sequencer/OrvChoiceButtonRow.h"

// A chainer snapshot button: a pop-up menu click opens the snapshot's copy menu and goes no further, so
// it neither presses nor selects the button.
class BcSnapButtonBase : public juce::TextButton
{
public:
    explicit BcSnapButtonBase (int snapshotIndex);

    void mouseDown (const juce::MouseEvent& e) override;

    const int index;
};

// The eight chainer snapshots; choosing one makes the processor load it into the chainer's parameters.
class BcSnapButton : public OrvChoiceButtonRow
{
public:
    BcSnapButton();

    void setAttachments (juce::AudioProcessorValueTreeState& state);

protected:
    std::vector<juce::Rectangle<int>> buttonRects (int width, int height) const override;
};
