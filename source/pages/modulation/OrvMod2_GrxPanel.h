#pragma once

#include "pages/modulation/OrvMod2_GuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The page of the multi-point envelope kind in a modulator slot panel.
class OrvMod2_GrxPanel : public OrvMod2_GuiBase
{
public:
    OrvMod2_GrxPanel (juce::ValueTree& pointTree, int slot);
    ~OrvMod2_GrxPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, int slot);
    void setPresetFolderPath (juce::String folder);
    void tryToGetDispSrcValue() override;
    // Reloads the drawing from the slot's point tree.
    void updateEnvDisp();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvMod2_GrxPanel)
};
