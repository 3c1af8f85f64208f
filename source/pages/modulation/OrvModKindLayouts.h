#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// Layouts of the LFO, probability-LFO and sample-and-hold pages as pure functions of their sizes (origin
// 0, 0); products in single precision, truncated, widths and heights clamped at 0.
namespace OrvModKindLayouts
{
struct LfoPage
{
    juce::Rectangle<int> waveRow, scope;
    // Cells in the caption order "Rate", "Sync", "Phase", "Invert", "Offset", "Square", "Jitter", "Saturation".
    std::array<juce::Rectangle<int>, 8> captions, controls;
};

LfoPage lfoPage (int width, int height);

// The eight touching wave buttons, centred in the row.
std::array<juce::Rectangle<int>, 8> lfoWaveButtons (int width, int height);

struct ProbLfoPage
{
    juce::Rectangle<int> weights, scope;
    // Index 0 the rate range, 1 the phase range.
    std::array<juce::Rectangle<int>, 2> powerSwitches, titles, sliders, minLabels, maxLabels;
    // Cells in the caption order "Rate", "Sync", "Phase", "Invert", "Square", "Saturate".
    std::array<juce::Rectangle<int>, 6> captions, controls;
};

ProbLfoPage probLfoPage (int width, int height);

// The eight weight bars and their labels; empty when the first bar would be empty.
struct WeightBars
{
    std::vector<juce::Rectangle<int>> bars, labels;
};

WeightBars weightBars (int width, int height);

struct SahPage
{
    juce::Rectangle<int> titleBand, title, scope;
    std::array<juce::Rectangle<int>, 2> sections;
    // Cells in the caption order "Waveform", "Phase", "Rate", "Sync", "Sampling Rate", "Sync".
    std::array<juce::Rectangle<int>, 6> captions, controls;
};

SahPage sahPage (int width, int height);
}
