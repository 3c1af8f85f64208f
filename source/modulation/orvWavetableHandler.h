#pragma once

#include "orv_dsp/TableInterpolation.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <functional>

// The periodic shapes the modulator kinds play, by number, each a function of the phase 0..1 giving
// 0..1. One handler exists per process, shared by the engines; it holds no state. The kinds sample
// the shapes they offer into 128-point tables when they are built and read only the tables while
// rendering.
class orvWavetableHandler
{
public:
    using WaveFunction = std::function<float (float)>;

    static constexpr size_t tablePoints = 128;

    // The points and a guard copy of the last, read with the arithmetic of JUCE's
    // LookupTableTransform over 0..1, in one flat array that a block read reaches without
    // going through the transform's members.
    struct WaveTable
    {
        std::array<float, tablePoints + 1> points {};
    };

    // The shape numbers that each kind's wave index selects; the LFO's and the probability LFO's
    // last index (random hold) and sample and hold's (noise) are made by the kinds, not by a table.
    static constexpr std::array<int, 7> lfoWaveNumbers { 1, 3, 6, 7, 8, 13, 15 };
    static constexpr std::array<int, 7> sahWaveNumbers { 1, 3, 7, 10, 8, 11, 13 };
    static constexpr std::array<int, 13> stepLfoWaveNumbers { 1, 2, 3, 4, 7, 10, 8, 11, 13, 14, 15, 16, 17 };

    // Shapes 1..17; numbers without a shape (5, 9, 12 and any outside 1..17) give the constant 0.
    WaveFunction getWavetableFunc (int number) const;

    // Samples shape number over 0..1 at 128 points (entry i at i / 127, a guard entry after the last).
    void fillTable (WaveTable& table, int number) const;

    // One interpolated read at the phase; a phase outside 0..1, or one that is not a number, is
    // limited first, so a read never leaves the table.
    static float read (const WaveTable& table, float phase) noexcept
    {
        return readLimited (table.points.data(), limitPhase (phase));
    }

    static float limitPhase (float phase) noexcept { return phase >= 0.0f ? (phase <= 1.0f ? phase : 1.0f) : 0.0f; }

    // The same for a phase already in 0..1.
    static float readLimited (const float* points, float phase) noexcept
    {
        return orv::orvdsp::TableInterpolation::read (points, (float) (tablePoints - 1), phase);
    }

    // The same reads for a block of phases; out may be phases itself. A slow wave stays many samples between two table points,
    // where it is a straight line: each such run is read once at its ends and drawn as a line.
    // rising says that no phase lies below the one before it (as the phasor that wrote them reports):
    // each run's end is then found from the phases' mean step instead of by a scan.
    static void readBlock (const WaveTable& table, const float* phases, float* out, int numSamples,
                           bool rising = false) noexcept;
};
