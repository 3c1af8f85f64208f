#pragma once

#include "pages/sequencer/OrvChoiceButtonRow.h"

// The block chainer's running direction: ">", "<", the two ping-pongs and the two random directions.
class BcSeqDirButton : public OrvChoiceButtonRow
{
public:
    BcSeqDirButton();
    ~BcSeqDirButton() override;

    // Binds "bc_seqdir", whatever the id given: the row has no other parameter.
    void setAttachments (juce::AudioProcessorValueTreeState& state, juce::String paramId);

protected:
    std::vector<juce::Rectangle<int>> buttonRects (int width, int height) const override;

private:
    juce::SharedResourcePointer<OrvCLAF_SeqDirButton2> dirStyle;
};
