/*
 * Builds the button rectangles for the choice rows as pure functions of the row's size; each named
 * row picks a cell count, a cell-width fraction and a gap for `centredCells`.
 */
#include "pages/sequencer/OrvChoiceRowLayout.h"

#include "pages/OrvLayoutMath.h"

namespace OrvChoiceRowLayout
{
using OrvLayoutMath::atLeastZero;
using OrvLayoutMath::portion;

std::vector<juce::Rectangle<int>> centredCells (int width, int height, int count, int cellWidth, int gap)
{
    std::vector<juce::Rectangle<int>> cells ((size_t) count);

    if (cellWidth <= 0)
        return cells;

    // The cells and their gaps are centred as a group. For example, width 100 with two cells of 40
    // and a gap of 4 leaves 16 spare, giving cells at x 8 and x 52.
    auto x = portion (width - count * cellWidth - (count - 1) * gap, 0.5f);

    for (auto& cell : cells)
    {
        cell = { x, 0, cellWidth, atLeastZero (height) };
        x += cellWidth + gap;
    }

    return cells;
}

std::vector<juce::Rectangle<int>> stackedPair (int width, int height)
{
    const auto w = width < 3 ? 0 : width - 2;
    const auto h = height < 3 ? 0 : height - 2;
    // The upper button gets the odd pixel. With height 21, h = 19: the upper button is 10 high at
    // y 1, and the lower is 9 high at y 11.
    const auto lower = portion (h, 0.5f);

    return { { 1, 1, w, h - lower }, { 1, 1 + h - lower, w, lower } };
}

std::vector<juce::Rectangle<int>> globalOctave (int width, int height)
{
    return centredCells (width, height, 5, atLeastZero (portion (width, 0.19f)), 0);
}

std::vector<juce::Rectangle<int>> trigMode (int width, int height)
{
    return centredCells (width, height, 2, atLeastZero (portion (width, 0.49f)), 0);
}

std::vector<juce::Rectangle<int>> chainerDirection (int width, int height)
{
    return centredCells (width, height, 6, atLeastZero (portion (width, 0.163f)), 0);
}

std::vector<juce::Rectangle<int>> chainerSnapshots (int width, int height)
{
    // The gap between snapshot cells is 15% of a cell, at least one pixel.
    const auto cell = atLeastZero (portion (width, 0.11f));
    return centredCells (width, height, 8, cell, juce::jmax (1, portion (cell, 0.15f)));
}
}
