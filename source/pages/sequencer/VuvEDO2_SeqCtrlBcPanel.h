/*
 * Declares a component that owns the settings column and the block chainer by value. The
 * constructor passes the transposer note and recorder data to the settings, the parameter state
 * and MIDI tree to the chainer, and the other tree to both; the attachment, display-source and
 * pitch-name calls are passed on to the children.
 */
#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "pages/sequencer/VuvEDO2_BcMainPanel.h"
#include "pages/sequencer/VuvEDO2_SeqCtrlPanel.h"

// The page's left column: the settings over the block chainer, a dashed line between them.
class VuvEDO2_SeqCtrlBcPanel : public VuvEDO2_GuiBase
{
public:
    VuvEDO2_SeqCtrlBcPanel (juce::AudioProcessorValueTreeState& state, juce::Value& transposerNote,
                            juce::ValueTree settings, juce::ValueTree midiBc, MidiRecData& recData);

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void tryToGetDispSrcValue();
    void setPitchDisp (std::vector<juce::String>& names);

    void paint (juce::Graphics& g) override;
    void resized() override;

    VuvEDO2_SeqCtrlPanel& getSettings() noexcept { return settings; }
    VuvEDO2_BcMainPanel& getChainer() noexcept { return chainer; }

private:
    VuvEDO2_SeqCtrlPanel settings;
    VuvEDO2_BcMainPanel chainer;
    juce::DrawablePath separator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_SeqCtrlBcPanel)
};
