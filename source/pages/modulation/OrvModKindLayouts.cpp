#include "pages/modulation/OrvModKindLayouts.h"

#include "pages/OrvLayoutMath.h"

using OrvLayoutMath::portion;
using OrvLayoutMath::atLeastZero;

namespace
{
juce::Rectangle<int> span (int left, int top, int right, int bottom)
{
    return { left, top, atLeastZero (right - left), atLeastZero (bottom - top) };
}

// A cell split into its caption on top and its control below.
void splitCell (juce::Rectangle<int> cell, juce::Rectangle<int>& caption, juce::Rectangle<int>& control)
{
    const auto ch = cell.getHeight();
    const auto top = portion (ch, 0.41f);
    control = { cell.getX(), cell.getY() + top, cell.getWidth(), atLeastZero (ch - top) };
    caption = { cell.getX(), cell.getY(), cell.getWidth(), atLeastZero (top - juce::jmax (1, portion (ch, 0.09f))) };
}

// Keeps the left part of a caption that shares its cell's width with a switch.
void shortenCaption (juce::Rectangle<int>& caption)
{
    const auto w = caption.getWidth();
    caption.setWidth (w - juce::jmin (w, portion (w, 0.4f)));
}

// The shared control area right of the scope of the LFO and sample-and-hold pages.
struct ControlGrid
{
    int x0, x1, y0, cw, ch, gy;
};

ControlGrid controlGrid (int scopeRight, int width, int height)
{
    const auto area = span (scopeRight + juce::jmax (1, portion (width, 0.024f)), portion (height, 0.065f),
                            portion (width, 0.988f), portion (height, 0.88f));
    const auto wc = area.getWidth(), hc = area.getHeight();
    const auto cw = portion (wc, 0.38f), ch = atLeastZero (portion (hc, 0.2f));
    const auto gx = portion (wc, 0.11f), gy = portion (hc, 0.08f);
    const auto x0 = area.getX() + (int) ((float) (wc - gx - 2 * cw) * 0.5f);
    return { x0, x0 + cw + gx, area.getY() + (int) ((float) (hc - 3 * gy - 4 * ch) * 0.5f), cw, ch, gy };
}

// The row of the wave buttons or the title band over the scope, and the scope below it.
juce::Rectangle<int> upperBand (int width, int height, float top, float bottomFromEnd)
{
    const auto m = juce::jmax (1, portion (width, 0.015f));
    return span (m, portion (height, top), width - portion (width, 0.4f), height - portion (height, bottomFromEnd)).reduced (1);
}

juce::Rectangle<int> scopeBelow (juce::Rectangle<int> band, int height, float gap)
{
    const auto g = juce::jmax (1, portion (height, 0.02f));
    const auto bottom = portion (height, 0.933f);
    const auto top = juce::jmin (band.getBottom() + juce::jmax (1, portion (height, gap)), bottom);
    return { band.getX() + g, top, atLeastZero (band.getWidth() - 2 * g), bottom - top };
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

    for (int k = 0; k < 4; ++k)
    {
        const auto y = grid.y0 + k * (grid.ch + grid.gy);
        splitCell ({ grid.x0, y, grid.cw, grid.ch }, page.captions[(size_t) (2 * k)], page.controls[(size_t) (2 * k)]);
        splitCell ({ grid.x1, y, grid.cw, grid.ch }, page.captions[(size_t) (2 * k + 1)],
                   page.controls[(size_t) (2 * k + 1)]);
    }

    shortenCaption (page.captions[1]);
    return page;
}

std::array<juce::Rectangle<int>, 8> lfoWaveButtons (int width, int height)
{
    const auto c = atLeastZero (portion (width, 0.122f));
    const auto left = (int) ((float) (width - 8 * c) * 0.5f);
    std::array<juce::Rectangle<int>, 8> buttons;

    for (int i = 0; i < 8; ++i)
        buttons[(size_t) i] = { left + i * c, 1, c, atLeastZero (height - 2) };

    return buttons;
}

ProbLfoPage probLfoPage (int width, int height)
{
    ProbLfoPage page;
    const auto t = portion (width, 0.62f);
    const auto m = portion (width, 0.018f);
    page.weights = span (m, 1, t - m, portion (height, 0.65f));

    const auto area =
        span (m, portion (height, 0.65f) + juce::jmax (3, portion (height, 0.04f)), t - m, portion (height, 0.97f));
    const auto wa = area.getWidth(), hr = area.getHeight();
    const auto ha = portion (wa, 0.5f);
    const auto wc = wa - ha;

    for (size_t c = 0; c < 2; ++c)
    {
        const auto left = area.getX() + (c == 0 ? 0 : ha);
        const auto p = portion (wc, 0.1f);
        const auto xi = left + p, wi = atLeastZero (wc - 2 * p);
        const auto ta = atLeastZero (portion (hr, 0.23f));

        page.powerSwitches[c] = { xi + portion (wi, 0.055f), area.getY(), ta, ta };
        const auto titleLeft =
            juce::jmin (page.powerSwitches[c].getRight() + juce::jmax (1, portion (wi, 0.05f)), xi + wi);
        page.titles[c] = span (titleLeft, area.getY(), xi + wi, area.getY() + ta);
        page.sliders[c] = { xi, area.getY() + ta + juce::jmax (1, portion (hr, 0.085f)), wi,
                            atLeastZero (portion (hr, 0.36f)) };

        const auto row =
            span (xi, page.sliders[c].getBottom() + juce::jmax (1, portion (hr, 0.1f)), xi + wi, portion (height, 0.953f));
        const auto labelWidth = wi - portion (wi, 0.6f);
        page.minLabels[c] = { xi, row.getY(), labelWidth, row.getHeight() };
        page.maxLabels[c] = { xi + portion (wi, 0.6f), row.getY(), labelWidth, row.getHeight() };
    }

    const auto right = span (t + juce::jmax (1, portion (t, 0.02f)), 0, width, height);
    const auto wr = right.getWidth();
    page.scope = { right.getX() + portion (wr, 0.05f), portion (height, 0.05f), atLeastZero (wr - 2 * portion (wr, 0.05f)),
                   atLeastZero (portion (height, 0.36f)) };

    const auto controls =
        span (page.scope.getX(), portion (height, 0.05f) + portion (height, 0.36f) + juce::jmax (1, portion (height, 0.048f)),
              page.scope.getRight(), portion (height, 0.95f));
    const auto wc2 = controls.getWidth(), hc = controls.getHeight();
    const auto rh = atLeastZero (portion (hc, 0.31f)), cw = atLeastZero (portion (wc2, 0.37f));
    const auto rg = portion (rh, 0.19f), cg = portion (cw, 0.39f);
    const auto x0 = controls.getX() + (int) ((float) (wc2 - 2 * cw - cg) * 0.5f);
    const auto y0 = controls.getY() + (int) ((float) (hc - 3 * rh - 2 * rg) * 0.5f);

    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
        {
            const auto i = (size_t) (2 * r + c);
            page.captions[i] = { x0 + c * (cw + cg), y0 + r * (rh + rg), cw, atLeastZero (portion (rh, 0.33f)) };
            page.controls[i] = { page.captions[i].getX(), page.captions[i].getBottom() + portion (rh, 0.13f), cw,
                                 atLeastZero (portion (rh, 0.54f)) };
        }

    return page;
}

WeightBars weightBars (int width, int height)
{
    WeightBars result;
    const auto b = atLeastZero (portion (width, 0.121f));
    const auto top = portion (height, 0.072f), bottom = portion (height, 0.78f);
    const auto left = (int) ((float) (width - 8 * b - 7) * 0.5f);

    for (int i = 0; i < 8; ++i)
    {
        const auto bar = span (left + i * (b + 1), top, left + i * (b + 1) + b, bottom);
        const auto label = span (bar.getX(), bar.getBottom() + juce::jmax (1, portion (height, 0.02f)), bar.getRight(),
                                 height - portion (height, 0.04f));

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
    page.title = { page.titleBand.getX() + portion (wt, 0.05f), page.titleBand.getY() + portion (ht, 0.05f),
                   atLeastZero (wt - 2 * portion (wt, 0.05f)), atLeastZero (ht - 2 * portion (ht, 0.05f)) };
    page.scope = scopeBelow (page.titleBand, height, 0.08f);

    const auto grid = controlGrid (page.scope.getRight(), width, height);
    const auto sh = atLeastZero (portion (grid.ch, 0.56f)), sg = juce::jmax (1, portion (grid.ch, 0.2f));
    const auto sectionWidth = 2 * grid.cw + (grid.x1 - grid.x0 - grid.cw);
    page.sections[0] = { grid.x0, grid.y0, sectionWidth, sh };

    const auto rowA = grid.y0 + sh + sg;
    const auto rowB = rowA + grid.ch + juce::jmax (1, grid.gy);
    page.sections[1] = { grid.x0, rowB + grid.ch + juce::jmax (1, portion (grid.ch, 0.53f)), sectionWidth, sh };
    const auto rowC = page.sections[1].getY() + sh + sg;
    const int rows[] = { rowA, rowA, rowB, rowB, rowC, rowC };

    for (size_t i = 0; i < 6; ++i)
        splitCell ({ i % 2 == 0 ? grid.x0 : grid.x1, rows[i], grid.cw, grid.ch }, page.captions[i], page.controls[i]);

    shortenCaption (page.captions[1]);
    return page;
}
}
