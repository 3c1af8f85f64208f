#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Layouts of the modulation page, its tab contents and the slot panels as pure functions of their bounds;
// products in single precision, truncated, widths and heights clamped at 0.
namespace OrvModPageLayouts
{
struct SlotPanel
{
    int tabDepth;
    juce::Rectangle<int> label, knob, tabs;
};

SlotPanel slotPanel (juce::Rectangle<int> bounds);

struct ModPage
{
    int tabDepth;
    juce::Rectangle<int> tabs, matrix, hint;
};

ModPage modPage (juce::Rectangle<int> bounds);

// The two slot panels of a tab, one above the other, centred with a gap between them.
std::array<juce::Rectangle<int>, 2> tabContent (juce::Rectangle<int> bounds);
}
