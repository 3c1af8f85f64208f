#pragma once

#include "pages/modulation/OrvGRX_EnvPoint.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The drawn envelope as geometry: where the points sit in a field of w by h pixels, the curve through
// them and the table sampled from it. Pure functions, so the field, its undo steps and the benchmarks
// share one shape.
namespace OrvGRX_EnvShape
{
constexpr int tableSize = 1024;

// Per point in drawing order: its kind, the left edge of its square and its centre.
struct LineEntry
{
    bool breakFlag = true;
    int left = 0;
    int centreX = 0;
    int centreY = 0;
};

int pointSize (int h);

// The point's square in the field, centred on the truncated fraction of the field's size.
juce::Rectangle<int> pointBounds (const OrvGRX_EnvPoint& point, int w, int h);

// The entries of squares given in list order, sorted left to right by centre (ties keep their order).
std::vector<LineEntry> linesFromBounds (const std::vector<std::pair<bool, juce::Rectangle<int>>>& squares);
std::vector<LineEntry> linesFromPoints (const OrvGRX_PointList& points, int w, int h);

// The curve from below the left edge through the points to below the right edge, starting and ending
// at one level so that the looped envelope has no jump. Needs at least one entry.
void buildPath (const std::vector<LineEntry>& lines, int w, int h, juce::Path& path);

// Samples the closed curve at tableSize places from 2/1029 of the width in steps of 1/1029: each value
// is 1 minus the curve's height there as a fraction of h, kept to 0..1.
void sample (const juce::Path& closedPath, int w, int h, float* table);

std::vector<float> sampleFromPoints (const OrvGRX_PointList& points, int w, int h);
}
