/*
 * Builds the block chainer's six-button running-direction row with its own shared style. The row
 * is bound to "bc_seqdir", and its rectangles come from the shared choice-row layout.
 */
#include "pages/sequencer/BcSeqDirButton.h"

#include "pages/sequencer/OrvChoiceRowLayout.h"

BcSeqDirButton::BcSeqDirButton()
    : OrvChoiceButtonRow ({ ">", "<", "><1", "><2", "R1", "R2" },
                          "Running Directions  :  sets the step seq running direction of the block chainer", "Dir",
                          Edges::sideBySide)
{
    setButtonStyle (*dirStyle);
}

// The buttons let go of the row's own style before it goes.
BcSeqDirButton::~BcSeqDirButton() { setButtonStyle (*baseStyle()); }

// The id argument is ignored; the parameter name is fixed.
void BcSeqDirButton::setAttachments (juce::AudioProcessorValueTreeState& state, juce::String)
{
    bind (state, "bc_seqdir", false);
}

std::vector<juce::Rectangle<int>> BcSeqDirButton::buttonRects (int width, int height) const
{
    return OrvChoiceRowLayout::chainerDirection (width, height);
}
