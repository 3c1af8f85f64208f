#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// Swing and randomise-range number boxes: the value as text inside four corner brackets.
class OrvCLAF_NumbBoxSlider : public OrvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
};

// The recorder's length box: the slider's own text in a plain frame; a filled box while disabled.
class OrvCLAF_NumbBoxSliderNoLabel : public OrvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
};

// Number boxes of the block header: the slider's own text at the "fontsize" share of the height.
class OrvCLAF_NumbBox : public OrvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
};

// Minimum and range amounts of a matrix row, as text only.
class OrvCLAF_MinRngSlider : public OrvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
};
