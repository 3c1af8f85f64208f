#pragma once

#include "lookandfeel/OrvMod2_CLAF_BarSliders.h"
#include "pages/modulation/OrvMod2_GuiBase.h"
#include "pages/modulation/OrvStepLfo_Layout.h"

#include <juce_audio_processors/juce_audio_processors.h>

class orvModulator_PopupWaveSelector;

// A step's level slider; its text-value suffix carries the step's wave "0".."12".
class IndexSlider : public juce::Slider
{
public:
    ~IndexSlider() override = default;

    int stepIndex = 0;
};

// The sixteen steps of a step LFO: levels drawn with the mouse in one stroke across the row, each step
// taking the active wave on the way; a pop-up click opens one step's wave call-out. Steps outside the window
// are shaded and keep their level, locked steps keep level and wave, and the playing step is lit.
class OrvStepLfo_StepPanel : public OrvMod2_GuiBase, public juce::SettableTooltipClient
{
public:
    static constexpr int lockWave = OrvStepLfoLayout::numWaves;

    explicit OrvStepLfo_StepPanel (int colourIndex);
    ~OrvStepLfo_StepPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& wavePrefix,
                        const juce::String& levelPrefix);
    void setStepStartAndSize (juce::Point<int> startAndSize);

    juce::ValueTree getValueTreeState();
    void updateValueTreeState();
    void initializeVtState();
    void setValueTreeState (juce::ValueTree tree);

    IndexSlider* getSliderAtLocation (juce::Point<int> position);
    void handleRightClick (const juce::MouseEvent& e);

    void setActiveWave (int wave) noexcept { activeWave = wave; }
    int getActiveWave() const noexcept { return activeWave; }
    void setStepLocks (const std::array<bool, OrvStepLfoLayout::numSteps>& locks) noexcept { stepLocks = locks; }
    const std::array<bool, OrvStepLfoLayout::numSteps>& getStepLocks() const noexcept { return stepLocks; }
    const OrvStepLfoLayout::StepRects& getColumnRects() const noexcept { return columnRects; }
    int getHighlightIndex() const noexcept { return highlightIndex; }
    IndexSlider& getStepSlider (int step) { return stepSliders[(size_t) step]; }
    juce::Slider& getWaveSlider (int step) { return waveSliders[(size_t) step]; }
    orvModulator_PopupWaveSelector* getOpenCallOut() const;

    // The areas a move of the highlight repaints: the step it leaves and the one it reaches.
    static std::array<juce::Rectangle<int>, 2> highlightRepaintAreas (const OrvStepLfoLayout::StepRects& columns,
                                                                      int from, int to);

    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void valueChanged (juce::Value& value) override;
    void tryToGetDispSrcValue() override;
    void updateCompColor() override;
    void resize_guiBounds() override;
    void handleAsyncUpdate() override;

private:
    void takeUp (IndexSlider& slider, const juce::MouseEvent& e);
    void release (const juce::MouseEvent& e);
    void closeCallOut();

    juce::Colour rowBackground;
    juce::SharedResourcePointer<OrvMod2_CLAF_WaveSlider> waveSliderStyle;
    int activeWave = 0;
    std::array<bool, OrvStepLfoLayout::numSteps> stepLocks {};
    IndexSlider* currentSlider = nullptr;
    juce::Value dispValue;
    bool dispBound = false;
    int highlightIndex = 0;
    OrvStepLfoLayout::StepRects columnRects {};
    juce::Rectangle<int> popupBounds;
    juce::ValueTree vtState;
    std::array<IndexSlider, OrvStepLfoLayout::numSteps> stepSliders;
    std::array<juce::Slider, OrvStepLfoLayout::numSteps> waveSliders;
    std::vector<std::unique_ptr<juce::SliderParameterAttachment>> attachments;
    juce::Component::SafePointer<juce::CallOutBox> callOut;
    juce::Component::SafePointer<orvModulator_PopupWaveSelector> callOutContent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvStepLfo_StepPanel)
};
