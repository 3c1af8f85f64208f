#pragma once

#include "editor/OrvComboBox.h"
#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_FramedButtons.h"
#include "lookandfeel/OrvCLAF_MenuStyles.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <vector>

// Root, scale and root shift, over a one-octave keyboard that lights the notes the scale produces. The
// keyboard only shows; it takes no clicks.
class OrvScale_NormalScalePanel : public VuvEDO2_GuiBase
{
public:
    OrvScale_NormalScalePanel();
    ~OrvScale_NormalScalePanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);

    // Takes twelve note names ("C" .. "B"); a list of any other size is ignored.
    void setPitchDisp (std::vector<juce::String>& names);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void handleAsyncUpdate() override;

    juce::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }
    juce::ComboBox& getRootList() noexcept { return rootList; }
    juce::ComboBox& getScaleList() noexcept { return scaleList; }

    static const juce::StringArray& scaleNames();
    static const juce::StringArray& rootNames();

private:
    void updateMidiKeyComponent();

    juce::SharedResourcePointer<OrvCLAF_FlatMenu> listStyle;
    juce::SharedResourcePointer<OrvCLAF_SeqDirButton> buttonStyle;
    juce::MidiKeyboardState keyboardState;
    juce::MidiKeyboardComponent keyboard { keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard };
    OrvComboBox rootList, scaleList;
    juce::TextButton shiftToggle;
    std::vector<juce::String> names;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> rootAttachment, scaleAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> shiftAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvScale_NormalScalePanel)
};
