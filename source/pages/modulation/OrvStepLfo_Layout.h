#pragma once

#include "pages/OrvLayoutMath.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the step-LFO page puts its rows and their controls, as functions of sizes alone. A size times a
// fraction is worked in single precision and truncated; widths and heights never go below 0.
namespace OrvStepLfoLayout
{
constexpr int numSteps = 16;
constexpr int numWaves = 13;
constexpr int numChoices = numWaves + 1;

using Rect = juce::Rectangle<int>;
using StepRects = std::array<Rect, numSteps>;

struct Page
{
    Rect waveSelector, stepRow, lockRow, onOffRow, rateRow, controlRow;
};

Page page (int width, int height);

struct StepRow
{
    StepRects sliders;
    Rect popup;
};

StepRow stepRow (int width, int height);

// The step row's columns at another row's height: the same x and width, from y 0.
StepRects cellsFromColumns (const StepRects& columns, int height);

std::array<Rect, numChoices> waveSelector (int width, int height);
std::array<Rect, numWaves> waveCallOut (int width, int height);

struct ControlRow
{
    Rect presetButton, speedLabel, speedMenu, startKnob, sizeKnob, swingKnob, modeLabel, modeButton;
    std::array<Rect, 3> captions, pairs;
    Rect left, right;
};

ControlRow controlRow (int width, int height);

// The randomise and clear buttons of one pair.
std::array<Rect, 2> rndRstPair (int width, int height);

// The steps of the window of size + 1 steps from start, wrapping past the last step; start and size are
// clamped to 0..15 first.
std::array<bool, numSteps> stepWindow (int start, int size);
} // namespace OrvStepLfoLayout
