#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the envelope page's parts sit, as functions of the sizes only.
namespace OrvGRX_Layouts
{
struct EnvPanel
{
    juce::Rectangle<int> field, labelRow, firstLabel, secondLabel, barStrip;
};

EnvPanel envPanel (int width, int height);

// The phase bar: from the strip's left edge to fieldWidth * phase, measured from the panel's left edge.
juce::Rectangle<float> phaseBar (double phase, int fieldWidth, juce::Rectangle<int> strip);

struct PresetBar
{
    juce::Rectangle<int> previous, preset, next;
};

PresetBar presetBar (int width, int height);

struct Page
{
    juce::Rectangle<int> envPanel, controlRow, label, rate, sync, presetBar;
    juce::Rectangle<int> buttons[4]; // "R", "C", "<", ">"
};

Page page (int width, int height);
}
