/*
 * Declares two components for the probability-LFO kind. The weight panel owns eight bar sliders
 * and eight labels, and `activeSlider` records which bar is in use. The page owns two two-thumb
 * range sliders with power buttons, rate and phase knobs, four switches, a scope and the weight
 * panel on the heap. Each `setAttachment` binds its controls to the parameters of one slot and
 * keeps the attachments in vectors, so they stay bound as long as the component lives. The `Range`
 * enum picks the rate or phase member for the getters.
 */
#pragma once

#include "lookandfeel/OrvMod2_CLAF_BarSliders.h"
#include "lookandfeel/OrvMod2_CLAF_Labels.h"
#include "lookandfeel/OrvMod2_CLAF_NumberBoxes.h"
#include "lookandfeel/OrvMod2_CLAF_PushButtons.h"
#include "lookandfeel/OrvMod2_CLAF_WaveButtons.h"
#include "pages/modulation/OrvMod2_GuiBase.h"
#include "pages/modulation/OrvModScopes.h"
#include "pages/modulation/TwoValueSliderAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The eight waveform weights of the probability LFO, drawn across a row of bars: the panel takes every
// mouse event and hands it to the bar under the pointer, in that bar's own coordinates.
class OrvProbLFO_WaveProbSliderPanel : public OrvMod2_GuiBase
{
public:
    explicit OrvProbLFO_WaveProbSliderPanel (int slot);
    ~OrvProbLFO_WaveProbSliderPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, int slot);
    juce::Slider* getSliderAtLocation (juce::Point<int> position);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    // The index goes straight into `std::array::operator[]`, which does no bounds check, so it
    // must be 0..7.
    juce::Slider& getBar (int index) { return probSliders[(size_t) index]; }

private:
    void press (juce::Slider* bar, const juce::MouseEvent& event);
    void release (const juce::MouseEvent& event);

    juce::Colour panelBackground;
    juce::SharedResourcePointer<OrvMod2_CLAF_ProbLFO_ProbSlider> probSliderStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_WaveformLabel> waveLabelStyle;
    // There are exactly eight bars, one for each waveform weight; `waveLabels` has the same count,
    // one label per bar.
    std::array<juce::Slider, 8> probSliders;
    juce::Slider* activeSlider = nullptr;
    std::vector<juce::Rectangle<int>> sliderRects, labelRects;
    std::array<juce::Label, 8> waveLabels;
    // Each attachment binds one bar to one parameter while it exists; destroying the vector
    // unbinds them.
    std::vector<std::unique_ptr<juce::SliderParameterAttachment>> sliderAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvProbLFO_WaveProbSliderPanel)
};

// The probability-LFO kind's page: waveform weights, rate and phase ranges drawn at each new cycle, base
// rate and phase, four switches and the output scope.
class OrvMod2_ProbLfoPanel : public OrvMod2_GuiBase
{
public:
    // The values are also used as indices: `getRangeTitle` reads `rangeTitles[range]`, which has
    // only two entries.
    enum Range
    {
        rateRange = 0,
        phaseRange = 1
    };

    explicit OrvMod2_ProbLfoPanel (int slot);
    ~OrvMod2_ProbLfoPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, int slot);
    void rateSyncChanged();
    void updateRangeValDisp (int range, bool on);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void tryToGetDispSrcValue() override;
    void resize_guiBounds() override;

    // Any value other than `rateRange` yields the phase control, so an out-of-range argument
    // silently means phase.
    juce::Slider& getRangeSlider (int range) { return range == rateRange ? rateRangeSlider : phaseRangeSlider; }
    juce::TextButton& getPowerButton (int range) { return range == rateRange ? ratePowerButton : phasePowerButton; }
    // Must be 0 or 1: the array has two titles and no bounds check.
    juce::Label& getRangeTitle (int range) { return rangeTitles[(size_t) range]; }
    // The index must be 0..3 to stay inside the four value labels.
    juce::Label& getValueLabel (int index) { return rangeValueLabels[(size_t) index]; }
    juce::TextButton& getSyncButton() { return syncButton; }
    juce::Slider& getRateKnob() { return rateKnob; }
    // Dereferences `probPanel`, so it is only valid once that `unique_ptr` holds a panel.
    OrvProbLFO_WaveProbSliderPanel& getWeightPanel() { return *probPanel; }
    OrvProbLFO_WaveDispPanel& getScope() { return scope; }

private:
    void applyPowerState (int range);

    juce::Colour panelBackground;
    juce::SharedResourcePointer<OrvMod2_CLAF_ParamLabel> captionStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_FlatButton> switchStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_NumbBoxSlider> knobStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_PowerButton> powerStyle;
    // A `TwoValueHorizontal` slider carries a min and a max value on two thumbs rather than a
    // single value.
    juce::Slider rateRangeSlider { juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox };
    juce::Slider phaseRangeSlider { juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox };
    juce::TextButton ratePowerButton, phasePowerButton;
    std::array<juce::Label, 6> captions;
    std::array<juce::Label, 2> rangeTitles;
    std::array<juce::Label, 4> rangeValueLabels;
    juce::Slider rateKnob, phaseKnob;
    juce::TextButton syncButton, phaseInvertButton, squareButton, saturationButton;
    OrvProbLFO_WaveDispPanel scope;
    std::unique_ptr<OrvProbLFO_WaveProbSliderPanel> probPanel;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    // A two-thumb slider needs its own attachment type, because the standard `SliderAttachment`
    // binds only the single value of a slider.
    std::vector<std::unique_ptr<TwoValueSliderAttachment>> rangeAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvMod2_ProbLfoPanel)
};

// The value labels of a range: whole percent for the phase, a division name or a linear 0.01..20 Hz for
// the rate; "---" while the range is off.
juce::String probRangeValueText (int range, bool on, bool synced, double value);
