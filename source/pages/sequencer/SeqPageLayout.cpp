/*
 * Pure geometry for the sequencer page, computed from a width and height alone. The settings
 * column sits at the left, with the viewport to its right and optional page-button strips under
 * it. Inside the viewport, a block panel twice the viewport's width (once in wide mode) holds the
 * eight blocks.
 */
#include "pages/sequencer/SeqPageLayout.h"

#include "pages/sequencer/OrvLayoutMath.h"

namespace SeqPageLayout
{
namespace
{
using OrvLayoutMath::atLeastZero;
using OrvLayoutMath::portion;
} // namespace

Page page (int width, int height, bool wideMode) noexcept
{
    Page l;
    const auto columnWidth = juce::jmin (width, portion (width, wideMode ? 0.15f : 0.23f));
    l.column = { 0, 0, atLeastZero (columnWidth), atLeastZero (height) };

    // Example, 1010 by 610, not wide: the column is 232 and t = 10. rw = 778 - 5 = 773, then x =
    // 233 and rw = 772. The strips are 12 high at y 598 and 77 wide each. The viewport is 772 by
    // 598 and the block panel 1544 by 586.
    auto x = columnWidth, rw = atLeastZero (width - columnWidth), rh = atLeastZero (height);
    const auto t = portion (height, 0.018f);
    l.scrollBarThickness = t < 3 ? 2 : t;

    rw = atLeastZero (rw - juce::jmax (1, portion (rw, wideMode ? 0.0025f : 0.0075f)));

    if (rw > 0)
    {
        ++x;
        --rw;
    }

    l.stripsShown = ! wideMode;

    if (l.stripsShown)
    {
        const auto s = juce::jmin (rh, portion (rh, 0.021f));
        rh -= s;
        const auto p = juce::jmin (rw, portion (rw, 0.1f));
        const auto q = juce::jmin (rw - p, p);
        l.leftStrip = { x, rh, p, s };
        l.rightStrip = { x + rw - q, rh, q, s };
    }

    l.viewport = { x, 0, rw, rh };
    l.blockPanel = { 0, 0, atLeastZero (portion (rw, wideMode ? 1.0f : 2.0f)), atLeastZero (rh - l.scrollBarThickness - 2) };
    return l;
}

std::array<Rect, 8> blocks (int width, int height) noexcept
{
    // Width 1544 gives blocks 193 wide, starting at x 1, 195, 389 and so on up to 1359.
    const auto bw = atLeastZero (portion (width, 0.125f));
    std::array<Rect, 8> rects;

    for (int i = 0; i < 8; ++i)
        rects[(size_t) i] = { 1 + i * (bw + 1), 0, bw, atLeastZero (height) };

    return rects;
}

std::array<Rect, 2> pageButtons (int width, int height) noexcept
{
    // The pair is inset one pixel on every side. Width 112 gives d = 110 and both buttons 53 wide,
    // at x 1 and 58.
    const auto d = width < 3 ? 0 : width - 2;
    const auto h = height < 3 ? 0 : height - 2;
    const auto first = portion (d, 0.49f);
    const auto second = juce::jmin (d - first, first);
    return { Rect { 1, 1, first, h }, Rect { 1 + d - second, 1, second, h } };
}

ColumnSplit columnSplit (int width, int height) noexcept
{
    // Height 1010 gives the chainer 434, so the separator sits at 576, the settings end at 571 and
    // the chainer runs from 577 for 433.
    const auto c = juce::jmin (height, portion (height, 0.43f));
    const auto upperH = atLeastZero (height - c);
    return { { 0, 0, atLeastZero (width), atLeastZero (upperH - portion (upperH, 0.01f)) },
             { 0, upperH + 1, atLeastZero (width), atLeastZero (c - 1) },
             upperH,
             juce::jmax (1.0f, 0.04f * (float) width) };
}
} // namespace SeqPageLayout
