#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_BarSliders.h"
#include "lookandfeel/OrvCLAF_TargetParamLabel.h"
#include "lookandfeel/OrvCLAF_TextLabels.h"
#include "pages/sequencer/MSliderLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

// One value row of a block editor: eight bars drawn with the mouse and their value texts. The row hit-tests
// the pointer itself and hands each press or drag to the bar under it, so one stroke edits many steps; the
// stroke, however many bars it crosses, is one undo step.
class VuvEDO2_MSliderPanel : public VuvEDO2_GuiBase, public juce::SettableTooltipClient
{
public:
    class SnapSlider : public juce::Slider
    {
    public:
        // The shift row snaps values near the middle to no shift.
        double snapValue (double attemptedValue, juce::Slider::DragMode dragMode) override;

        bool snap = false;
    };

    explicit VuvEDO2_MSliderPanel (MsliderParam row);
    ~VuvEDO2_MSliderPanel() override;

    // Binds bar i to the parameter prefix + (i + 1).
    void setAttachment (juce::AudioProcessorValueTreeState& state, juce::String prefix);
    void changeStepSize (int lastStep);
    void setPitchDisp (std::vector<juce::String>& names);
    void updateMwToSlider (bool on);
    void updateLabelDisp (int index);

    void sliderValueChanged (juce::Slider* slider) override;
    void handleAsyncUpdate() override;
    void resize_guiBounds() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseExit (const juce::MouseEvent& e) override;

    int getLastStep() const noexcept { return lastStep; }
    SnapSlider& getBar (int index) { return bars[(size_t) index]; }
    juce::Label& getValueLabel (int index) { return valueLabels[(size_t) index]; }
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    const MSliderLayout& getLayout() const noexcept { return layout; }

private:
    int hitBar (juce::Point<float> position) const;
    void pressBar (int index, const juce::MouseEvent& e);
    void releaseBar (const juce::MouseEvent& e);
    juce::MouseEvent forBar (int index, const juce::MouseEvent& e);

    const MsliderParam row;
    const juce::Colour rowColour;
    int lastStep = 3;
    bool wheelOn = false;

    juce::SharedResourcePointer<OrvCLAF_MSlider> barStyle;
    juce::SharedResourcePointer<OrvCLAF_OctSlider> bipolarBarStyle;
    juce::SharedResourcePointer<OrvCLAF_ValDispLabel> valueStyle;
    juce::SharedResourcePointer<OrvCLAF_TargetParamLabel> nameStyle;

    std::array<SnapSlider, 8> bars;
    std::array<juce::Label, 8> valueLabels;
    juce::Label nameLabel;
    juce::DrawablePath frame;
    std::vector<juce::String> pitchNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    int editing = -1;
    juce::AudioProcessorValueTreeState* state = nullptr;
    std::array<std::unique_ptr<juce::SliderParameterAttachment>, 8> attachments;

    MSliderLayout layout;
    juce::Rectangle<int> laidOutFor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_MSliderPanel)
};
