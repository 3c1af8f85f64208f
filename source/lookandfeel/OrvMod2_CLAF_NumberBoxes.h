#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// Number boxes of the LFO, probability-LFO and sample-and-hold pages: the value in its unit over a value bar;
// a frame while hovered.
class OrvMod2_CLAF_NumbBoxSlider : public OrvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
};

// Number boxes of the step-LFO and envelope pages: the value in its unit inside corner brackets.
class OrvMod2_CLAF_NumbBoxSlider2 : public OrvCLAF_Base
{
public:
    OrvMod2_CLAF_NumbBoxSlider2();

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    // Drawn in a 100 by 25 box and stretched to each slider.
    juce::Path brackets;
};

// The slot's smoothing amount as text.
class OrvMod2_CLAF_SmthSlider : public OrvCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
};
