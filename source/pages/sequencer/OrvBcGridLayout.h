#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// The chainer grid's geometry as pure functions of sizes.
namespace OrvBcGridLayout
{
constexpr int numSteps = 64;
constexpr int numLevels = 10;

// The bar panel: ten rows of cells by 64 columns. Columns and cells with no area are left out.
struct Bars
{
    int cellWidth = 0, cellHeight = 0, x0 = 1, y0 = 1;
    std::vector<juce::Rectangle<int>> columns, cells; // cells column after column, top row first
};

Bars bars (int width, int height);

// The grid panel: the step-number strip, the bar panel under it and the snapshot combos at the bottom,
// numbers and combos standing exactly over and under the columns.
struct Panel
{
    int numberStrip = 0, comboStrip = 0;
    juce::Rectangle<int> barPanel;
    std::array<juce::Rectangle<int>, numSteps> numbers, combos;
};

Panel panel (int width, int height);
}
