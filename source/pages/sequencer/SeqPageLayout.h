#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The sequencer page's geometry: the settings column, the block viewport with its page-button strips, the
// block panel inside it and the blocks in it. Single-precision fractions, truncated; sizes never below 0.
namespace SeqPageLayout
{
using Rect = juce::Rectangle<int>;

struct Page
{
    Rect column, viewport, blockPanel, leftStrip, rightStrip;
    int scrollBarThickness;
    bool stripsShown;
};

Page page (int width, int height, bool wideMode) noexcept;

// Eight blocks side by side, each with a one-pixel gap on its left.
std::array<Rect, 8> blocks (int width, int height) noexcept;

// The "0" and "1" buttons of a page-button strip.
std::array<Rect, 2> pageButtons (int width, int height) noexcept;

// The settings column over the chainer, and where the dashed line between them runs.
struct ColumnSplit
{
    Rect settings, chainer;
    int separatorY;
    float dashLength;
};

ColumnSplit columnSplit (int width, int height) noexcept;
} // namespace SeqPageLayout
