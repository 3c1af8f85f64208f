#pragma once

#include "editor/VuvEDO2_GuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The modulation page under the "MOD" tab. Its modulator slots and envelope editors fill it later; the frame
// already hands it the envelope point trees and preset folders, and asks it to reload its envelope drawings.
class VuvEDO2_ModPanelMain : public VuvEDO2_GuiBase
{
public:
    VuvEDO2_ModPanelMain (juce::AudioProcessorValueTreeState& state, juce::ValueTree& grx1, juce::ValueTree& grx2,
                          juce::ValueTree& grx3, juce::ValueTree& grx4, juce::String stepLfoPresetFolder,
                          juce::String envelopePresetFolder);
    ~VuvEDO2_ModPanelMain() override;

    void tabIndexIsChanged();
    void updateTabState();

    // Reloads the envelope drawings from the slots' point trees.
    void updateGrxDisp();

    void paint (juce::Graphics& g) override;

    int getEnvelopeReloads() const noexcept { return envelopeReloads; }

private:
    std::array<juce::ValueTree, 4> grxTrees;
    juce::String stepLfoPresetFolder, envelopePresetFolder;
    int envelopeReloads = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_ModPanelMain)
};
