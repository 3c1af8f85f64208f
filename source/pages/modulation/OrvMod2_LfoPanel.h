#pragma once

#include "lookandfeel/OrvMod2_CLAF_Labels.h"
#include "lookandfeel/OrvMod2_CLAF_NumberBoxes.h"
#include "lookandfeel/OrvMod2_CLAF_WaveButtons.h"
#include "pages/modulation/OrvMod2_GuiBase.h"
#include "pages/modulation/OrvModScopes.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The LFO's eight waveforms as a radio row bound to one choice parameter through a hidden slider. The
// buttons follow the parameter in an asynchronous update, so a burst of changes lights them once.
class OrvLfo2_WaveformButton : public OrvMod2_GuiBase
{
public:
    explicit OrvLfo2_WaveformButton (int slot);
    ~OrvLfo2_WaveformButton() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void handleAsyncUpdate() override;

    juce::TextButton& getButton (int index) { return waveButtons[(size_t) index]; }
    int getSelectedWave() const noexcept { return selectedWave; }

private:
    juce::Colour rowBackground;
    juce::SharedResourcePointer<OrvMod2_CLAF_LfoButton> buttonStyle;
    std::array<juce::TextButton, 8> waveButtons;
    int selectedWave = 0;
    juce::Slider waveSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> waveAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvLfo2_WaveformButton)
};

// The LFO kind's page in a slot panel: waveform row, rate, phase, offset and jitter knobs, four switches
// and the output scope, all bound to the slot's parameters.
class OrvLFO2_Panel : public OrvMod2_GuiBase
{
public:
    explicit OrvLFO2_Panel (int slot);
    ~OrvLFO2_Panel() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, int slot);
    void rateSyncChanged();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void tryToGetDispSrcValue() override;

    juce::Slider& getRateKnob() { return rateKnob; }
    juce::TextButton& getSyncButton() { return syncButton; }
    OrvLfo2_WaveformButton& getWaveRow() { return waveRow; }
    OrvLFO2_WaveDispPanel& getScope() { return scope; }
    juce::Label& getCaption (int index) { return captions[(size_t) index]; }

private:
    juce::Colour panelBackground;
    juce::SharedResourcePointer<OrvMod2_CLAF_FlatButton> switchStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_NumbBoxSlider> knobStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_ParamLabel> captionStyle;
    OrvLFO2_WaveDispPanel scope;
    juce::Slider rateKnob, phaseKnob, offsetKnob, jitterKnob;
    juce::TextButton syncButton, phaseInvertButton, squareButton, saturationButton;
    std::array<juce::Label, 8> captions;
    OrvLfo2_WaveformButton waveRow;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvLFO2_Panel)
};
