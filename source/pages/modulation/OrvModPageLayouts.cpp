#include "pages/modulation/OrvModPageLayouts.h"

#include "pages/OrvLayoutMath.h"

using OrvLayoutMath::portion;
using OrvLayoutMath::atLeastZero;

namespace OrvModPageLayouts
{
SlotPanel slotPanel (juce::Rectangle<int> bounds)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const auto d = portion (h, 0.09f);
    const auto labelX = portion (w, 0.925f);
    const auto knobInset = portion (d, 0.2f);

    return { d,
             { labelX, y, atLeastZero (x + w - labelX), atLeastZero (d - portion (d, 0.3f)) },
             { portion (w, 0.739f), knobInset + 1, portion (w, 0.135f), atLeastZero (d - 2 * knobInset) },
             OrvLayoutMath::inset (bounds, 2) };
}

ModPage modPage (juce::Rectangle<int> bounds)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const auto d = portion (h, 0.05f);
    const auto m = juce::jmin (w, portion (w, 0.31f));
    const juce::Rectangle<int> tabs { x, y, w - m, h };
    const auto hintLeft = juce::jmin (portion (w, 0.131f), tabs.getRight() - 1);

    return { d, tabs, { x + w - m, y, m, h }, { hintLeft, y, atLeastZero (tabs.getRight() - 1 - hintLeft), d } };
}

std::array<juce::Rectangle<int>, 2> tabContent (juce::Rectangle<int> bounds)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const auto s = portion (w, 0.02f);
    const auto p = atLeastZero (portion (h, 0.475f));
    const auto g = portion (p, 0.03f);
    const juce::Rectangle<int> upper { x + s, y + (int) ((float) (h - 2 * p - g) * 0.5f), atLeastZero (w - 2 * s), p };
    return { upper, upper.withY (upper.getY() + p + g) };
}
}
