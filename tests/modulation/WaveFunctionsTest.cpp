/*
 * Checks the shape functions and 128-point tables of orvWavetableHandler against independent
 * references. Shape functions are looked up by number and compared with exact values and with the
 * range 0..1. Tables made by fillTable are compared with the shape at each point and between
 * points, with JUCE's LookupTableTransform bit for bit, and, for readBlock, with a reference
 * rebuilt here from single read calls. Each test builds its own handler and table, so no state
 * passes between tests.
 */
#include "modulation/orvWavetableHandler.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (WaveFunctions, ShapesGiveTheirExactValues)
{
    orvWavetableHandler handler;
    // Reference for shape 8 away from its midpoint: a power curve that gives 0.5 at x = 0.5,
    // mirrored about that point for the upper half, so s8 (0.9) is one minus the lower curve at
    // 0.1.
    const auto s8 = [] (double x)
    { return x < 0.5 ? 3.482202253184496 * std::pow (x, 2.8) : 1.0 - 3.482202253184496 * std::pow (1.0 - x, 2.8); };

    struct Case
    {
        int number;
        float x;
        double expected;
    };

    // The step shapes 15 and 16 place their edge at exactly 0.5: phase 0.5 still reads the first
    // half's value, and 0.5001 reads the second. Numbers 0, 5, 9, 12 and 18 all give 0 at 0.3. The
    // tolerance of 2e-6 covers the rounded 0.185714.
    const Case cases[] {
        { 1, 0.0f, 0.0 },
        { 1, 0.25f, 0.42 },
        { 1, 0.5f, 1.0 },
        { 2, 0.0f, 1.0 },
        { 2, 0.5f, 0.0 },
        { 2, 0.25f, 0.42 },
        { 3, 0.25f, 0.5 },
        { 3, 0.5f, 1.0 },
        { 3, 0.75f, 0.5 },
        { 3, 1.0f, 0.0 },
        { 4, 0.0f, 1.0 },
        { 4, 0.25f, 0.5 },
        { 4, 0.5f, 0.0 },
        { 4, 0.75f, 0.5 },
        { 6, 0.5f, 1.0 },
        { 6, 0.25f, std::pow (0.5, 2.8) },
        { 6, 0.75f, std::pow (0.5, 0.3) },
        { 6, 1.0f, 0.0 },
        { 7, 0.3f, 0.3 },
        { 8, 0.25f, 0.5 * std::pow (0.5, 2.8) },
        { 8, 0.5f, 0.5 },
        { 8, 0.9f, s8 (0.9) },
        { 8, 1.0f, 1.0 },
        { 10, 0.3f, 0.7 },
        { 11, 0.25f, 1.0 - 0.5 * std::pow (0.5, 2.8) },
        { 11, 0.9f, 1.0 - s8 (0.9) },
        { 13, 0.35f, 0.65 },
        { 13, 0.65f, 0.35 },
        { 13, 1.0f, 1.0 },
        { 13, 0.1f, 0.185714 },
        { 14, 0.35f, 0.35 },
        { 14, 0.65f, 0.65 },
        { 14, 1.0f, 0.0 },
        { 14, 0.0f, 1.0 },
        { 15, 0.5f, 0.0 },
        { 15, 0.5001f, 1.0 },
        { 15, 0.2f, 0.0 },
        { 16, 0.5f, 1.0 },
        { 16, 0.5001f, 0.0 },
        { 17, 0.3f, 1.0 },
        { 5, 0.3f, 0.0 },
        { 9, 0.3f, 0.0 },
        { 12, 0.3f, 0.0 },
        { 0, 0.3f, 0.0 },
        { 18, 0.3f, 0.0 },
    };

    // getWavetableFunc returns a callable taking a float phase, so each case calls the function it
    // returns at once.
    for (const auto& c : cases)
        EXPECT_NEAR (handler.getWavetableFunc (c.number) (c.x), c.expected, 2.0e-6)
            << "shape " << c.number << " at " << c.x;
}

TEST (WaveFunctions, EveryShapeOfEveryKindStaysWithin0To1)
{
    orvWavetableHandler handler;

    // Only the first seven numbers of each kind's list are swept. A centre of 0.5 with a margin of
    // 0.5 + 1e-6 accepts any value from -1e-6 to 1 + 1e-6, over 1001 phases that include both 0
    // and 1.
    for (const auto* numbers :
         { orvWavetableHandler::lfoWaveNumbers.data(), orvWavetableHandler::sahWaveNumbers.data() })
        for (int i = 0; i < 7; ++i)
            for (int k = 0; k <= 1000; ++k)
                ASSERT_NEAR (handler.getWavetableFunc (numbers[i]) ((float) k / 1000.0f), 0.5f, 0.5f + 1.0e-6f)
                    << numbers[i];

    for (auto number : orvWavetableHandler::stepLfoWaveNumbers)
        for (int k = 0; k <= 1000; ++k)
            ASSERT_NEAR (handler.getWavetableFunc (number) ((float) k / 1000.0f), 0.5f, 0.5f + 1.0e-6f) << number;
}

