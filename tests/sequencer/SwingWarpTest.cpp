/*
 * Checks a swing phase warp and the lookup table it reads. setSwingDepth fixes a ratio.
 * updateSwingTable alone builds the warp table from that ratio. processBlock then maps each phase
 * in place through the table. The warped phase keeps its endpoints and never decreases.
 */
#include "orv_dsp/OrvLookupTable.h"
#include "orv_dsp/OrvSwinger.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

using orv::orvdsp::OrvLookupTable;
using orv::orvdsp::OrvSwinger;

namespace
{
// Runs the phases through the swinger in place.
std::vector<double> warp (OrvSwinger<double>& swinger, std::vector<double> phases)
{
    // One-channel block over the vector's own data; phases is taken by value, so the returned copy
    // holds the warped values.
    auto* channel = phases.data();
    juce::dsp::AudioBlock<double> block (&channel, 1, phases.size());
    swinger.processBlock (block, (int) phases.size());
    return phases;
}

// n evenly spaced phases from 0 to 1 inclusive; n must be above 1, and 8001 gives a spacing of
// 1/8000.
std::vector<double> ramp (int n)
{
    std::vector<double> phases;

    for (int i = 0; i < n; ++i)
        phases.push_back ((double) i / (n - 1));

    return phases;
}
}

TEST (SwingWarp, DepthGivesRatio)
{
    struct Case
    {
        double depth;
        double ratio;
    };

    // Depths below 0 or above 1 give the ratios of 0 and 1.
    for (auto c : { Case { 0.0, 0.3 }, Case { 0.5, 1.0 }, Case { 1.0, 1.8 }, Case { 0.2, 0.6 }, Case { -1.0, 0.3 },
                    Case { 3.0, 1.8 } })
    {
        OrvSwinger<double> swinger;
        swinger.setSwingDepth (c.depth);
        EXPECT_NEAR (swinger.getRatio(), c.ratio, 1e-12) << c.depth;
    }

    OrvSwinger<double> swinger;
    swinger.setSwingDepth (0.5);
    // Depth 0.5 must give exactly 1.0, not just a value near it.
    EXPECT_EQ (swinger.getRatio(), 1.0);
}

TEST (SwingWarp, TableIsBuiltOnlyByUpdate)
{
    OrvSwinger<double> swinger;
    // 512 values plus one guard entry, all zero until a table is built.
    EXPECT_EQ (swinger.getTable().size(), 513);
    EXPECT_EQ (swinger.getTable()[300], 0.0);

    swinger.setSwingDepth (0.5);
    swinger.updateSwingTable();

    // Depth 0.5 is the identity, with the first value repeated as the guard.
    for (int i = 0; i < 512; ++i)
        EXPECT_NEAR (swinger.getTable()[i], i / 511.0, 1e-12) << i;

    EXPECT_EQ (swinger.getTable()[512], 0.0);
    EXPECT_EQ (swinger.getTable().size(), 513);
}

TEST (SwingWarp, FirstStepOfEachPairLastsHalfTheRatio)
{
    struct Case
    {
        double depth;
        double firstShare;
    };

    // The first share is half the ratio: 0.3 / 2 = 0.15, 1.0 / 2 = 0.5, 1.8 / 2 = 0.9.
    for (auto c : { Case { 0.0, 0.15 }, Case { 0.5, 0.5 }, Case { 1.0, 0.9 } })
    {
        OrvSwinger<double> swinger;
        swinger.setSwingDepth (c.depth);
        swinger.updateSwingTable();

        const auto in = ramp (8001);
        const auto out = warp (swinger, in);

        // Pair k's first step ends, in the warped phase, at (2k + 1) / 16.
        for (int pair = 0; pair < 8; ++pair)
        {
            // A cycle holds 16 steps, so pair k's first step ends at its own boundary. For depth 1
            // and pair 0, warped phase 1/16 must be reached at input 0.9 / 8 = 0.1125.
            const auto target = (2 * pair + 1) / 16.0;
            size_t i = 0;

            // The first sample whose warped phase reaches the target.
            while (i < out.size() && out[i] < target)
                ++i;

            ASSERT_LT (i, out.size());
            EXPECT_NEAR (in[i], (pair + c.firstShare) / 8.0, 0.003) << "depth " << c.depth << ", pair " << pair;
        }

        for (size_t i = 1; i < out.size(); ++i)
            ASSERT_GE (out[i], out[i - 1]) << "depth " << c.depth << " at " << i;

        EXPECT_EQ (out.front(), 0.0);
        EXPECT_NEAR (out.back(), 1.0, 1e-12);
    }
}

TEST (SwingWarp, InputIsClampedToOneCycle)
{
    OrvSwinger<double> swinger;
    swinger.setSwingDepth (0.8);
    swinger.updateSwingTable();

    // Inputs below 0 and above 1 map to the ends of the cycle.
    const auto out = warp (swinger, { -0.5, 0.0, 1.0, 1.7 });
    EXPECT_EQ (out[0], 0.0);
    EXPECT_EQ (out[1], 0.0);
    EXPECT_NEAR (out[2], 1.0, 1e-12);
    EXPECT_NEAR (out[3], 1.0, 1e-12);
}

TEST (SwingWarp, RebuildingAndWarpingAllocateNothing)
{
    OrvSwinger<double> swinger;
    // The buffer and block are made before the counter starts, so their allocations are not
    // counted.
    std::vector<double> phases (256, 0.3);
    auto* channel = phases.data();
    juce::dsp::AudioBlock<double> block (&channel, 1, phases.size());

    ScopedAllocationCounter counter;

    for (double depth : { 0.1, 0.5, 0.9, 0.0, 1.0 })
    {
        swinger.setSwingDepth (depth);
        swinger.updateSwingTable();
        swinger.processBlock (block, 256);
    }

    EXPECT_EQ (counter.getCount(), 0);
}

TEST (SwingWarp, LookupTableReadsWithAndWithoutInterpolation)
{
    const double values[] { 0.0, 10.0, 20.0, 40.0 };

    // The second argument chooses linear interpolation or a plain index.
    OrvLookupTable<double> smooth (4, true);
    OrvLookupTable<double> stepped (4, false);
    smooth.setTableFromArray (values, 4);
    stepped.setTableFromArray (values, 4);

    EXPECT_EQ (smooth.size(), 5);
    EXPECT_EQ (smooth[4], 0.0);

    // lookup scales 0..1 over indices 0..3, so 0.5 is index 1.5. Smooth reads 15 there and stepped
    // reads 10; 5/6 is index 2.5, which reads 30.
    EXPECT_DOUBLE_EQ (smooth.lookup (0.5), 15.0);
    EXPECT_DOUBLE_EQ (smooth.lookup (5.0 / 6.0), 30.0);
    EXPECT_DOUBLE_EQ (smooth.lookup (1.0), 40.0);
    EXPECT_DOUBLE_EQ (stepped.lookup (0.5), 10.0);
    EXPECT_DOUBLE_EQ (stepped.lookup (1.0), 40.0);
}
