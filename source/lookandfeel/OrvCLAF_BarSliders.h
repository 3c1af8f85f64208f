#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// Step value bar of a block row: a dim column with a bar from the value down and a bright value line.
class OrvCLAF_MSlider : public OrvCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
};

// Bipolar octave bar of a block row: the bar grows from the centre row to the value.
class OrvCLAF_OctSlider : public OrvCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
};

// Ten-cell block choice of a chainer step: an outlined column with the chosen cell filled.
class OrvCLAF_GridSlider : public OrvCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
    void drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float,
                                     juce::Slider::SliderStyle, juce::Slider&) override
    {
    }

private:
    const juce::Colour fillColour { 0xffcccccc };
};
