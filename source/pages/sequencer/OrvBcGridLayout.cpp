/*
 * Holds pure geometry for the chainer grid. bars fits 64 columns of 10 cells inside a one-pixel
 * border, shrinking cells until the grid is smaller than the panel. panel stacks a number strip,
 * the bar panel and a combo strip, putting the numbers and combos on the bar columns.
 */
#include "pages/sequencer/OrvBcGridLayout.h"

#include "pages/OrvLayoutMath.h"

namespace OrvBcGridLayout
{
using OrvLayoutMath::atLeastZero;
using OrvLayoutMath::portion;

Bars bars (int width, int height)
{
    Bars b;
    const auto wi = juce::jmax (width, 2) - 2;
    const auto hi = juce::jmax (height, 2) - 2;

    auto rh = portion (hi, 0.098f);
    // For example, height 102 gives hi = 100 and rh = 9; 10 × 9 = 90 is below 102, so rh stays 9.
    while (rh > 0 && numLevels * rh >= height)
        --rh;

    auto cw = portion (wi, 0.0158f);
    while (cw > 0 && numSteps * cw >= width)
        --cw;

    b.cellHeight = atLeastZero (rh);
    b.cellWidth = atLeastZero (cw);
    b.x0 = 1 + juce::jmax (1, portion (wi, 0.003f));
    b.y0 = 1 + portion (hi - numLevels * b.cellHeight, 0.5f);

    // A zero-sized cell leaves both vectors empty.
    if (b.cellWidth == 0 || b.cellHeight == 0)
        return b;

    for (int c = 0; c < numSteps; ++c)
    {
        const auto x = b.x0 + c * b.cellWidth;
        b.columns.push_back ({ x, b.y0, b.cellWidth, numLevels * b.cellHeight });

        for (int r = 0; r < numLevels; ++r)
            b.cells.push_back ({ x, b.y0 + r * b.cellHeight, b.cellWidth, b.cellHeight });
    }

    return b;
}

Panel panel (int width, int height)
{
    Panel p;
    const auto strip = portion (width, 0.0125f);
    // Both strips are clamped so they never take more than the height.
    p.numberStrip = juce::jmin (height, strip);
    p.comboStrip = juce::jmin (height - p.numberStrip, strip + 3);
    p.barPanel = { 0, p.numberStrip, width, height - p.numberStrip - p.comboStrip };

    const auto b = bars (p.barPanel.getWidth(), p.barPanel.getHeight());
    // Without cells, the numbers and combos fall back to 1-pixel columns starting at x 1.
    const auto x0 = b.cells.empty() ? 1 : b.x0;
    const auto cw = b.cells.empty() ? 1 : b.cellWidth;

    for (int i = 0; i < numSteps; ++i)
    {
        p.numbers[(size_t) i] = { x0 + i * cw, 0, cw, p.numberStrip };
        p.combos[(size_t) i] = { x0 + i * cw, height - p.comboStrip, cw, atLeastZero (p.comboStrip - 2) };
    }

    return p;
}
}
