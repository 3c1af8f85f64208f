#pragma once

#include <juce_graphics/juce_graphics.h>

// The page layouts take a fraction of a size in single precision and truncate toward zero, as the panels
// have always been drawn: double arithmetic moves a pixel in several of them (0.163 × 479, 0.84 × 500).
// A computed width or height never goes below 0.
namespace OrvLayoutMath
{
constexpr int portion (int size, float fraction) noexcept { return (int) ((float) size * fraction); }

constexpr int atLeastZero (int value) noexcept { return value < 0 ? 0 : value; }

// The rectangle reduced by the same inset on every side, its width and height clamped at 0.
inline juce::Rectangle<int> inset (juce::Rectangle<int> r, int by) noexcept
{
    return { r.getX() + by, r.getY() + by, atLeastZero (r.getWidth() - 2 * by), atLeastZero (r.getHeight() - 2 * by) };
}
}
