#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The step value row's rectangles for its size, the index of its last active step and its kind.
struct MSliderLayout
{
    juce::Rectangle<int> valueBand;
    juce::Rectangle<float> barFrame, bandFrame;
    std::array<juce::Rectangle<int>, 8> bars, labels; // only 0..lastStep are laid out
    juce::Rectangle<int> name;
    int barTop = 0, barBottom = 0;

    static MSliderLayout compute (int width, int height, int lastStep, bool octaveRow);
};
