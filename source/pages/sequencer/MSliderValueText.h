#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// What a step value row writes under a bar for the value v in its parameter's range: the pitch name,
// the octave -2..+2, velocity 0..127, gate and probability 0..100, shift -100..+100.
juce::String msliderValueText (int msliderParam, float value, const std::vector<juce::String>& pitchNames);
