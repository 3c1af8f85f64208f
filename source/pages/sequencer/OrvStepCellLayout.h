#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The cells of a block editor's step rows (on/off, slur, locks, step numbers): lastStep + 1 cells of the
// step-cell width, centred as a group, with a gap that is a fraction of the cell width (at least a pixel).
namespace OrvStepCellLayout
{
// Cells the full height of the row, as the on/off and slur rows have them.
std::vector<juce::Rectangle<int>> fullHeight (int width, int height, int lastStep, float gapFraction);

// Cells inside a one-pixel border, as the lock row and the step numbers have them.
std::vector<juce::Rectangle<int>> insideBorder (int width, int height, int lastStep, float gapFraction);
}
