#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_NumberBoxes.h"
#include "lookandfeel/OrvCLAF_OwnButtons.h"
#include "lookandfeel/OrvCLAF_TextLabels.h"
#include "pages/sequencer/DdMidiFileItem.h"
#include "pages/sequencer/RecLengKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MidiRecData;

// The recorder's panel: arming, the record length and, once a take is finished, the icon that drags it out as
// a MIDI file. A new panel starts disarmed-looking with the icon hidden, whatever the model holds.
class OrvSeqCol2_RecorderPanel : public VuvEDO2_GuiBase
{
public:
    explicit OrvSeqCol2_RecorderPanel (MidiRecData& model);
    ~OrvSeqCol2_RecorderPanel() override;

    // Binds the knob to "record_leng", replacing an earlier binding.
    void setAttachment (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;
    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

    juce::TextButton& getRecButton() noexcept { return recButton; }
    RecLengKnob& getKnob() noexcept { return knob; }
    DdMidiFileItem& getDragIcon() noexcept { return dragIcon; }
    juce::Label& getLabel() noexcept { return label; }

private:
    void recButtonClicked();

    juce::SharedResourcePointer<OrvCLAF_SecLabel4> labelStyle;
    juce::SharedResourcePointer<OrvCLAF_RecButton> recButtonStyle;
    juce::SharedResourcePointer<OrvCLAF_NumbBoxSliderNoLabel> knobStyle;
    juce::Label label;
    juce::TextButton recButton;
    RecLengKnob knob;
    DdMidiFileItem dragIcon { "midifile", juce::Colour (0xffdddddd) };
    juce::Value recState;
    MidiRecData& model;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> lengthAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvSeqCol2_RecorderPanel)
};
