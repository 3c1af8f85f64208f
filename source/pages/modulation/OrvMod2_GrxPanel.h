#pragma once

#include "lookandfeel/OrvMod2_CLAF_Labels.h"
#include "lookandfeel/OrvMod2_CLAF_PushButtons.h"
#include "modulation/GrxData.h"
#include "pages/modulation/OrvGRX_PresetMenuHandler.h"
#include "pages/modulation/OrvMod2_GuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

class OrvEditorHub;

// The page of the multi-point envelope kind in a modulator slot panel: the drawing with its phase bar,
// the loop speed (free rate or synced division), randomise, clear and shift, and the envelope presets.
// It shows the slot's point tree when built and when the editor reloads it, and stores the drawing back
// into the slot (tree and table) after each edit and when it goes.
class OrvMod2_GrxPanel : public OrvGRX_PresetMenuHandler, public OrvMod2_GuiBase, private GrxData::Listener
{
public:
    static constexpr int shiftRepeatDelayMs = 280;
    static constexpr int shiftRepeatIntervalMs = 200;

    OrvMod2_GrxPanel (juce::ValueTree& pointTree, int slot);
    ~OrvMod2_GrxPanel() override;

    void presetFolderPathIsChanged (juce::String folder) override;
    void openPresetFolderNotFoundWndw() override;
    void showPresetMessage (const juce::String& text) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void tryToGetDispSrcValue() override;
    void resize_guiBounds() override;
    void buttonClicked (juce::Button* button) override;
    void parentHierarchyChanged() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, int slot);
    void setPresetFolderPath (juce::String folder);

    // Reloads the drawing from the slot's point tree; before the page has met its editor, once it does.
    void updateEnvDisp();

    // The editor and the slot's envelope model, once the page has been inside the editor; nullptr before.
    OrvEditorHub* getHub() const noexcept { return hub; }
    GrxData* getSlotData() const;

    // Publishes the drawing's tree, with the preset name and an empty preset path, as the slot's point tree.
    juce::ValueTree getValueTreeState();
    void updateValueTree();

    void openPresetMenu (juce::Button* button);

    OrvGRX_EnvPanel& getEnvPanel() noexcept { return envPanel; }
    OrvGRX_PresetPanel& getPresetPanel() noexcept { return presetPanel; }
    juce::ComboBox& getLoopSpeedBox() noexcept { return loopSpeedBox; }
    juce::Slider& getFreeRateKnob() noexcept { return freeRateKnob; }
    juce::TextButton& getSyncButton() noexcept { return syncButton; }
    juce::TextButton& getEditButton (int index) noexcept { return *editButtons[(size_t) index]; }
    juce::Label& getLoopSpeedLabel() noexcept { return loopSpeedLabel; }

private:
    juce::ValueTree& slotPointTree;
    juce::TextButton rndButton { "R" }, rstButton { "C" }, leftButton { "<" }, rightButton { ">" };
    std::array<juce::TextButton*, 4> editButtons { &rndButton, &rstButton, &leftButton, &rightButton };
    juce::Label loopSpeedLabel { {}, "Loop Speed" };
    juce::SharedResourcePointer<OrvMod2_CLAF_PresetButton> presetButtonStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_ParamLabel> labelStyle;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> knobAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> comboAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    OrvGRX_Layouts::Page layout;

    // The slot's tree is read and replaced only under its model's lock, so only once the editor is known:
    // the host saves and restores it on threads of its own.
    OrvEditorHub* hub = nullptr;
    GrxData* listenedSlot = nullptr;
    bool reloadPending = true;

    void drawingReplaced() override { updateEnvDisp(); }

    void showSyncState();
    void presetArrow (bool next);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvMod2_GrxPanel)
};
