#pragma once

#include "lookandfeel/LfoWavePath.h"
#include "lookandfeel/OrvCLAF_Base.h"

// The probability LFO's weight of one wave: a bar from the value down between two lines, in a frame.
class OrvMod2_CLAF_ProbLFO_ProbSlider : public OrvCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
};

// A step of the step LFO: its wave's shape scaled by the step's level, the wave number being the slider's
// text-value suffix; a flat line at level 0.
class OrvMod2_CLAF_WaveSlider : public OrvCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
    void drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                     juce::Slider& slider) override;

    // The shape for a suffix and a level inside the bounds; empty for an empty suffix, the wave clamped to 0..12.
    juce::Path shapeFor (const juce::String& suffix, double level, juce::Rectangle<float> bounds) const;

private:
    juce::SharedResourcePointer<LfoWavePath> waves;
};
