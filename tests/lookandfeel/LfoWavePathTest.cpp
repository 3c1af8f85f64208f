/*
 * Checks the icon paths of `LfoWavePath`: the LFO set, the step-LFO set and the level-dependent
 * shapes from `getPathForWaveSlider`. `pathPoints` flattens a path into its points so that shapes
 * compare exactly, and `expectBounds` compares bounding edges within a small tolerance. Most icons
 * lie in a 100-wide space between y 20 and the baseline 93. Several step-LFO icons must equal LFO
 * icons point for point.
 */
#include "lookandfeel/LfoWavePath.h"

#include <gtest/gtest.h>

namespace
{
// Start, line and curve elements add all their points in path order, control points included;
// close-subpath elements add nothing.
std::vector<juce::Point<float>> pathPoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;

    for (juce::Path::Iterator it (path); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);
        else if (it.elementType == juce::Path::Iterator::quadraticTo)
            points.insert (points.end(), { { it.x1, it.y1 }, { it.x2, it.y2 } });
        else if (it.elementType == juce::Path::Iterator::cubicTo)
            points.insert (points.end(), { { it.x1, it.y1 }, { it.x2, it.y2 }, { it.x3, it.y3 } });
    }

    return points;
}

// Each edge is compared within 0.01 because the bounds are floats and need not match exactly.
void expectBounds (const juce::Path& path, juce::Rectangle<float> expected)
{
    const auto bounds = path.getBounds();
    EXPECT_NEAR (bounds.getX(), expected.getX(), 0.01f);
    EXPECT_NEAR (bounds.getY(), expected.getY(), 0.01f);
    EXPECT_NEAR (bounds.getRight(), expected.getRight(), 0.01f);
    EXPECT_NEAR (bounds.getBottom(), expected.getBottom(), 0.01f);
}

using Points = std::vector<juce::Point<float>>;
} // namespace

TEST (LfoWavePath, LfoIconsHaveTheirPointsAndBounds)
{
    const LfoWavePath waves;

    EXPECT_EQ (pathPoints (waves.getWavePath (1)), (Points { { 0, 93 }, { 50, 20 }, { 100, 93 } }));
    EXPECT_EQ (pathPoints (waves.getWavePath (3)), (Points { { 0, 93 }, { 100, 20 } }));
    EXPECT_EQ (pathPoints (waves.getWavePath (5)), (Points { { 0, 93 }, { 25, 37 }, { 75, 76 }, { 100, 20 } }));
    EXPECT_EQ (pathPoints (waves.getWavePath (6)), (Points { { 10, 85 }, { 50, 85 }, { 50, 25 }, { 90, 25 } }));

    // JUCE rectangles take x, y, width and height, so this expects a width of 1.22 × 99 = 120.78
    // starting at −11.
    expectBounds (waves.getWavePath (0), { -11.0f, 0.0f, 1.22f * 99 - 11.0f + 11.0f, 93.0f });
    expectBounds (waves.getWavePath (2), { 0.0f, 0.0f, 100.0f, 93.0f });
    expectBounds (waves.getWavePath (7), { 0.0f, 20.0f, 100.0f, 73.0f });

    const auto sCurve = pathPoints (waves.getWavePath (4));
    // This icon is a sampled curve of 100 points, not a few vertices.
    ASSERT_EQ (sCurve.size(), 100u);
    EXPECT_EQ (sCurve.front(), juce::Point<float> (0, 93));
    EXPECT_NEAR (sCurve[50].y, 93.0f - 73.0f * (1.0f - 2.8284271f * std::pow (0.5f, 2.5f)), 1.0e-3f);
    EXPECT_NEAR (sCurve.back().y, 93.0f - 73.0f * (1.0f - 2.8284271f * std::pow (0.01f, 2.5f)), 1.0e-3f);
}

