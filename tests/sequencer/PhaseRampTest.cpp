#include "sequencer/PhaseRamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
struct RampCase
{
    const char* name;
    double start;
    double increment;
    int samples;
};

// Starts and increments where the runs' arithmetic is most likely to part from the sum: a clock at
// its usual rates, sums crossing whole numbers and binades, sums too small or too large for a
// binade scale, increments below the spacing, and a tie in rounding.
const RampCase rampCases[] {
    { "chainer clock at 120 BPM", 0.0, 1.0 / (48000.0 * 128.0), 5000 },
    { "block clock near a wrap", 0.999, 1.0 / 3000.0, 4000 },
    { "through binades to a wrap", 0.2, 1.0 / 1500.0, 2000 },
    { "slow clock at 192 kHz", 0.25, 1.0 / (192000.0 * 512.0), 3000 },
    { "fast increment", 0.1, 0.37, 200 },
    { "sum landing on whole numbers", 2.5, 0.125, 200 },
    { "start far below the increment", 1.0e-12, 1.0e-5, 2000 },
    { "start near the smallest normal", 4.0 * DBL_MIN, DBL_MIN, 200 },
    { "start among the smallest normals", DBL_MIN * 1.5, 1.0e-300, 200 },
    { "sum near 2^52", 4503599627370000.0, 0.75, 400 },
    { "increment below half the spacing", 0.5, 1.0e-17, 300 },
    { "rounding tie", 1.0, std::ldexp (1.0, -53), 300 },
    { "no increment", 0.3, 0.0, 100 },
};
} // namespace

// The runs hand out exactly the phases that adding the increment sample by sample gives.
TEST (PhaseRamp, RunsMatchTheSampleBySampleSum)
{
    for (const auto& c : rampCases)
    {
        PhaseRamp ramp (c.start, c.increment);
        auto sum = c.start;
        auto sample = 0;

        while (sample < c.samples)
        {
            const auto run = ramp.take (c.samples - sample);
            ASSERT_GE (run.count, 1) << c.name;

            for (int j = 0; j < run.count; ++j, ++sample)
            {
                sum += c.increment;
                ASSERT_EQ (run.phaseAt (j), sum - std::trunc (sum)) << c.name << ", sample " << sample;
            }
        }

        EXPECT_EQ (sample, c.samples) << c.name;
    }
}

// A clock sums afresh from the phase it handed out at every cell start. Runs that go on through cell
// starts while the sums have no whole part, and stop at the next cell start once they have one, give
// exactly the phases of that cell-by-cell sum, across binades and wraps.
TEST (PhaseRamp, RunsThroughCellsMatchTheCellByCellSum)
{
    for (const auto cell : { 256, 7 })
    {
        for (const auto& c : rampCases)
        {
            PhaseRamp ramp (c.start, c.increment);
            auto sum = c.start;
            auto phase = c.start;
            auto sample = 0;

            while (sample < c.samples)
            {
                if (sample > 0 && sample % cell == 0)
                    ramp = PhaseRamp (phase, c.increment);

                auto count = c.samples - sample;

                if (ramp.sumsCarryWholePart())
                    count = std::min (count, cell - sample % cell);

                const auto run = ramp.take (count);

                for (int j = 0; j < run.count; ++j, ++sample)
                {
                    if (sample > 0 && sample % cell == 0)
                        sum = phase;

                    sum += c.increment;
                    phase = sum - std::trunc (sum);
                    ASSERT_EQ (run.phaseAt (j), phase) << c.name << ", cell " << cell << ", sample " << sample;
                }
            }
        }
    }
}
