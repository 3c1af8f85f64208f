/*
 * Checks how the envelope shape turns a drawn point list into a table: a ramp traced value by
 * value, flat drawings, a loop that returns to its starting level, point bounds and sorting, and a
 * randomised comparison against a slow reference. The reference defined here builds the same path
 * from linesFromPoints and buildPath and closes it. For each table entry it drops a vertical probe
 * and keeps the first flattened segment the probe crosses. sampleFromPoints must match that result
 * bit for bit.
 */
#include "pages/modulation/OrvGRX_EnvShape.h"

#include <gtest/gtest.h>

namespace
{
using Shape = std::vector<float>;

// The sampling as first described: each line walks the whole flattened curve and takes the first
// segment it meets.
Shape sampleByWalkingThePath (const OrvGRX_PointList& points, int w, int h)
{
    juce::Path path;
    OrvGRX_EnvShape::buildPath (OrvGRX_EnvShape::linesFromPoints (points, w, h), w, h, path);
    // Closing the sub-path adds the segment from the last point back to the first, so a probe past
    // the last point can still meet the curve.
    path.closeSubPath();

    Shape table (OrvGRX_EnvShape::tableSize);
    // With 1024 entries the step is w / 1029, and sampling starts two steps in, so neither edge of
    // the field is probed exactly.
    const auto step = (float) w / (float) (OrvGRX_EnvShape::tableSize + 5);
    auto x = 2.0f * step;

    for (auto& value : table)
    {
        const juce::Line<float> probe (x, 0.0f, x, (float) h);
        // Stays 0 when the probe meets no segment, which reads as the full level 1 below.
        auto y = 0.0f;
        // A fresh iterator for each probe restarts the walk at the path's beginning, so the first
        // segment in path order wins, not the nearest or highest one.
        juce::PathFlatteningIterator it (path, {}, juce::Path::defaultToleranceForTesting);

        while (it.next())
        {
            juce::Point<float> hit;

            if (juce::Line<float> (it.x1, it.y1, it.x2, it.y2).intersects (probe, hit))
            {
                y = hit.y;
                break;
            }
        }

        // Turns screen y into a level with the top edge at 1: with h = 300, a hit at y = 75 gives
        // 1 - 0.25 = 0.75.
        value = juce::jmin (1.0f - y * (1.0f / (float) h), 1.0f);

        // Hits below the bottom edge, and NaN or infinite results, all become 0.
        if (value < 0.0f || ! std::isfinite (value))
            value = 0.0f;

        x += step;
    }

    return table;
}

OrvGRX_EnvPoint point (float x, float y, bool breakFlag = true) { return { x, y, breakFlag }; }
}

TEST (GrxEnvShape, TwoBreakPointsGiveTheRampSampledFromTwoStepsIn)
{
    const int w = 700, h = 300;
    // A break point at the bottom left and one at the top right make a straight ramp whose level
    // at pixel x is x / w.
    const auto table = OrvGRX_EnvShape::sampleFromPoints ({ point (0.0f, 1.0f), point (1.0f, 0.0f) }, w, h);

    ASSERT_EQ (table.size(), 1024u);
    // Step w/1029 from 2 steps in, accumulated in single precision: not an i/1023 grid.
    const auto step = (float) w / 1029.0f;
    auto x = 2.0f * step;

    for (int i = 0; i < 1024; ++i, x += step)
        ASSERT_NEAR (table[(size_t) i], x / (float) w, 2.0e-4f) << i;

    // The first entry samples at 2 steps, giving 2/1029. The last samples at 1025 steps, giving
    // 1025/1029, which stays visibly short of 1.
    EXPECT_NEAR (table.front(), 2.0f / 1029.0f, 1.0e-5f);
    EXPECT_NEAR (table.back(), 1025.0f / 1029.0f, 1.0e-4f);
    EXPECT_GT (std::abs (table.back() - 1.0f), 1.0e-3f);
}

TEST (GrxEnvShape, FlatDrawingsGiveFlatTables)
{
    struct Case
    {
        OrvGRX_PointList points;
        float expected;
    };

    const Case cases[] = {
        { { point (0.0f, 1.0f) }, 0.0f }, // cleared: along the bottom edge
        { { point (0.0f, 0.0f) }, 1.0f }, // top of the left edge: starts and ends there
        { { point (0.5f, 1.0f), point (0.7f, 1.0f) }, 0.0f },
    };

    for (const auto& c : cases)
        for (const auto v : OrvGRX_EnvShape::sampleFromPoints (c.points, 500, 200))
            ASSERT_NEAR (v, c.expected, 1.0e-6f);
}

TEST (GrxEnvShape, LoopStartsAndEndsAtOneLevel)
{
    // The first point sits off the left edge: the curve starts and ends at the bottom.
    const auto table = OrvGRX_EnvShape::sampleFromPoints ({ point (0.3f, 0.0f), point (0.6f, 0.2f) }, 600, 200);
    EXPECT_NEAR (table.front(), 0.0f, 0.02f);
    EXPECT_NEAR (table.back(), 0.0f, 0.02f);
    // Index 306 samples at 308/1029 ≈ 0.299 of the width, just left of the first point, which sits
    // on the top edge.
    EXPECT_NEAR (table[(size_t) (0.3 * 1029) - 2], 1.0f, 0.01f);
}

TEST (GrxEnvShape, FastSamplingAgreesWithWalkingThePath)
{
    juce::Random random (1234);

    for (int round = 0; round < 60; ++round)
    {
        OrvGRX_PointList points;
        const auto count = 1 + random.nextInt (22);

        for (int i = 0; i < count; ++i)
            points.push_back (point (random.nextFloat(), random.nextFloat(), random.nextBool()));

        // Equal x positions and the edges too.
        if (round % 5 == 0)
            points.push_back (point (points.front().xfactor, random.nextFloat(), false));
        if (round % 7 == 0)
            points.push_back (point (1.0f, random.nextFloat()));

        const auto w = 100 + random.nextInt (1500), h = 50 + random.nextInt (500);
        const auto expected = sampleByWalkingThePath (points, w, h);
        const auto actual = OrvGRX_EnvShape::sampleFromPoints (points, w, h);

        // ASSERT_EQ compares floats exactly, so the fast sampling must reproduce the reference's
        // arithmetic rather than approximate it.
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ (actual[i], expected[i]) << "round " << round << " index " << i;
    }
}

TEST (GrxEnvShape, PointsSitOnTruncatedFractionsAndSortByCentre)
{
    const auto bounds = OrvGRX_EnvShape::pointBounds (point (0.333f, 0.5f), 301, 201);
    // size int(0.09 * 201) = 18, centre (int(301 * 0.333), int(201 * 0.5)) = (100, 100).
    EXPECT_EQ (bounds, juce::Rectangle<int> (91, 91, 18, 18));

    const auto lines = OrvGRX_EnvShape::linesFromPoints ({ point (0.8f, 0.1f), point (0.2f, 0.3f, false) }, 100, 100);
    ASSERT_EQ (lines.size(), 2u);
    // Lines come back ordered by centre x, so the point listed second comes first.
    EXPECT_EQ (lines[0].centreX, 20);
    EXPECT_FALSE (lines[0].breakFlag);
    EXPECT_EQ (lines[1].centreX, 80);
}
