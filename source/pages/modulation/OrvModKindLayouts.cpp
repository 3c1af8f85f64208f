/*
 * Computes the LFO, probability-LFO and sample-and-hold page rectangles from the page size alone,
 * with no stored state. The LFO and sample-and-hold pages share one shape: a band at the top from
 * upperBand, a scope under it from scopeBelow, and to the scope's right a two-column grid from
 * controlGrid whose cells splitCell divides into a caption over a control. The probability-LFO
 * page instead puts the weights and two range editors on the left and the scope with a three-row,
 * two-column control grid on the right.
 */
#include "pages/modulation/OrvModKindLayouts.h"

#include "pages/modulation/OrvModLayoutMath.h"

using OrvModLayoutMath::frac;
using OrvModLayoutMath::nonNegative;

namespace
{
// Built from edges, not size; an inverted pair gives zero width or height rather than a negative
// one, e.g. left 50 and right 40 give width 0.
juce::Rectangle<int> span (int left, int top, int right, int bottom)
{
    return { left, top, nonNegative (right - left), nonNegative (bottom - top) };
}

// A cell split into its caption on top and its control below.
void splitCell (juce::Rectangle<int> cell, juce::Rectangle<int>& caption, juce::Rectangle<int>& control)
{
    const auto ch = cell.getHeight();
    // The control takes everything below 41% of the cell, and the caption ends a gap of 9% (at
    // least 1 px) above it. For ch 100: control at +41 with height 59, caption height 32. For ch
    // 5: top 2, caption 1, control 3.
    const auto top = frac (ch, 0.41f);
    control = { cell.getX(), cell.getY() + top, cell.getWidth(), nonNegative (ch - top) };
    caption = { cell.getX(), cell.getY(), cell.getWidth(), nonNegative (top - juce::jmax (1, frac (ch, 0.09f))) };
}

// Keeps the left part of a caption that shares its cell's width with a switch.
void shortenCaption (juce::Rectangle<int>& caption)
{
    const auto w = caption.getWidth();
    // Removes 40% of the width but never more than all of it; a width of 50 becomes 30.
    caption.setWidth (w - juce::jmin (w, frac (w, 0.4f)));
}

// The shared control area right of the scope of the LFO and sample-and-hold pages.
struct ControlGrid
{
    // x0 and x1 are the left edges of the two columns, y0 the top of the first row, cw and ch the
    // cell size, and gy the gap between rows.
    int x0, x1, y0, cw, ch, gy;
};

ControlGrid controlGrid (int scopeRight, int width, int height)
{
    // The area begins a gap of at least 1 px right of the scope and runs to 98.8% of the width,
    // and from 6.5% to 88% of the height.
    const auto area = span (scopeRight + juce::jmax (1, frac (width, 0.024f)), frac (height, 0.065f),
                            frac (width, 0.988f), frac (height, 0.88f));
    const auto wc = area.getWidth(), hc = area.getHeight();
    const auto cw = frac (wc, 0.38f), ch = nonNegative (frac (hc, 0.2f));
    const auto gx = frac (wc, 0.11f), gy = frac (hc, 0.08f);
    // Centres two columns and their gap; for wc 200: cw 76, gx 22, so x0 is the area's left plus
    // 13 and x1 is x0 plus 98.
    const auto x0 = area.getX() + (int) ((float) (wc - gx - 2 * cw) * 0.5f);
    // Four rows and three gaps are centred vertically in the same way.
    return { x0, x0 + cw + gx, area.getY() + (int) ((float) (hc - 3 * gy - 4 * ch) * 0.5f), cw, ch, gy };
}

// The row of the wave buttons or the title band over the scope, and the scope below it.
juce::Rectangle<int> upperBand (int width, int height, float top, float bottomFromEnd)
{
    const auto m = juce::jmax (1, frac (width, 0.015f));
    // The band runs from a left margin of at least 1 px to 60% of the width, then loses 1 px on
    // every side.
    return span (m, frac (height, top), width - frac (width, 0.4f), height - frac (height, bottomFromEnd))
        .reduced (1);
}

juce::Rectangle<int> scopeBelow (juce::Rectangle<int> band, int height, float gap)
{
    const auto g = juce::jmax (1, frac (height, 0.02f));
    const auto bottom = frac (height, 0.933f);
    // The scope starts a gap below the band and ends at 93.3% of the height; clamping the top to
    // that bottom keeps the height from going negative.
    const auto top = juce::jmin (band.getBottom() + juce::jmax (1, frac (height, gap)), bottom);
    return { band.getX() + g, top, nonNegative (band.getWidth() - 2 * g), bottom - top };
}
} // namespace

