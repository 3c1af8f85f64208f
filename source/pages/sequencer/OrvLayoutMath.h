#pragma once

// The page layouts take a fraction of a size in single precision and truncate toward zero, as the panels
// have always been drawn: double arithmetic moves a pixel in several of them (0.163 × 479, 0.84 × 500).
namespace OrvLayoutMath
{
constexpr int portion (int size, float fraction) noexcept { return (int) ((float) size * fraction); }

constexpr int atLeastZero (int value) noexcept { return value < 0 ? 0 : value; }
}