TEST (LfoWavePath, StepLfoIconsHaveTheirPointsAndBounds)
{
    const LfoWavePath waves;

    // Step icon 3 is LFO icon 1 flipped top to bottom and raised by 3.5: its ends go from 93 to
    // 16.5 and its apex from 20 to 89.5.
    EXPECT_EQ (pathPoints (waves.getSLfoWavePath (3)), (Points { { 0, 16.5f }, { 50, 89.5f }, { 100, 16.5f } }));
    EXPECT_EQ (pathPoints (waves.getSLfoWavePath (5)), (Points { { 0, 20 }, { 100, 93 } }));
    EXPECT_EQ (pathPoints (waves.getSLfoWavePath (9)), (Points { { 0, 20 }, { 25, 76 }, { 75, 37 }, { 100, 93 } }));
    EXPECT_EQ (pathPoints (waves.getSLfoWavePath (11)), (Points { { 0, 20 }, { 50, 20 }, { 50, 93 }, { 100, 93 } }));
    EXPECT_EQ (pathPoints (waves.getSLfoWavePath (1)).front(), juce::Point<float> (-11, 0));
    expectBounds (waves.getSLfoWavePath (1), { -11.0f, 0.0f, 122.0f, 93.0f });
    // Icon 12 is a flat bar 30 wide and 1 high, from y 49.5 to 50.5.
    expectBounds (waves.getSLfoWavePath (12), { 35.0f, 49.5f, 30.0f, 1.0f });

    const auto falling = pathPoints (waves.getSLfoWavePath (7));
    EXPECT_EQ (falling.front(), juce::Point<float> (0, 20));
    EXPECT_GT (falling.back().y, 92.0f);

    // Pairs of step icon index and LFO icon index whose points must match exactly.
    const std::pair<int, int> sharedIcons[] = { { 0, 0 }, { 2, 1 }, { 4, 3 }, { 6, 4 }, { 8, 5 }, { 10, 6 } };

    for (const auto& [same, lfo] : sharedIcons)
        EXPECT_EQ (pathPoints (waves.getSLfoWavePath (same)), pathPoints (waves.getWavePath (lfo))) << same;
}

TEST (LfoWavePath, GettersReturnCopiesAndEmptyPathsOutOfRange)
{
    const LfoWavePath waves;
    // Clearing the returned path must leave the stored one intact.
    auto copy = waves.getWavePath (6);
    copy.clear();
    EXPECT_FALSE (waves.getWavePath (6).isEmpty());

    // LFO icons run 0 to 7 and step icons 0 to 12; any other index gives an empty path.
    for (const auto index : { -1, 8, 100 })
        EXPECT_TRUE (waves.getWavePath (index).isEmpty()) << index;

    for (const auto index : { -1, 13 })
        EXPECT_TRUE (waves.getSLfoWavePath (index).isEmpty()) << index;

    juce::Rectangle<float> area (0.0f, 0.0f, 40.0f, 80.0f);

    for (const auto wave : { -1, 13 })
        EXPECT_TRUE (waves.getPathForWaveSlider (wave, 0.5f, area).isEmpty()) << wave;
}

TEST (LfoWavePath, StepShapesFollowTheLevelInTheArea)
{
    const LfoWavePath waves;
    juce::Rectangle<float> area (0.0f, 0.0f, 40.0f, 80.0f);

    // In a 40 by 80 area, shape 0 at level 0.5 peaks at y 0, while shape 2 at level 0.25 peaks at
    // 80 − 0.25 × 80 = 60.
    EXPECT_EQ (pathPoints (waves.getPathForWaveSlider (0, 0.5f, area)), (Points { { 0, 80 }, { 20, 0 }, { 40, 80 } }));
    expectBounds (waves.getPathForWaveSlider (12, 1.0f, area), { -1.0f, 0.0f, 42.0f, 80.0f });
    EXPECT_EQ (pathPoints (waves.getPathForWaveSlider (2, 0.25f, area)),
               (Points { { 0, 80 }, { 20, 60 }, { 40, 80 } }));
    // Shape 10 at level 0.5 steps up to y 40, half the 80 px height. It runs 1 px past both sides
    // of the area, with its base at 79.
    EXPECT_EQ (pathPoints (waves.getPathForWaveSlider (10, 0.5f, area)),
               (Points { { -1, 79 }, { 20, 79 }, { 20, 40 }, { 41, 40 }, { 41, 79 } }));
    EXPECT_EQ (pathPoints (waves.getPathForWaveSlider (6, 1.0f, area)),
               (Points { { 0, 80 }, { 24, 80 }, { 16, 0 }, { 41, 0 }, { 41, 80 } }));

    // Every shape stands on the area's bottom edge, but the inverted arch, which reaches below it.
    for (int wave = 0; wave < LfoWavePath::numStepLfoWaves; ++wave)
    {
        if (wave == 1)
            continue;

        const auto bounds = waves.getPathForWaveSlider (wave, 0.75f, area).getBounds();
        // The bottom may miss 80 by just over 1 px, as with shape 10's base at 79.
        EXPECT_NEAR (bounds.getBottom(), 80.0f, 1.01f) << wave;
        EXPECT_GE (bounds.getX(), -1.0f) << wave;
        EXPECT_LE (bounds.getRight(), 41.0f) << wave;
    }
}
