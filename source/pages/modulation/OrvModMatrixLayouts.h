#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Layouts of the modulation-matrix editor as pure functions of bounds; products in single precision,
// truncated, widths and heights clamped at 0.
namespace OrvModMatrixLayouts
{
struct Row
{
    juce::Rectangle<int> sourceCaption, targetCaption, sourceList, targetList, depthKnob, separator, minKnob,
        rangeKnob;
    float dashLength;
};

Row row (juce::Rectangle<int> bounds);

// The eight rows, centred vertically in the row panel.
std::array<juce::Rectangle<int>, 8> rowPanel (juce::Rectangle<int> bounds);

// The row panel inside the strip: 1.4 times the strip's height, scrolled by the strip's viewport.
juce::Rectangle<int> rowPanelInStrip (juce::Rectangle<int> bounds);

// The strip's vertical scroll bar thickness.
int scrollBarThickness (int stripWidth);
}
