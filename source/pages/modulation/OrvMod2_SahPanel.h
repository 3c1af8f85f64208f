/*
 * Declares the sample-and-hold page. Its look-and-feel objects come through
 * `SharedResourcePointer`, so every page holding one shares a single instance. It owns the scope,
 * the source menu, three knobs, two sync switches, the labels, and three vectors of parameter
 * attachments filled by `setAttachment`. The getters return references to the owned controls and
 * scope, which stay valid only as long as the page lives.
 */
#pragma once

#include "editor/OrvComboBox.h"
#include "lookandfeel/OrvMod2_CLAF_FlatMenu.h"
#include "lookandfeel/OrvMod2_CLAF_Labels.h"
#include "lookandfeel/OrvMod2_CLAF_NumberBoxes.h"
#include "lookandfeel/OrvMod2_CLAF_WaveButtons.h"
#include "pages/modulation/OrvMod2_GuiBase.h"
#include "pages/modulation/OrvModScopes.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The sample-and-hold kind's page: the source wave, its phase and rate, the sampling rate, their sync
// switches and the output scope.
class OrvMod2_SahPanel : public OrvMod2_GuiBase
{
public:
    explicit OrvMod2_SahPanel (int slot);
    ~OrvMod2_SahPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, int slot);
    // 0 the source rate, 1 the sampling rate: its knob shows a division name while its switch is on.
    void rateSyncChanged (int which);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void tryToGetDispSrcValue() override;
    void resize_guiBounds() override;

    juce::ComboBox& getWaveList() { return sourceWaveList; }
    juce::Slider& getSourceRateKnob() { return sourceRateKnob; }
    juce::Slider& getSamplingRateKnob() { return samplingRateKnob; }
    juce::TextButton& getSourceSyncButton() { return sourceSyncButton; }
    juce::TextButton& getSamplingSyncButton() { return samplingSyncButton; }
    OrvSah_WaveDispPanel& getScope() { return scope; }

private:
    juce::Colour panelBackground;
    // Each `SharedResourcePointer` type is created when the first holder appears and deleted when
    // the last one goes.
    juce::SharedResourcePointer<OrvMod2_CLAF_FlatButton> switchStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_NumbBoxSlider> knobStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_ParamLabel> captionStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_FlatMenu> menuStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_SectionLabel> sectionStyle;
    OrvSah_WaveDispPanel scope;
    juce::Slider sourcePhaseKnob, sourceRateKnob, samplingRateKnob;
    juce::TextButton sourceSyncButton, samplingSyncButton;
    OrvComboBox sourceWaveList;
    // There are six captions, one for each control in the order `resized` places them.
    std::array<juce::Label, 6> captions;
    juce::Label titleLabel;
    std::array<juce::Label, 2> sectionLabels;
    // The attachments are declared last, so even without the destructor's explicit clears they are
    // destroyed before the controls they bind.
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> comboAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvMod2_SahPanel)
};
