#pragma once

#include "editor/OrvComboBox.h"
#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_MenuStyles.h"
#include "lookandfeel/OrvCLAF_OwnButtons.h"
#include "lookandfeel/OrvCLAF_TextLabels.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>

// The transposer: a 25-key keyboard starting at the key map's first transpose key, on which one lit key is the
// transposition "transp_tp" (the middle key means none). A clicked key becomes the transposition when it is
// released; the order against the scaler and the MIDI transpose switch sit above it.
class OrvTransposer : public VuvEDO2_GuiBase,
                      public juce::MidiKeyboardState::Listener,
                      public juce::ValueTree::Listener
{
public:
    static constexpr int numKeys = 25;

    OrvTransposer (juce::Value& transposeNote, juce::ValueTree settings);
    ~OrvTransposer() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);

    // The keyboard range and note labels from the key map, then the lit key again.
    void updateTrigNoteDisp();

    // The first key: "midimap_tp", 60 when it is missing or would put the keyboard past key 127.
    int getBaseKey() const;
    int getLitNote() const noexcept { return litNote; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void sliderValueChanged (juce::Slider*) override;
    void resize_guiBounds() override;
    void handleAsyncUpdate() override;
    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    juce::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }
    juce::MidiKeyboardComponent& getKeyboard() noexcept { return keyboard; }
    juce::Slider& getHiddenSlider() noexcept { return hiddenSlider; }
    juce::Label& getNoteLabel (int index) { return noteLabels[(size_t) index]; }
    juce::ToggleButton& getMidiTpToggle() noexcept { return midiTpToggle; }
    juce::ComboBox& getOrderList() noexcept { return orderList; }

private:
    void hiddenSliderChanged();
    void lightKey (int key);

    juce::SharedResourcePointer<OrvCLAF_SectionLabel> labelStyle;
    juce::SharedResourcePointer<OrvCLAF_TpDispLabel> scaleLabelStyle;
    juce::SharedResourcePointer<OrvCLAF_TickButton> toggleStyle;
    juce::SharedResourcePointer<OrvCLAF_FlatMenu> listStyle;
    int litNote = 0;
    juce::Value transposeNote;
    juce::ToggleButton midiTpToggle;
    juce::Label title, scaleLabel;
    juce::Slider hiddenSlider;
    OrvComboBox orderList;
    std::array<juce::Label, 3> noteLabels;
    juce::MidiKeyboardState keyboardState;
    juce::MidiKeyboardComponent keyboard { keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard };
    juce::ValueTree settingsTree;
    juce::AudioProcessorValueTreeState* boundState = nullptr;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> midiTpAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> transposeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> orderAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvTransposer)
};
