#pragma once

#include "editor/OrvComboBox.h"
#include "editor/VuvEDO2_GuiBase.h"
#include "editor/VuvEDO2_MidiMapModel.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <optional>

// Content of the "Midi Input Map" window: a picture of the 128 keys with a marker under the keys each MIDI
// key function uses, and a list per function that writes its first key into the key-map tree at once.
class VuvEDO2_MidiMapPanel : public VuvEDO2_GuiBase
{
public:
    explicit VuvEDO2_MidiMapPanel (juce::ValueTree keyMapTree);
    ~VuvEDO2_MidiMapPanel() override;

    void MapMenuIsChanged (OrvComboBox* box);

    OrvComboBox& getComboBox (int function) { return comboBoxes[(size_t) juce::jlimit (0, 2, function)]; }
    juce::Label& getLabel (int function) { return labels[(size_t) juce::jlimit (0, 2, function)]; }
    // The keyboard picture exists only while shown (nullptr otherwise).
    void showKeyboard (bool shown);
    const juce::MidiKeyboardComponent* getKeyboard() const noexcept { return keyboard ? &*keyboard : nullptr; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void placeKeyboard();

    juce::ValueTree keyMap;
    juce::Colour background { 0xff2e3d4a };
    juce::MidiKeyboardState keyboardState;
    std::optional<juce::MidiKeyboardComponent> keyboard;
    std::array<juce::Label, VuvEDO2_MidiMapModel::numFunctions> labels;
    std::array<OrvComboBox, VuvEDO2_MidiMapModel::numFunctions> comboBoxes;
    VuvEDO2_MidiMapModel::PanelLayout layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_MidiMapPanel)
};
