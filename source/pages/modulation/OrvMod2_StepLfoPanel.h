#pragma once

#include "pages/modulation/OrvMod2_GuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The page of the step-LFO kind in a modulator slot panel.
class OrvMod2_StepLfoPanel : public OrvMod2_GuiBase
{
public:
    explicit OrvMod2_StepLfoPanel (int slot);
    ~OrvMod2_StepLfoPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, int slot);
    void setPresetFolderPath (juce::String folder);
    void tryToGetDispSrcValue() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvMod2_StepLfoPanel)
};
