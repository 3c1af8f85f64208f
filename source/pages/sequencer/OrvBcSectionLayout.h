#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The block chainer section's rectangles for its size. The row labels line up with the grid's rows, so they
// take the grid panel's number strip height, the grid's first row and its row height.
struct OrvBcSectionLayout
{
    juce::Rectangle<int> onOff, title, snapChange, autoScroll, keyRange, viewport, controls, snapshots, rotate;
    juce::Point<int> gridPanelSize;
    int scrollBarThickness = 2;

    static OrvBcSectionLayout compute (int width, int height);

    // Row label k (0 = "X" at the top … 9 = "1").
    juce::Rectangle<int> rowLabel (int k, int numberStrip, int gridY0, int rowHeight) const;

    // The controls row under the grid: direction row, size and speed combos, randomise and clear pair.
    struct Controls
    {
        juce::Rectangle<int> direction, size, speed, randomise;
    };

    static Controls controlsRow (int width, int height);

private:
    int labelX = 0, labelWidth = 0;
};
