#pragma once

#include "editor/VuvEDO2_GuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class MidiRecData;

// The sequencer page under the "SEQ" tab. Its block editors, chainer and settings column fill it later; the
// frame already hands it everything they need.
class VuvEDO2_SeqPanelMain : public VuvEDO2_GuiBase
{
public:
    VuvEDO2_SeqPanelMain (juce::AudioProcessorValueTreeState& state, juce::Value& transposerNote,
                          juce::ValueTree keyMapTree, juce::ValueTree midiBcTree, MidiRecData& recorder);
    ~VuvEDO2_SeqPanelMain() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);

    // Refers the page's playhead values to the editor's, when the page sits inside one.
    void tryToGetDispSrcValue();

    void setPitchDisp (std::vector<juce::String>& names);
    void updateMwToSlider (bool on);
    void setMidiTriggerTrigNote (int note);

    void paint (juce::Graphics& g) override;

    const juce::Value& getBlkPosValue() const noexcept { return blkPos; }
    const juce::Value& getBcPosValue() const noexcept { return bcPos; }
    const std::vector<juce::String>& getPitchNames() const noexcept { return pitchNames; }
    bool isMwToSlider() const noexcept { return mwToSlider; }
    int getMidiTriggerNote() const noexcept { return midiTriggerNote; }

private:
    juce::Value transposerNote;
    juce::ValueTree keyMapTree, midiBcTree;
    MidiRecData& recorder;
    juce::Value blkPos, bcPos;
    std::vector<juce::String> pitchNames;
    bool mwToSlider = false;
    int midiTriggerNote = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_SeqPanelMain)
};
