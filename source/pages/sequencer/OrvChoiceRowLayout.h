#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Where the buttons of the choice rows go, as pure functions of the row's size.
namespace OrvChoiceRowLayout
{
// count cells of cellWidth by the full height with gap pixels between them, the group centred; all empty
// when the cells have no width.
std::vector<juce::Rectangle<int>> centredCells (int width, int height, int count, int cellWidth, int gap);

// Two buttons stacked inside the bounds less one pixel all round: the lower takes half the height.
std::vector<juce::Rectangle<int>> stackedPair (int width, int height);

std::vector<juce::Rectangle<int>> globalOctave (int width, int height);
std::vector<juce::Rectangle<int>> trigMode (int width, int height);
std::vector<juce::Rectangle<int>> chainerDirection (int width, int height);
std::vector<juce::Rectangle<int>> chainerSnapshots (int width, int height);
}