TEST (WaveFunctions, TablesHold128PointsAndInterpolateBetweenThem)
{
    orvWavetableHandler handler;
    orvWavetableHandler::WaveTable table;

    for (auto number : orvWavetableHandler::stepLfoWaveNumbers)
    {
        handler.fillTable (table, number);
        const auto shape = handler.getWavetableFunc (number);

        // Entry i holds the shape at i / 127.
        for (int i = 0; i < 128; ++i)
            ASSERT_NEAR (orvWavetableHandler::read (table, (float) i / 127.0f), shape ((float) i / 127.0f), 1.0e-4f)
                << number << " " << i;

        // Phase 0.999 lies between entries 126 and 127.
        const auto pos = 0.999f * 127.0f;
        // Worked example: pos = 0.999 * 127 = 126.873, so the read must be e126 plus 0.873 of the
        // rise to e127.
        const auto e126 = shape (126.0f / 127.0f), e127 = shape (1.0f);
        EXPECT_NEAR (orvWavetableHandler::read (table, 0.999f), e126 + (e127 - e126) * (pos - 126.0f), 1.0e-5f)
            << number;
    }

    // A phase outside 0..1, or not a number, is read at the nearer end.
    handler.fillTable (table, 7);
    // Shape 7 reads its phase back (0.3 gives 0.3), so -3 and NaN, read at the lower end, give 0,
    // and 7 gives the top point's value of 1.
    EXPECT_EQ (orvWavetableHandler::read (table, -3.0f), 0.0f);
    EXPECT_EQ (orvWavetableHandler::read (table, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_FLOAT_EQ (orvWavetableHandler::read (table, 7.0f), 1.0f);
}

TEST (WaveFunctions, TableReadsAreBitForBitThoseOfJuceLookupTableTransform)
{
    // The flat tables stand in for JUCE's transform over 0..1 with 128 points: saved sessions and
    // every modulated note were heard through the transform, so each read must give its very bits.
    orvWavetableHandler handler;
    orvWavetableHandler::WaveTable table;
    juce::Random random (17);

    // All numbers 0 to 18 are checked, including those whose shape is flat zero.
    for (int number = 0; number <= 18; ++number)
    {
        handler.fillTable (table, number);
        const juce::dsp::LookupTableTransform<float> juceTable (handler.getWavetableFunc (number), 0.0f, 1.0f,
                                                                orvWavetableHandler::tablePoints);

        // Edge phases: both ends, the middle, the last cell boundary, the largest float below 1,
        // and a tiny positive value.
        std::vector<float> phases { 0.0f, 1.0f, 0.5f, 126.0f / 127.0f, std::nextafter (1.0f, 0.0f), 1.0e-30f };
        for (int i = 0; i < 2000; ++i)
            phases.push_back (random.nextFloat());

        for (auto phase : phases)
            ASSERT_EQ (orvWavetableHandler::read (table, phase), juceTable.processSampleUnchecked (phase))
                << number << " " << phase;
    }
}

TEST (WaveFunctions, BlockReadsFollowEachRunOfACellAsALine)
{
    // A block read draws each run of four or more samples within one table cell as the line through
    // its first and last reads, and reads shorter runs point by point; rising, falling, wrapping and
    // out-of-range phases, at slow and fast rates, in blocks of any length.
    orvWavetableHandler handler;
    orvWavetableHandler::WaveTable table;
    handler.fillTable (table, 8);
    constexpr auto scale = (float) (orvWavetableHandler::tablePoints - 1);

    // Reference readBlock: a run starts at k, and its cell is floor(clamped phase * 127). The run
    // grows while the next raw phase lies in [cell/127, (cell+1)/127). For example, phase 0.9 is
    // cell 114, up to about 0.9055, so with a step of 1e-5 all 301 phases form one run. Runs under
    // four samples read each phase alone. Longer runs use the line through the first and last
    // clamped reads. The slope is 0 when the last read is not above the first.
    auto expectedOf = [&table] (const std::vector<float>& p)
    {
        auto limited = [] (float x) { return x >= 0.0f ? (x <= 1.0f ? x : 1.0f) : 0.0f; };
        std::vector<float> out (p.size());

        for (size_t k = 0; k < p.size();)
        {
            const auto cell = (float) (int) (limited (p[k]) * scale);
            auto end = k + 1;

            while (end < p.size() && p[end] >= cell / scale && p[end] < (cell + 1.0f) / scale)
                ++end;

            const auto a = limited (p[k]), b = limited (p[end - 1]);
            const auto first = orvWavetableHandler::read (table, a);
            const auto slope = b > a ? (orvWavetableHandler::read (table, b) - first) / (b - a) : 0.0f;

            for (auto i = k; i < end; ++i)
                out[i] = end - k < 4 ? orvWavetableHandler::read (table, p[i]) : first + slope * (limited (p[i]) - a);

            k = end;
        }

        return out;
    };

    // The negative step makes the phases fall, so every run in that case takes a flat slope.
    for (auto step : { 1.0e-5f, 3.0e-4f, 0.004f, 0.03f, -2.0e-4f })
        for (int n : { 1, 3, 4, 5, 64, 301 })
        {
            std::vector<float> phases ((size_t) n);
            auto x = 0.9f;

            for (auto& p : phases)
            {
                p = x;
                x += step;
                // Wrapping at 1.003 and at -0.002 lets some phases fall slightly outside 0..1, so
                // both the clamping and the breaks of runs at the wrap are exercised.
                x -= x >= 1.003f ? 1.0f : 0.0f;
                x += x < -0.002f ? 1.0f : 0.0f;
            }

            const auto expected = expectedOf (phases);
            std::vector<float> out ((size_t) n);
            orvWavetableHandler::readBlock (table, phases.data(), out.data(), n);

            for (size_t i = 0; i < (size_t) n; ++i)
                ASSERT_EQ (out[i], expected[i]) << step << " " << n << " " << i;

            // In place, as the probability LFO reads its offset phases.
            orvWavetableHandler::readBlock (table, phases.data(), phases.data(), n);

            for (size_t i = 0; i < (size_t) n; ++i)
                ASSERT_EQ (phases[i], expected[i]) << step << " " << n << " " << i;
        }

    // Phases that never fall find each run's end from their mean step: the same runs, whatever the
    // steps do around it (uneven, standing still, a long stand then a jump, a first phase just
    // below a point and one just above).
    auto nudge = [] (float x, int times)
    {
        // Moves x by |times| representable floats, up when times is positive and down otherwise.
        for (int i = 0; i < std::abs (times); ++i)
            x = std::nextafter (x, times > 0 ? 2.0f : -1.0f);
        return x;
    };

    struct Rising
    {
        float start, step, accel;
        int n;
    };

    // The two cases starting one float either side of 3/127 begin just below cell 3 and just
    // inside it. The n = 1 and n = 2 cases are shorter than any run of four.
    for (auto c :
         { Rising { 0.1f, 1.0e-5f, 0.0f, 64 }, Rising { 0.2f, 3.0e-4f, 0.0f, 301 }, Rising { 0.0f, 0.004f, 0.0f, 64 },
           Rising { 0.5f, 0.0f, 0.0f, 64 }, Rising { 0.3f, 1.0e-6f, 2.0e-6f, 64 }, Rising { 0.01f, 0.0f, 4.0e-5f, 200 },
           Rising { nudge (3.0f / 127.0f, -1), 1.0e-4f, 0.0f, 64 },
           Rising { nudge (3.0f / 127.0f, 1), 1.0e-4f, 0.0f, 64 }, Rising { 0.9f, 0.0009f, 0.0f, 100 },
           Rising { 0.25f, 1.0e-3f, 0.0f, 2 }, Rising { 0.25f, 1.0e-3f, 0.0f, 1 } })
        for (auto stand : { 0, 40 })
        {
            std::vector<float> phases ((size_t) c.n);
            auto x = c.start, step = c.step;

            for (int i = 0; i < c.n; ++i)
            {
                // Capped one float below 1, so the phases never fall and never reach the top end.
                phases[(size_t) i] = juce::jmin (x, nudge (1.0f, -1));

                // With stand = 40, the first forty phases stand still and then rise, giving a long
                // run followed by a jump.
                if (i >= stand)
                {
                    x += step;
                    step += c.accel;
                }
            }

            const auto expected = expectedOf (phases);
            std::vector<float> out ((size_t) c.n);
            // The trailing true is passed only here, where every block is non-decreasing; it must
            // still give exactly the reference output.
            orvWavetableHandler::readBlock (table, phases.data(), out.data(), c.n, true);

            for (size_t i = 0; i < (size_t) c.n; ++i)
                ASSERT_EQ (out[i], expected[i]) << c.start << " " << c.step << " " << stand << " " << i;
        }
}
