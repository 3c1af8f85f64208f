#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_CellButtons.h"
#include "lookandfeel/OrvCLAF_TextLabels.h"
#include "pages/sequencer/TrigModeButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The MIDI trigger row: its power switch, the mode buttons and the name of the trigger key, which the MIDI map
// window chooses. The mode and the key show only while the trigger is on, however it was switched.
class MidiTrigPanel : public VuvEDO2_GuiBase, public juce::ValueTree::Listener
{
public:
    explicit MidiTrigPanel (juce::ValueTree settings);
    ~MidiTrigPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);

    // "Trig Note: " and the key's name, or "---" when the key map names no key.
    void updateTrigNoteLabel();

    // The label follows the key map; the stored key given by the page's owner changes nothing.
    void setMidiTriggerTrigNote (int) {}

    // The label text for a key-map value with the host's octave offset.
    static juce::String trigNoteText (const juce::var& mapValue, int octaveOffset);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    juce::TextButton& getPowerToggle() noexcept { return powerToggle; }
    juce::Label& getKeyLabel() noexcept { return keyLabel; }
    juce::Label& getModeLabel() noexcept { return modeLabel; }
    TrigModeButton& getModeButtons() noexcept { return modeButtons; }

private:
    void applyVisibility();

    juce::SharedResourcePointer<OrvCLAF_SectionLabel> labelStyle;
    juce::SharedResourcePointer<OrvCLAF_PowerButton> powerStyle;
    juce::Label sectionLabel, modeLabel, keyLabel;
    juce::TextButton powerToggle;
    TrigModeButton modeButtons;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;
    juce::ValueTree settingsTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiTrigPanel)
};
