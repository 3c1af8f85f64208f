#pragma once

#include "pages/modulation/OrvMod2_GuiBase.h"
#include "pages/modulation/OrvModUndoOnPress.h"
#include "pages/modulation/OrvStepLfo_PresetMenuHandler.h"
#include "pages/modulation/OrvStepLfo_WaveSelectPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The "S-LFO" page of a modulator slot: the wave selector over the step row, the lock and on/off rows, the
// rate row and the control row. It binds them to the slot's step-LFO parameters and carries what passes
// between them: the chosen wave, the locks (100 ms after the lock row's last change) and the step window
// (60 ms after the last start or size change).
class OrvMod2_StepLfoPanel : public OrvStepLfo_PresetMenuHandler, public OrvMod2_GuiBase
{
public:
    static constexpr int windowDelayMs = 60;

    explicit OrvMod2_StepLfoPanel (int slot);
    ~OrvMod2_StepLfoPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, int slot);
    void setPresetFolderPath (juce::String folder);

    void setActiveWave (int wave);
    void trigWaveSelLockButton();
    void stepLockChanged();
    OrvStepLfoLayout::StepRects getBaseRectList() const;
    void openPopupMenu();

    OrvStepLfo_WaveSelectPanel& getWaveSelector() { return waveSelector; }
    OrvStepLfo_StepPanel& getStepRow() { return stepPanel; }
    OrvStepLfo_LockButtonPanel& getLockRow() { return lockPanel; }
    OrvStepLfo_StepRatePanel& getRateRow() { return ratePanel; }
    OrvStepLfo_StepOnOffPanel& getOnOffRow() { return onOffPanel; }
    OrvStepLfo_ControlPanel& getControlRow() { return controlPanel; }

    void presetFolderPathIsChanged (const juce::String& path) override;
    void openPresetFolderNotFoundWndw() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void tryToGetDispSrcValue() override;
    void updateCompColor() override;
    void resize_guiBounds() override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

protected:
    void stateApplied() override;

private:
    OrvStepLfo_WaveSelectPanel waveSelector;
    OrvStepLfoLayout::Page rects;
    std::array<bool, OrvStepLfoLayout::numSteps> lockBuffer {};
    OrvModUndoOnPress undoOnPress;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvMod2_StepLfoPanel)
};
