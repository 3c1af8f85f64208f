/*
 * Turns the bounds of a slot panel, the modulation page and one tab into named rectangles using
 * the shared truncating arithmetic; nothing is stored.
 */
#include "pages/modulation/OrvModPageLayouts.h"

#include "pages/modulation/OrvModLayoutMath.h"

using OrvModLayoutMath::frac;
using OrvModLayoutMath::nonNegative;

namespace OrvModPageLayouts
{
SlotPanel slotPanel (juce::Rectangle<int> bounds)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // The tab depth is 9% of the height. The label runs from 92.5% of the width to the right edge,
    // and the knob is inset by a fifth of the tab depth.
    const auto d = frac (h, 0.09f);
    const auto labelX = frac (w, 0.925f);
    const auto knobInset = frac (d, 0.2f);

    return { d,
             { labelX, y, nonNegative (x + w - labelX), nonNegative (d - frac (d, 0.3f)) },
             { frac (w, 0.739f), knobInset + 1, frac (w, 0.135f), nonNegative (d - 2 * knobInset) },
             OrvModLayoutMath::inset (bounds, 2) };
}

ModPage modPage (juce::Rectangle<int> bounds)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const auto d = frac (h, 0.05f);
    // The matrix gets the right 31% and the tabs the rest. The hint starts at 13.1% of the width,
    // clamped to stay 1 px left of the tabs' right edge.
    const auto m = juce::jmin (w, frac (w, 0.31f));
    const juce::Rectangle<int> tabs { x, y, w - m, h };
    const auto hintLeft = juce::jmin (frac (w, 0.131f), tabs.getRight() - 1);

    return { d, tabs, { x + w - m, y, m, h }, { hintLeft, y, nonNegative (tabs.getRight() - 1 - hintLeft), d } };
}

std::array<juce::Rectangle<int>, 2> tabContent (juce::Rectangle<int> bounds)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const auto s = frac (w, 0.02f);
    const auto p = nonNegative (frac (h, 0.475f));
    const auto g = frac (p, 0.03f);
    // Two panels of 47.5% of the height, 3% of a panel apart, centred; for h 400: p 190, g 5,
    // upper at y + 7, lower at y + 202.
    const juce::Rectangle<int> upper { x + s, y + (int) ((float) (h - 2 * p - g) * 0.5f), nonNegative (w - 2 * s), p };
    return { upper, upper.withY (upper.getY() + p + g) };
}
}
