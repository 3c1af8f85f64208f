/*
 * Computes the block chainer section's rectangles from its width and height in integer pixels,
 * each a truncated fraction of the size or of an earlier result. `compute` stacks three bands: a
 * header with two rows of controls, the scrolling grid viewport with its label column, and the
 * controls and snapshot rows below it. `rowLabel` then places one label per grid row from the
 * label column kept by `compute`. `controlsRow` splits the controls row into its four parts from
 * that row's own size. Every width and height is clamped at zero, so small sizes give empty
 * rectangles rather than negative ones.
 */
#include "pages/sequencer/OrvBcSectionLayout.h"

#include "pages/OrvLayoutMath.h"

using OrvLayoutMath::atLeastZero;
using OrvLayoutMath::portion;

OrvBcSectionLayout OrvBcSectionLayout::compute (int W, int H)
{
    OrvBcSectionLayout l;

    // Bands: the header above L, the grid and the rows below it.
    const auto g = juce::jmin (H, portion (H, 0.84f));
    const auto L = H - g;
    const auto A = juce::jmin (g, juce::jmax (1, portion (g, 0.008f)));

    // `T` is the header less two pixels. `m` is its top margin, and `hr` is half of what remains,
    // used as the height of each header row. With T = 78 this gives m = 15 and hr = 31.
    const auto T = H - g >= 3 ? H - g - 2 : 0;
    const auto m = juce::jmin (T, portion (T, 0.2f));
    const auto hr = atLeastZero (portion (T - m, 0.5f));
    // Horizontally, the header is inset 5% each side and then 20% each side again. `onOff` is a
    // box of side `hr` (capped by that width) at `f`, followed by a gap `u` of half its width,
    // then the title taking 80% of what is left. `e` is the title's right end and `R` the
    // section's right limit.
    const auto r = atLeastZero (W - 2 * portion (W, 0.05f));
    const auto r2 = atLeastZero (r - 2 * portion (r, 0.2f));
    const auto f = portion (W, 0.041f);
    const auto b = juce::jmin (r2, hr);
    const auto u = juce::jmin (r2 - b, portion (b, 0.5f));
    const auto q = r2 - b - u;
    const auto w3 = q < 0 ? 0 : q - portion (q, 0.2f);
    const auto e = f + b + u + w3;
    const auto R = portion (W, 0.989f);

    // The second row starts 21% of a row below the first and may not pass the grid band's top.
    // Continuing the example: y2 = 15 + 1 + 31 + 6 = 53, and h2 = 82 − 53 = 29.
    const auto y2 = m + 1 + hr + portion (hr, 0.21f);
    const auto secondTop = juce::jmin (y2, L + A - 1);
    const auto h2 = atLeastZero (L + A - 1 - y2);

    // The snap change and key range controls sit one pixel right of `e`, running to `R`. When the
    // title already reaches `R`, they collapse to zero width at `R`.
    const auto rightX = e >= R ? R : e + 1;
    const auto rightW = atLeastZero (R - e - 1);
    l.onOff = { f, m + 1, b, hr };
    l.title = { f + b + u, m + 1, w3, hr };
    l.snapChange = { rightX, m + 1, rightW, hr };
    l.autoScroll = { juce::jmin (e, f), secondTop, atLeastZero (e - f), h2 };
    // The key range gives up 10% of the second row's height at top and bottom. With h2 = 29 that
    // is y 55, height 25.
    l.keyRange = { rightX, secondTop + portion (h2, 0.1f), rightW, atLeastZero (h2 - 2 * portion (h2, 0.1f)) };

    // The viewport takes 75% of the grid band, less two pixels. `K` is the label column, at least
    // one pixel wide, left of the viewport.
    const auto gv = portion (g - A, 0.75f);
    const auto vh = gv >= 3 ? gv - 2 : 0;
    const auto I = W >= 3 ? W - 2 : 0;
    const auto J = juce::jmax (1, portion (I, 0.02f));
    const auto I2 = I < J ? 0 : I - J;
    const auto K = juce::jmin (I2, juce::jmax (1, portion (I2, 0.06f)));
    const auto V = L + A + 1;
    l.scrollBarThickness = juce::jmax (2, portion (vh, 0.05f));
    l.viewport = { 1 + K, V, I2 - K, vh };
    // The grid panel is four times the viewport's visible width, so it scrolls sideways. Its
    // height leaves room for the scroll bar.
    l.gridPanelSize = { atLeastZero (portion (I2 - K, 4.0f)), atLeastZero (vh - l.scrollBarThickness) };
    // The labels start one pixel right of the viewport's edge, leaving a pixel gap. If `K` is
    // zero, they start at x 1 with no width.
    l.labelX = 1 + juce::jmin (1, K);
    l.labelWidth = K - juce::jmin (1, K);

    const auto cx = portion (W, 0.02f);
    const auto cw = atLeastZero (W - 2 * portion (W, 0.02f));
    // The controls row sits below the viewport, after a gap of 5% of its height (at least one
    // pixel). The snapshots follow after 35% of the controls row's height. Both are clamped to the
    // bottom limit `B`.
    const auto yB = V + vh + juce::jmax (1, portion (vh, 0.05f));
    const auto ch = atLeastZero (portion (H, 0.075f));
    const auto y3 = yB + ch + juce::jmax (1, portion (ch, 0.35f));
    const auto B = portion (H, 0.981f);
    // The rotate control takes 21% of the width on the right. The snapshots take the rest, and
    // rotate starts one pixel past them.
    const auto a = juce::jmin (cw, portion (cw, 0.21f));
    l.controls = { cx, yB, cw, ch };
    l.snapshots = { cx, juce::jmin (y3, B), cw - a, atLeastZero (B - y3) };
    l.rotate = { cx + cw - a + juce::jmin (1, a), juce::jmin (y3, B), a - juce::jmin (1, a), atLeastZero (B - y3) };
    return l;
}

