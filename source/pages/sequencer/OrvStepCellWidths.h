#pragma once

#include <array>

// The width of one active step cell as a fraction of a block row's inner width, by the index of the last
// active step: one step takes 0.95 of the row, eight 0.114 each. Every row of a block editor uses it.
namespace OrvStepCellWidths
{
constexpr std::array<float, 8> fractions { 0.95f, 0.48f, 0.317f, 0.234f, 0.189f, 0.154f, 0.13f, 0.114f };

constexpr int maxLastStep = (int) fractions.size() - 1;

// Counts outside 0..7 (a count of -1 from a damaged state among them) read the nearest entry.
constexpr float forLastStep (int lastStep) noexcept
{
    return fractions[(size_t) (lastStep < 0 ? 0 : (lastStep > maxLastStep ? maxLastStep : lastStep))];
}
}
