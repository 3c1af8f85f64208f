/*
 * Turns a width and height into integer rectangles for the step-LFO page. page stacks the wave
 * selector and the step, lock, on/off, rate and control rows from top to bottom, placing each from
 * the edge of the one above or from fixed fractions of the height. The other functions divide one
 * row among its controls, mostly by centring a run of equal cells in the space available.
 * stepWindow is the one helper that is not geometric: it marks which steps fall inside the start
 * and size window.
 */
#include "pages/modulation/OrvStepLfo_Layout.h"

namespace OrvStepLfoLayout
{
using OrvLayoutMath::portion;
using OrvLayoutMath::atLeastZero;

namespace
{
// Keeps gaps and minimum sizes from truncating to zero in small windows.
int atLeast1 (int v) noexcept { return juce::jmax (1, v); }

// Builds a rectangle from its top and bottom edges; an inverted pair gives height 0 rather than a
// negative height.
Rect fromEdges (int x, int top, int width, int bottom)
{
    return { x, top, atLeastZero (width), atLeastZero (bottom - top) };
}
} // namespace

Page page (int W, int H)
{
    Page p;
    const auto selectorInset = portion (W, 0.0035f);
    p.waveSelector = { selectorInset, portion (H, 0.05f), atLeastZero (W - 2 * selectorInset),
                       atLeastZero (portion (H, 0.1f)) };

    const auto rowX = portion (W, 0.002f);
    const auto rowW = W - 2 * rowX;

    const auto stepBottom = portion (H, 0.59f);
    // The step row starts below the wave selector plus a gap, but never below its own bottom edge,
    // so h2 is never negative.
    const auto stepTop = juce::jmin (stepBottom, portion (H, 0.05f) + portion (H, 0.1f) + atLeast1 (portion (H, 0.04f)));
    const auto h2 = stepBottom - stepTop;
    p.stepRow = fromEdges (rowX, stepTop, rowW, stepBottom);

    // The lock row and several later gaps scale with the step row's height h2, not with the page
    // height.
    const auto lockTop = stepBottom + portion (h2, 0.067f);
    p.lockRow = { rowX, lockTop, atLeastZero (rowW), atLeastZero (portion (h2, 0.118f)) };

    const auto controlTop = H - portion (H, 0.133f);
    // On/off and rate share the band from below the lock row down to just above the control row.
    // On/off takes a third of the band, and rate takes the rest after a gap.
    const auto bandTop = p.lockRow.getBottom() + atLeast1 (portion (h2, 0.065f));
    const auto bandEnd = controlTop - atLeast1 (portion (H, 0.027f));
    const auto hb = atLeastZero (bandEnd - bandTop);
    p.onOffRow = { rowX, bandTop, atLeastZero (rowW), atLeastZero (portion (hb, 0.33f)) };
    p.rateRow = fromEdges (rowX, p.onOffRow.getBottom() + atLeast1 (portion (h2, 0.06f)), rowW, bandEnd);

    const auto controlLeft = portion (W, 0.005f);
    // Worked in double precision, unlike the other fractions.
    const auto controlRight = (int) ((double) W * 0.989);
    p.controlRow = fromEdges (controlLeft, controlTop + 2 + atLeast1 (portion (H, 0.015f)), controlRight - controlLeft,
                              portion (H, 0.98f));
    return p;
}

StepRow stepRow (int w, int h)
{
    StepRow r;
    const auto n = atLeastZero (portion (w, 0.062f));
    // The sixteen columns of width n are centred. For w = 1000, n is 62 and x0 is (1000 - 992) / 2
    // = 4, so step k gets x = 5 + 62k and width 60. When n is below 3, every slider gets width 0.
    const auto x0 = (int) ((float) (w - 16 * n) * 0.5f);

    for (int k = 0; k < numSteps; ++k)
        r.sliders[(size_t) k] = { x0 + k * n + 1, 0, n < 3 ? 0 : n - 2, atLeastZero (h) };

    r.popup = { 0, 0, atLeastZero (portion (w, 0.3f)), atLeastZero (portion (h, 0.48f)) };
    return r;
}

StepRects cellsFromColumns (const StepRects& columns, int height)
{
    StepRects cells;
    for (size_t k = 0; k < cells.size(); ++k)
        cells[k] = columns[k].withHeight (atLeastZero (height));
    return cells;
}

std::array<Rect, numChoices> waveSelector (int w, int h)
{
    std::array<Rect, numChoices> cells;
    // c is a fourteenth of the width, so the fourteen cells span nearly all of it, with x0
    // centring them.
    const auto c = atLeastZero (portion (w, 0.071428575f));
    const auto x0 = (int) ((float) (w - numChoices * c) * 0.5f);

    for (int i = 0; i < numChoices; ++i)
        cells[(size_t) i] = { x0 + i * c, 0, c, atLeastZero (h) };
    return cells;
}

std::array<Rect, numWaves> waveCallOut (int w, int h)
{
    std::array<Rect, numWaves> cells;
    // Seven columns and two rows inside a 1-pixel border. Waves 0 to 5 fill the top row and 6 to
    // 11 the row below, while wave 12 sits alone in the seventh column at full inner height.
    const auto c = atLeastZero (portion (w - 2, 0.14285715f));
    const auto r = atLeastZero (portion (h - 2, 0.5f));

    for (int i = 0; i < 6; ++i)
    {
        cells[(size_t) i] = { 1 + i * c, 1, c, r };
        cells[(size_t) i + 6] = { 1 + i * c, 1 + r, c, r };
    }

    cells[12] = { 1 + 6 * c, 1, c, atLeastZero (h - 2) };
    return cells;
}

ControlRow controlRow (int W, int H)
{
    ControlRow r;
    // g is the common gap, and t and v are top insets. Every control in the left run sits at y = t
    // + v with height hc.
    const auto g = atLeast1 (portion (W, 0.01f));
    const auto t = (int) juce::jmax (0.07f * (float) H, 1.0f);
    const auto v = atLeast1 (portion (H, 0.09f));
    const auto y = t + v;
    // hc leaves t and v free at both the top and the bottom, plus one pixel; when H - 2t is below
    // 2, hc is 0.
    const auto hc = H - 2 * t >= 2 ? atLeastZero ((H - 2 * t - 1) - 2 * v) : 0;

    // Places a control to the right of the previous one after a gap, so each width shifts the x of
    // every control after it.
    auto next = [&] (const Rect& after, int gap, int width) {
        return Rect { after.getRight() + gap, y, atLeastZero (width), hc };
    };

    // The preset button is H wide, as wide as the whole row is high.
    r.presetButton = { atLeast1 (portion (W, 0.003f)), y, atLeastZero (H), hc };
    r.speedLabel = next (r.presetButton, g, portion (W, 0.043f));
    r.speedMenu = next (r.speedLabel, g, portion (W, 0.08f));
    const auto k = portion (W, 0.09f);
    r.startKnob = next (r.speedMenu, atLeast1 (portion (W, 0.014f)), k);
    r.sizeKnob = next (r.startKnob, atLeast1 (portion (W, 0.011f)), k);
    r.swingKnob = next (r.sizeKnob, g, portion (k, 1.3f));
    r.modeLabel = next (r.swingKnob, portion (W, 0.013f), portion (W, 0.11f));
    r.modeButton = next (r.modeLabel, g, portion (W, 0.07f));

    const auto x8 = r.modeButton.getRight() + atLeast1 (portion (W, 0.008f));
    const auto a = portion (W, 0.2f);
    // The three pairs share a run of width a, a fifth of W. Each is p wide (31% of a), spaced by
    // gp and centred in that run. Captions fill the upper part of the row, and the pairs fill the
    // lower part from pairY down to one pixel above the bottom.
    const auto p = portion (a, 0.31f);
    const auto gp = atLeast1 (portion (W, 0.009f));
    const auto hl = H - portion (H, 0.55f);
    const auto pairY = juce::jmin (hl, H - 1);

    for (int i = 0; i < 3; ++i)
    {
        const auto x = x8 + (int) ((float) (a - 3 * p) * 0.5f) + i * (p + gp);
        r.captions[(size_t) i] = { x, 0, atLeastZero (p), atLeastZero (hl - portion (hl, 0.18f)) };
        r.pairs[(size_t) i] = { x, pairY, atLeastZero (p), atLeastZero (H - 1 - hl) };
    }

    // The arrows take what remains up to W - 1, and clamping xa keeps wa at 0 or more. Each arrow
    // is 43% of that width, with a 6% gap between them, and the pair is centred.
    const auto xa = juce::jmin (x8 + a + atLeast1 (portion (W, 0.015f)), W - 1);
    const auto wa = atLeastZero (W - 1 - xa);
    const auto aw = portion (wa, 0.43f);
    const auto ga = atLeast1 (portion (wa, 0.06f));
    const auto arrowH = H < 3 ? 0 : H - 2;
    r.left = { xa + (int) ((float) (wa - 2 * aw - ga) * 0.5f), 1, atLeastZero (aw), arrowH };
    r.right = r.left.withX (r.left.getX() + aw + ga);
    return r;
}

std::array<Rect, 2> rndRstPair (int w, int h)
{
    // Two buttons, each 48% of the width, with a gap of at least 1 between them, centred. The
    // second runs to the right edge, and clamping cx to w keeps its width from going negative.
    const auto a = atLeastZero (portion (w, 0.48f));
    const auto b = atLeast1 (portion (w, 0.05f));
    const auto m = (int) ((float) (w - b - 2 * a) * 0.5f);
    const auto cx = juce::jmin (m + a + b, w);
    return { Rect { m, 0, a, atLeastZero (h) }, Rect { cx, 0, atLeastZero (w - cx), atLeastZero (h) } };
}

std::array<bool, numSteps> stepWindow (int start, int size)
{
    std::array<bool, numSteps> inside {};
    // Example: start 14 and size 3 give count 4 and mark steps 14, 15, 0 and 1; a size of 15 or
    // more marks all sixteen steps.
    const auto first = juce::jlimit (0, numSteps - 1, start);
    const auto count = juce::jlimit (0, numSteps - 1, size) + 1;

    for (int j = 0; j < count; ++j)
        inside[(size_t) ((first + j) % numSteps)] = true;
    return inside;
}
} // namespace OrvStepLfoLayout
