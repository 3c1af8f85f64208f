#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// Modulation depth knob of a matrix row: a ring split at twelve and six o'clock, with a bipolar arc from the
// top to the value; corner brackets while hovered.
class OrvCLAF_ModKnob : public OrvCLAF_Base
{
public:
    OrvCLAF_ModKnob();

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    struct Arc
    {
        float from, to;
    };

    // Angles of the value arc for a position 0..1 over the rotary range, from just off twelve o'clock towards
    // the value; from 0 to 0 at the centre.
    static Arc valueArc (float position, float rotaryStartAngle, float rotaryEndAngle);

private:
    static constexpr float innerProportion = 0.74f;
    const juce::Range<float> leftRing { 1.05f * juce::MathConstants<float>::pi,
                                        1.95f * juce::MathConstants<float>::pi };
    const juce::Range<float> rightRing { 2.05f * juce::MathConstants<float>::pi,
                                         2.95f * juce::MathConstants<float>::pi };
    juce::Path brackets;
};
