#include "pages/sequencer/SeqPageLayout.h"

namespace SeqPageLayout
{
namespace
{
int nz (int value) noexcept { return juce::jmax (0, value); }

int part (int size, float fraction) noexcept { return (int) ((float) size * fraction); }
} // namespace

Page page (int width, int height, bool wideMode) noexcept
{
    Page l;
    const auto columnWidth = juce::jmin (width, part (width, wideMode ? 0.15f : 0.23f));
    l.column = { 0, 0, nz (columnWidth), nz (height) };

    auto x = columnWidth, rw = nz (width - columnWidth), rh = nz (height);
    const auto t = part (height, 0.018f);
    l.scrollBarThickness = t < 3 ? 2 : t;

    rw = nz (rw - juce::jmax (1, part (rw, wideMode ? 0.0025f : 0.0075f)));

    if (rw > 0)
    {
        ++x;
        --rw;
    }

    l.stripsShown = ! wideMode;

    if (l.stripsShown)
    {
        const auto s = juce::jmin (rh, part (rh, 0.021f));
        rh -= s;
        const auto p = juce::jmin (rw, part (rw, 0.1f));
        const auto q = juce::jmin (rw - p, p);
        l.leftStrip = { x, rh, p, s };
        l.rightStrip = { x + rw - q, rh, q, s };
    }

    l.viewport = { x, 0, rw, rh };
    l.blockPanel = { 0, 0, nz (part (rw, wideMode ? 1.0f : 2.0f)), nz (rh - l.scrollBarThickness - 2) };
    return l;
}

std::array<Rect, 8> blocks (int width, int height) noexcept
{
    const auto bw = nz (part (width, 0.125f));
    std::array<Rect, 8> rects;

    for (int i = 0; i < 8; ++i)
        rects[(size_t) i] = { 1 + i * (bw + 1), 0, bw, nz (height) };

    return rects;
}

std::array<Rect, 2> pageButtons (int width, int height) noexcept
{
    const auto d = width < 3 ? 0 : width - 2;
    const auto h = height < 3 ? 0 : height - 2;
    const auto first = part (d, 0.49f);
    const auto second = juce::jmin (d - first, first);
    return { Rect { 1, 1, first, h }, Rect { 1 + d - second, 1, second, h } };
}

ColumnSplit columnSplit (int width, int height) noexcept
{
    const auto c = juce::jmin (height, part (height, 0.43f));
    const auto upperH = nz (height - c);
    return { { 0, 0, nz (width), nz (upperH - part (upperH, 0.01f)) },
             { 0, upperH + 1, nz (width), nz (c - 1) },
             upperH,
             juce::jmax (1.0f, 0.04f * (float) width) };
}
} // namespace SeqPageLayout