namespace OrvModKindLayouts
{
LfoPage lfoPage (int width, int height)
{
    LfoPage page;
    page.waveRow = upperBand (width, height, 0.07f, 0.79f);
    page.scope = scopeBelow (page.waveRow, height, 0.061f);

    const auto grid = controlGrid (page.scope.getRight(), width, height);

    // Row k fills index 2k in the left column and 2k + 1 in the right, so the indices follow the
    // captions row by row.
    for (int k = 0; k < 4; ++k)
    {
        const auto y = grid.y0 + k * (grid.ch + grid.gy);
        splitCell ({ grid.x0, y, grid.cw, grid.ch }, page.captions[(size_t) (2 * k)], page.controls[(size_t) (2 * k)]);
        splitCell ({ grid.x1, y, grid.cw, grid.ch }, page.captions[(size_t) (2 * k + 1)],
                   page.controls[(size_t) (2 * k + 1)]);
    }

    // Index 1 is the right cell of the first row.
    shortenCaption (page.captions[1]);
    return page;
}

std::array<juce::Rectangle<int>, 8> lfoWaveButtons (int width, int height)
{
    const auto c = nonNegative (frac (width, 0.122f));
    // Eight buttons with no gap between them, centred; for width 500: c 61, total 488, left 6.
    const auto left = (int) ((float) (width - 8 * c) * 0.5f);
    std::array<juce::Rectangle<int>, 8> buttons;

    for (int i = 0; i < 8; ++i)
        buttons[(size_t) i] = { left + i * c, 1, c, nonNegative (height - 2) };

    return buttons;
}

ProbLfoPage probLfoPage (int width, int height)
{
    ProbLfoPage page;
    // t marks the split between the left part (weights and ranges) and the right part (scope and
    // controls) at 62% of the width.
    const auto t = frac (width, 0.62f);
    const auto m = frac (width, 0.018f);
    page.weights = span (m, 1, t - m, frac (height, 0.65f));

    // The range area starts at least 3 px below the weights.
    const auto area = span (m, frac (height, 0.65f) + juce::jmax (3, frac (height, 0.04f)), t - m,
                            frac (height, 0.97f));
    const auto wa = area.getWidth(), hr = area.getHeight();
    const auto ha = frac (wa, 0.5f);
    // ha is where the second column starts and wc is each column's width; for wa 200 both columns
    // are 100 wide, at 0 and 100.
    const auto wc = wa - ha;

    for (size_t c = 0; c < 2; ++c)
    {
        const auto left = area.getX() + (c == 0 ? 0 : ha);
        const auto p = frac (wc, 0.1f);
        const auto xi = left + p, wi = nonNegative (wc - 2 * p);
        const auto ta = nonNegative (frac (hr, 0.23f));

        // A square power switch of side ta, inset 5.5% of the inner width.
        page.powerSwitches[c] = { xi + frac (wi, 0.055f), area.getY(), ta, ta };
        // Clamping to the inner right edge lets span give a zero width title instead of a negative
        // one when the switch fills the column.
        const auto titleLeft = juce::jmin (page.powerSwitches[c].getRight() + juce::jmax (1, frac (wi, 0.05f)), xi + wi);
        page.titles[c] = span (titleLeft, area.getY(), xi + wi, area.getY() + ta);
        page.sliders[c] = { xi, area.getY() + ta + juce::jmax (1, frac (hr, 0.085f)), wi,
                            nonNegative (frac (hr, 0.36f)) };

        const auto row = span (xi, page.sliders[c].getBottom() + juce::jmax (1, frac (hr, 0.1f)), xi + wi,
                               frac (height, 0.953f));
        // Both labels are 40% of the inner width; the max label starts at 60%, so it ends at the
        // inner right edge. For wi 100: width 40, max label at xi + 60.
        const auto labelWidth = wi - frac (wi, 0.6f);
        page.minLabels[c] = { xi, row.getY(), labelWidth, row.getHeight() };
        page.maxLabels[c] = { xi + frac (wi, 0.6f), row.getY(), labelWidth, row.getHeight() };
    }

    const auto right = span (t + juce::jmax (1, frac (t, 0.02f)), 0, width, height);
    const auto wr = right.getWidth();
    // The scope is inset 5% of the right part's width on each side and spans 5% to 41% of the
    // height.
    page.scope = { right.getX() + frac (wr, 0.05f), frac (height, 0.05f), nonNegative (wr - 2 * frac (wr, 0.05f)),
                   nonNegative (frac (height, 0.36f)) };

    const auto controls = span (page.scope.getX(),
                                frac (height, 0.05f) + frac (height, 0.36f) + juce::jmax (1, frac (height, 0.048f)),
                                page.scope.getRight(), frac (height, 0.95f));
    const auto wc2 = controls.getWidth(), hc = controls.getHeight();
    const auto rh = nonNegative (frac (hc, 0.31f)), cw = nonNegative (frac (wc2, 0.37f));
    const auto rg = frac (rh, 0.19f), cg = frac (cw, 0.39f);
    const auto x0 = controls.getX() + (int) ((float) (wc2 - 2 * cw - cg) * 0.5f);
    // The three rows of two cells are centred both ways inside the control area.
    const auto y0 = controls.getY() + (int) ((float) (hc - 3 * rh - 2 * rg) * 0.5f);

    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
        {
            // Row-major index, matching the caption order of the page.
            const auto i = (size_t) (2 * r + c);
            page.captions[i] = { x0 + c * (cw + cg), y0 + r * (rh + rg), cw, nonNegative (frac (rh, 0.33f)) };
            // In each cell the caption takes 33% of the row height and the control 54%, starting
            // 13% below the caption.
            page.controls[i] = { page.captions[i].getX(), page.captions[i].getBottom() + frac (rh, 0.13f), cw,
                                 nonNegative (frac (rh, 0.54f)) };
        }

    return page;
}

WeightBars weightBars (int width, int height)
{
    WeightBars result;
    const auto b = nonNegative (frac (width, 0.121f));
    const auto top = frac (height, 0.072f), bottom = frac (height, 0.78f);
    // Eight bars of 12.1% of the width with 1 px between each pair (seven gaps), centred; for
    // width 500: b 60, total 487, left 6.
    const auto left = (int) ((float) (width - 8 * b - 7) * 0.5f);

    for (int i = 0; i < 8; ++i)
    {
        const auto bar = span (left + i * (b + 1), top, left + i * (b + 1) + b, bottom);
        const auto label = span (bar.getX(), bar.getBottom() + juce::jmax (1, frac (height, 0.02f)), bar.getRight(),
                                 height - frac (height, 0.04f));

        // All bars share one size and all labels share another, so each vector ends up holding
        // either all eight entries or none.
        if (! bar.isEmpty())
            result.bars.push_back (bar);

        if (! label.isEmpty())
            result.labels.push_back (label);
    }

    return result;
}

SahPage sahPage (int width, int height)
{
    SahPage page;
    page.titleBand = upperBand (width, height, 0.05f, 0.8f);
    const auto wt = page.titleBand.getWidth(), ht = page.titleBand.getHeight();
    // The title is the band inset by 5% of its width and height on each side.
    page.title = { page.titleBand.getX() + frac (wt, 0.05f), page.titleBand.getY() + frac (ht, 0.05f),
                   nonNegative (wt - 2 * frac (wt, 0.05f)), nonNegative (ht - 2 * frac (ht, 0.05f)) };
    page.scope = scopeBelow (page.titleBand, height, 0.08f);

    const auto grid = controlGrid (page.scope.getRight(), width, height);
    // sh is a section title's height, and sg the gap of at least 1 px below it.
    const auto sh = nonNegative (frac (grid.ch, 0.56f)), sg = juce::jmax (1, frac (grid.ch, 0.2f));
    // Spans both columns and the gap between them (x1 - x0 - cw).
    const auto sectionWidth = 2 * grid.cw + (grid.x1 - grid.x0 - grid.cw);
    page.sections[0] = { grid.x0, grid.y0, sectionWidth, sh };

    // Row A sits under the first section, row B one cell and gap below it, the second section 53%
    // of a cell below row B, and row C under that.
    const auto rowA = grid.y0 + sh + sg;
    const auto rowB = rowA + grid.ch + juce::jmax (1, grid.gy);
    page.sections[1] = { grid.x0, rowB + grid.ch + juce::jmax (1, frac (grid.ch, 0.53f)), sectionWidth, sh };
    const auto rowC = page.sections[1].getY() + sh + sg;
    // Each row is listed twice, for its left and right cell, in the caption order.
    const int rows[] = { rowA, rowA, rowB, rowB, rowC, rowC };

    for (size_t i = 0; i < 6; ++i)
        splitCell ({ i % 2 == 0 ? grid.x0 : grid.x1, rows[i], grid.cw, grid.ch }, page.captions[i], page.controls[i]);

    // Index 1 is the right cell of the first row.
    shortenCaption (page.captions[1]);
    return page;
}
}
