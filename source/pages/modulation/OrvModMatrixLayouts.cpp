/*
 * Computes the rectangles of one modulation-matrix row, the stack of eight rows, the row panel
 * inside its strip and the strip's scroll bar thickness, all from given bounds and with no stored
 * state.
 */
#include "pages/modulation/OrvModMatrixLayouts.h"

#include "pages/modulation/OrvModLayoutMath.h"

using OrvModLayoutMath::frac;
using OrvModLayoutMath::nonNegative;

namespace OrvModMatrixLayouts
{
Row row (juce::Rectangle<int> bounds)
{
    const auto x = bounds.getX(), y = bounds.getY(), W = bounds.getWidth(), H = bounds.getHeight();
    const auto mx = frac (W, 0.03f), my = frac (H, 0.06f);
    const auto x0 = x + mx, y0 = y + my, w0 = nonNegative (W - 2 * mx), h0 = nonNegative (H - 2 * my);
    // a is the lower part (separator and min/range knobs) at 41.5% of the inner height; t is the
    // upper part.
    const auto a = juce::jmin (h0, frac (h0, 0.415f));
    const auto t = h0 - a;
    // The source column takes 39%, the target column the same capped at what remains, and the
    // depth knob gets the middle; for w0 200: 78, 78 and 44.
    const auto cl = juce::jmin (w0, frac (w0, 0.39f));
    const auto cr = juce::jmin (w0 - cl, cl);
    const auto middle = w0 - cl - cr;
    // d is the caption height, 35.5% of the upper part.
    const auto d = juce::jmin (t, frac (t, 0.355f));

    Row r;
    r.sourceCaption = { x0, y0, cl, d };
    r.targetCaption = { x0 + w0 - cr, y0, cr, d };

    // Moves a list's top down by a third of the caption height, capped at the list's height, and
    // takes 1 px off its bottom.
    const auto trimList = [d] (juce::Rectangle<int> list)
    {
        const auto top = juce::jmin (frac (d, 0.33f), list.getHeight());
        return juce::Rectangle<int> { list.getX(), list.getY() + top, list.getWidth(),
                                      nonNegative (list.getHeight() - top - 1) };
    };

    r.sourceList = trimList ({ x0, y0 + d, cl, t - d });
    r.targetList = trimList ({ x0 + w0 - cr, y0 + d, cr, t - d });

    const auto f = frac (middle, 0.23f);
    const auto knobWidth = nonNegative (middle - 2 * f);
    // A square knob, the middle less 23% on each side; its top is measured from the outer bounds,
    // not the inset ones.
    r.depthKnob = { x0 + cl + f, y + frac (H, 0.1f), knobWidth, knobWidth };

    const auto g = juce::jmin (a, frac (a, 0.1f));
    r.separator = { x0, r.sourceList.getBottom() + juce::jmax (1, frac (r.sourceList.getHeight(), 0.35f)), w0, g };
    r.dashLength = juce::jmax (1.0f, 0.03f * (float) w0);

    const auto bottom = y + frac (H, 0.92f);
    // Clamping the top to the bottom keeps both knob heights at zero or above.
    const auto top = juce::jmin (r.separator.getBottom() + juce::jmax (1, frac (a - g, 0.23f)), bottom);
    const auto kw = nonNegative (frac (w0, 0.3333f));
    const auto gap = frac (w0, 0.2f);
    // Two knobs of a third of the width with a 20% gap, centred; for w0 300: kw 99, gap 60, minX
    // at x0 + 21.
    const auto minX = x0 + (int) ((float) (w0 - gap - 2 * kw) * 0.5f);
    r.minKnob = { minX, top, kw, bottom - top };
    r.rangeKnob = { minX + kw + gap, top, kw, bottom - top };
    return r;
}

std::array<juce::Rectangle<int>, 8> rowPanel (juce::Rectangle<int> bounds)
{
    const auto x = bounds.getX(), y = bounds.getY(), W = bounds.getWidth(), H = bounds.getHeight();
    // The padding is rounded, not truncated, and never less than 2 px.
    const auto px = juce::jmax (2, juce::roundToInt (0.004f * (float) W));
    const auto py = juce::jmax (2, juce::roundToInt (0.015f * (float) H));
    const auto wi = nonNegative (W - 2 * px), hi = nonNegative (H - 2 * py);
    const auto s = juce::jmax (1, frac (W, 0.026f));
    const auto hr = nonNegative (frac (hi, 0.097f));
    const auto gr = frac (H, 0.03f);
    // Eight rows and seven gaps are centred; if they exceed hi the offset goes negative and the
    // stack spills past both edges.
    auto top = y + py + (int) ((float) (hi - 7 * gr - 8 * hr) * 0.5f);

    std::array<juce::Rectangle<int>, 8> rows;

    for (auto& r : rows)
    {
        // Each row is indented by s on the left only.
        r = { x + px + s, top, nonNegative (wi - s), hr };
        top += hr + gr;
    }

    return rows;
}

juce::Rectangle<int> rowPanelInStrip (juce::Rectangle<int> bounds)
{
    const auto inset = frac (bounds.getWidth(), 0.03f);
    // Height is 1.4 times the strip height less the strip's y; for a strip at y 0 and height 500
    // that is 700.
    return { bounds.getX() + inset, bounds.getY(), nonNegative (bounds.getWidth() - 2 * inset),
             nonNegative (frac (bounds.getHeight(), 1.4f) - bounds.getY()) };
}

int scrollBarThickness (int stripWidth)
{
    const auto thickness = frac (stripWidth, 0.025f);
    // Results below 3 become 2, so a strip of width 100 gives 2 and one of 120 gives 3.
    return thickness < 3 ? 2 : thickness;
}
}
