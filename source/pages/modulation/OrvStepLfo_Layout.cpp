#include "pages/modulation/OrvStepLfo_Layout.h"

namespace OrvStepLfoLayout
{
using OrvModLayoutMath::frac;
using OrvModLayoutMath::nonNegative;

namespace
{
int atLeast1 (int v) noexcept { return juce::jmax (1, v); }

Rect fromEdges (int x, int top, int width, int bottom)
{
    return { x, top, nonNegative (width), nonNegative (bottom - top) };
}
} // namespace

Page page (int W, int H)
{
    Page p;
    const auto selectorInset = frac (W, 0.0035f);
    p.waveSelector = { selectorInset, frac (H, 0.05f), nonNegative (W - 2 * selectorInset),
                       nonNegative (frac (H, 0.1f)) };

    const auto rowX = frac (W, 0.002f);
    const auto rowW = W - 2 * rowX;

    const auto stepBottom = frac (H, 0.59f);
    const auto stepTop = juce::jmin (stepBottom, frac (H, 0.05f) + frac (H, 0.1f) + atLeast1 (frac (H, 0.04f)));
    const auto h2 = stepBottom - stepTop;
    p.stepRow = fromEdges (rowX, stepTop, rowW, stepBottom);

    const auto lockTop = stepBottom + frac (h2, 0.067f);
    p.lockRow = { rowX, lockTop, nonNegative (rowW), nonNegative (frac (h2, 0.118f)) };

    const auto controlTop = H - frac (H, 0.133f);
    const auto bandTop = p.lockRow.getBottom() + atLeast1 (frac (h2, 0.065f));
    const auto bandEnd = controlTop - atLeast1 (frac (H, 0.027f));
    const auto hb = nonNegative (bandEnd - bandTop);
    p.onOffRow = { rowX, bandTop, nonNegative (rowW), nonNegative (frac (hb, 0.33f)) };
    p.rateRow = fromEdges (rowX, p.onOffRow.getBottom() + atLeast1 (frac (h2, 0.06f)), rowW, bandEnd);

    const auto controlLeft = frac (W, 0.005f);
    const auto controlRight = (int) ((double) W * 0.989);
    p.controlRow = fromEdges (controlLeft, controlTop + 2 + atLeast1 (frac (H, 0.015f)), controlRight - controlLeft,
                              frac (H, 0.98f));
    return p;
}

StepRow stepRow (int w, int h)
{
    StepRow r;
    const auto n = nonNegative (frac (w, 0.062f));
    const auto x0 = (int) ((float) (w - 16 * n) * 0.5f);

    for (int k = 0; k < numSteps; ++k)
        r.sliders[(size_t) k] = { x0 + k * n + 1, 0, n < 3 ? 0 : n - 2, nonNegative (h) };

    r.popup = { 0, 0, nonNegative (frac (w, 0.3f)), nonNegative (frac (h, 0.48f)) };
    return r;
}

StepRects cellsFromColumns (const StepRects& columns, int height)
{
    StepRects cells;
    for (size_t k = 0; k < cells.size(); ++k)
        cells[k] = columns[k].withHeight (nonNegative (height));
    return cells;
}

std::array<Rect, numChoices> waveSelector (int w, int h)
{
    std::array<Rect, numChoices> cells;
    const auto c = nonNegative (frac (w, 0.071428575f));
    const auto x0 = (int) ((float) (w - numChoices * c) * 0.5f);

    for (int i = 0; i < numChoices; ++i)
        cells[(size_t) i] = { x0 + i * c, 0, c, nonNegative (h) };
    return cells;
}

std::array<Rect, numWaves> waveCallOut (int w, int h)
{
    std::array<Rect, numWaves> cells;
    const auto c = nonNegative (frac (w - 2, 0.14285715f));
    const auto r = nonNegative (frac (h - 2, 0.5f));

    for (int i = 0; i < 6; ++i)
    {
        cells[(size_t) i] = { 1 + i * c, 1, c, r };
        cells[(size_t) i + 6] = { 1 + i * c, 1 + r, c, r };
    }

    cells[12] = { 1 + 6 * c, 1, c, nonNegative (h - 2) };
    return cells;
}

ControlRow controlRow (int W, int H)
{
    ControlRow r;
    const auto g = atLeast1 (frac (W, 0.01f));
    const auto t = (int) juce::jmax (0.07f * (float) H, 1.0f);
    const auto v = atLeast1 (frac (H, 0.09f));
    const auto y = t + v;
    const auto hc = H - 2 * t >= 2 ? nonNegative ((H - 2 * t - 1) - 2 * v) : 0;

    auto next = [&] (const Rect& after, int gap, int width) {
        return Rect { after.getRight() + gap, y, nonNegative (width), hc };
    };

    r.presetButton = { atLeast1 (frac (W, 0.003f)), y, nonNegative (H), hc };
    r.speedLabel = next (r.presetButton, g, frac (W, 0.043f));
    r.speedMenu = next (r.speedLabel, g, frac (W, 0.08f));
    const auto k = frac (W, 0.09f);
    r.startKnob = next (r.speedMenu, atLeast1 (frac (W, 0.014f)), k);
    r.sizeKnob = next (r.startKnob, atLeast1 (frac (W, 0.011f)), k);
    r.swingKnob = next (r.sizeKnob, g, frac (k, 1.3f));
    r.modeLabel = next (r.swingKnob, frac (W, 0.013f), frac (W, 0.11f));
    r.modeButton = next (r.modeLabel, g, frac (W, 0.07f));

    const auto x8 = r.modeButton.getRight() + atLeast1 (frac (W, 0.008f));
    const auto a = frac (W, 0.2f);
    const auto p = frac (a, 0.31f);
    const auto gp = atLeast1 (frac (W, 0.009f));
    const auto hl = H - frac (H, 0.55f);
    const auto pairY = juce::jmin (hl, H - 1);

    for (int i = 0; i < 3; ++i)
    {
        const auto x = x8 + (int) ((float) (a - 3 * p) * 0.5f) + i * (p + gp);
        r.captions[(size_t) i] = { x, 0, nonNegative (p), nonNegative (hl - frac (hl, 0.18f)) };
        r.pairs[(size_t) i] = { x, pairY, nonNegative (p), nonNegative (H - 1 - hl) };
    }

    const auto xa = juce::jmin (x8 + a + atLeast1 (frac (W, 0.015f)), W - 1);
    const auto wa = nonNegative (W - 1 - xa);
    const auto aw = frac (wa, 0.43f);
    const auto ga = atLeast1 (frac (wa, 0.06f));
    const auto arrowH = H < 3 ? 0 : H - 2;
    r.left = { xa + (int) ((float) (wa - 2 * aw - ga) * 0.5f), 1, nonNegative (aw), arrowH };
    r.right = r.left.withX (r.left.getX() + aw + ga);
    return r;
}

std::array<Rect, 2> rndRstPair (int w, int h)
{
    const auto a = nonNegative (frac (w, 0.48f));
    const auto b = atLeast1 (frac (w, 0.05f));
    const auto m = (int) ((float) (w - b - 2 * a) * 0.5f);
    const auto cx = juce::jmin (m + a + b, w);
    return { Rect { m, 0, a, nonNegative (h) }, Rect { cx, 0, nonNegative (w - cx), nonNegative (h) } };
}

std::array<bool, numSteps> stepWindow (int start, int size)
{
    std::array<bool, numSteps> inside {};
    const auto first = juce::jlimit (0, numSteps - 1, start);
    const auto count = juce::jlimit (0, numSteps - 1, size) + 1;

    for (int j = 0; j < count; ++j)
        inside[(size_t) ((first + j) % numSteps)] = true;
    return inside;
}
} // namespace OrvStepLfoLayout
