/*
 * Tests the parameter randomizer's half-to-even rounding and its getRndValue draws. getRndValue is
 * called with a current value, a range fraction and the lower and upper bounds. A fraction of 1
 * draws uniformly over the whole range whatever the current value. A smaller fraction moves at
 * most that fraction of the range width from the current value, and 0 returns the current value.
 * setSeed makes two instances draw the same sequence.
 */
#include "params/OrvParamRandomizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

TEST (ParamRandomizer, RoundsHalvesToTheEvenNeighbour)
{
    // Ties go to the even neighbour (2.5 to 2, 3.5 to 4), while 2.49 and 2.51 round to the nearer
    // integer.
    const std::vector<std::pair<float, float>> cases {
        { 2.5f, 2.0f },  { 3.5f, 4.0f }, { 0.5f, 0.0f }, { 1.5f, 2.0f },   { 2.49f, 2.0f },
        { 2.51f, 3.0f }, { 4.0f, 4.0f }, { 0.0f, 0.0f }, { 3.999f, 4.0f },
    };

    for (auto [in, out] : cases)
        EXPECT_EQ (OrvParamRandomizer::roundHalfToEven (in), out) << in;
}

TEST (ParamRandomizer, FullRangeIsUniformOverTheRangeWhateverTheCurrentValue)
{
    OrvParamRandomizer a, b;
    a.setSeed (7);
    b.setSeed (7);

    auto lowest = 5.0f, highest = 2.0f;
    for (int i = 0; i < 2000; ++i)
    {
        const auto x = a.getRndValue (2.0f, 1.0f, 2.0f, 5.0f);
        // b passes a different current value (4.9 instead of 2.0) with the same seed, so equal
        // results show the full-range draw ignores it.
        EXPECT_EQ (x, b.getRndValue (4.9f, 1.0f, 2.0f, 5.0f));
        ASSERT_GE (x, 2.0f);
        ASSERT_LT (x, 5.0f);
        lowest = std::min (lowest, x);
        highest = std::max (highest, x);
    }

    // Coming within 0.05 of both bounds over 2000 draws shows the draws cover the whole 2 to 5
    // range.
    EXPECT_LT (lowest, 2.05f);
    EXPECT_GT (highest, 4.95f);
}

TEST (ParamRandomizer, PartialRangeStepsFromTheCurrentValueWithinTheRange)
{
    OrvParamRandomizer random;
    random.setSeed (11);

    auto largestStep = 0.0f;
    auto ups = 0, downs = 0;
    for (int i = 0; i < 2000; ++i)
    {
        const auto x = random.getRndValue (3.0f, 0.25f, 2.0f, 5.0f);
        largestStep = std::max (largestStep, std::abs (x - 3.0f));
        (x > 3.0f ? ups : downs)++;
    }

    // A fraction of 0.25 of the width 3 allows at most 0.75 away from 3.0, and the epsilon absorbs
    // float error.
    EXPECT_LE (largestStep, 0.75f + 1.0e-6f);
    EXPECT_GT (largestStep, 0.7f);
    EXPECT_GT (ups, 800);
    EXPECT_GT (downs, 800);

    for (int i = 0; i < 50; ++i)
    {
        // Fraction 0 must return 0.4 unchanged. From 0.99, a step of up to 0.9 could pass 1.0, yet
        // the result must stay within 0 to 1.
        EXPECT_EQ (random.getRndValue (0.4f, 0.0f, 0.0f, 1.0f), 0.4f);
        const auto nearTop = random.getRndValue (0.99f, 0.9f, 0.0f, 1.0f);
        EXPECT_GE (nearTop, 0.0f);
        EXPECT_LE (nearTop, 1.0f);
    }
}

TEST (ParamRandomizer, UnseededInstancesDrawDifferentSequences)
{
    OrvParamRandomizer a, b;
    auto same = 0;
    for (int i = 0; i < 16; ++i)
        same += a.getRndValue (0.0f, 1.0f, 0.0f, 1.0f) == b.getRndValue (0.0f, 1.0f, 0.0f, 1.0f) ? 1 : 0;

    // Without setSeed the two instances are expected to differ in at least one of 16 draws.
    EXPECT_LT (same, 16);
}
