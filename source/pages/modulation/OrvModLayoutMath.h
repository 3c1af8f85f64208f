#pragma once

#include <juce_graphics/juce_graphics.h>

// The pages' layout arithmetic: a size times a fraction is formed in single precision and truncated
// toward zero, and a computed width or height never goes below 0.
namespace OrvModLayoutMath
{
inline int frac (int size, float fraction) noexcept { return (int) ((float) size * fraction); }

inline int nonNegative (int size) noexcept { return juce::jmax (0, size); }

// The rectangle reduced by the same inset on every side, its width and height clamped at 0.
inline juce::Rectangle<int> inset (juce::Rectangle<int> r, int by) noexcept
{
    return { r.getX() + by, r.getY() + by, nonNegative (r.getWidth() - 2 * by), nonNegative (r.getHeight() - 2 * by) };
}
}