// A label's top is measured from the viewport's top, past the number strip and the grid's first
// row. For example, a viewport at y 84 with a strip of 10, gridY0 of 2, rows of 20 and k = 3 gives
// y = 156.
juce::Rectangle<int> OrvBcSectionLayout::rowLabel (int k, int numberStrip, int gridY0, int rowHeight) const
{
    return { labelX, viewport.getY() + numberStrip + gridY0 + k * rowHeight, labelWidth, atLeastZero (rowHeight) };
}

OrvBcSectionLayout::Controls OrvBcSectionLayout::controlsRow (int W, int H)
{
    // `w` is at least 2, so the inner width `g` is never negative. `h3` is the height less one
    // pixel at top and bottom.
    const auto w = juce::jmax (W, 2);
    const auto g = w - 2;
    const auto h3 = H >= 3 ? H - 2 : 0;

    // Direction takes half the inner width. Size takes up to 22% of the full width. Each combo
    // gives up a gap `o`, 9% of the size width, at its left. Speed is 78% of the size combo's
    // width less that gap, capped by what is left.
    const auto h = portion (g, 0.5f);
    const auto m = juce::jmin (g - h, portion (W, 0.22f));
    const auto o = portion (m, 0.09f);
    const auto s = juce::jmin (g - h - m, portion (m - juce::jmin (m, o), 0.78f));
    const auto x3 = h + m + o + s + 2;
    const auto R = w - 1;

    Controls c;
    c.direction = { 1, 1, h, h3 };
    c.size = { h + 1 + juce::jmin (m, o), 1, m - juce::jmin (m, o), h3 };
    c.speed = { h + 1 + m + juce::jmin (s, o), 1, s - juce::jmin (s, o), h3 };
    // Randomise runs from `x3` to one pixel short of the right edge. When `x3` would pass that
    // edge, it sits at the edge with no width.
    c.randomise = { x3 - 1 >= R ? R : x3, 1, atLeastZero (R - x3), h3 };
    return c;
}
