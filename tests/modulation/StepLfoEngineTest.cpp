#include "modulation/OrvMod2_StepLfoEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int bias = 12; // the constant wave: a step sounds its level

// One step LFO at 120 BPM, playing blocks of a song that starts at position 0.
struct StepLfoRig
{
    StepLfoData model;
    OrvMod2_StepLfoEngine engine { model, 0 };
    orv::orvdsp::OnePoleLp<float> filter;
    ModDisplayPair display;
    juce::AudioBuffer<float> out { 1, 4096 };
    juce::int64 sample = 0;
    double bpm = 120.0;

    explicit StepLfoRig (int blockSize = 512)
    {
        model.createParamMap (0);
        juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) blockSize, 2 };
        engine.prepare (spec);
        filter.prepare (spec);
        engine.setBpm ((float) bpm);
        engine.reset();
    }

    void set (const juce::String& suffix, float value) { ASSERT_TRUE (model.isContain ("mod1_slfo_" + suffix, value)); }

    void everyStep (const juce::String& row, std::function<float (int)> value)
    {
        for (int k = 1; k <= 16; ++k)
            set (row + juce::String (k), value (k - 1));
    }

    double ppqAt (juce::int64 s) const { return (double) s / sampleRate * bpm / 60.0; }

    // Renders n samples from the current song sample; returns them.
    std::vector<float> play (int n, bool running = true, int loopWrapIdx = -1, bool loopFlag = false)
    {
        juce::dsp::AudioBlock<float> block (out);
        auto view = block.getSubBlock (0, (size_t) n);
        engine.processBlock (view, display, filter, false, (float) ppqAt (sample), running, loopWrapIdx, loopFlag, n);
        sample += running ? n : 0;
        return { out.getReadPointer (0), out.getReadPointer (0) + n };
    }

    // The played step at each step change over numSteps clock steps of the given length.
    std::vector<int> playedSteps (int numSteps, int samplesPerStep, int blockSize = 512)
    {
        std::vector<int> steps;
        auto raw = engine.getRawStep();

        for (juce::int64 end = sample + (juce::int64) numSteps * samplesPerStep; sample < end;)
        {
            play (blockSize);
            if (engine.getRawStep() != raw)
                steps.push_back (engine.getPlayedStep());
            raw = engine.getRawStep();
        }

        return steps;
    }
};
}

TEST (StepLfoRates, SpeedsAndStepRatesFollowTheirTables)
{
    EXPECT_DOUBLE_EQ (StepLfoData::loopSpeedRate (9, 120.0), 2.0); // "1/4"
    EXPECT_DOUBLE_EQ (StepLfoData::loopSpeedRate (24, 120.0), 0.015625); // "32/1": a step every 64 s
    EXPECT_DOUBLE_EQ (StepLfoData::loopSpeedRate (0, 120.0), 16.0); // "1/32"
    EXPECT_DOUBLE_EQ (StepLfoData::loopSpeedRate (2, 120.0), 2.0 / 3.0 * 16.0); // "1/32D"
    EXPECT_DOUBLE_EQ (StepLfoData::loopSpeedRate (16, 120.0), 0.375); // "2/1T"
    EXPECT_DOUBLE_EQ (StepLfoData::loopSpeedRate (99, 120.0), 0.015625); // out of range: the last speed

    EXPECT_EQ (StepLfoData::mode1ChoiceRate (0, 120.0f), 0.0f); // "Slave"
    EXPECT_EQ (StepLfoData::mode1ChoiceRate (1, 120.0f), 32.0f); // "1/64"
    EXPECT_EQ (StepLfoData::mode1ChoiceRate (7, 120.0f), 8.0f); // "1/16"
    EXPECT_EQ (StepLfoData::mode1ChoiceRate (25, 120.0f), 0.125f); // "4/1"
    EXPECT_NEAR (StepLfoData::mode1ChoiceRate (24, 60.0f), 0.125f * 2.0f / 3.0f, 1.0e-7f); // "2/1D"
}

TEST (StepLfoEngine, TheClockFollowsTheHostPositionAndABoundaryCountsToTheStepBefore)
{
    struct Case
    {
        double ppq;
        int step;
    };

    for (auto c : { Case { 0.0, 0 }, Case { 3.0, 2 }, Case { 3.5, 3 }, Case { 15.9, 15 }, Case { 17.5, 1 } })
    {
        StepLfoRig rig;
        rig.sample = (juce::int64) std::llround (c.ppq * 24000.0);
        rig.play (1);
        EXPECT_EQ (rig.engine.getRawStep(), c.step) << c.ppq;
        EXPECT_EQ (rig.engine.getPlayedStep(), c.step) << c.ppq;
    }
}

TEST (StepLfoEngine, TheLoopWindowRunsOnAcrossCycleEnds)
{
    struct Case
    {
        int start, size;
        std::vector<int> expected;
    };

    const Case cases[] {
        { 14, 3, { 14, 15, 0, 1, 14, 15, 0, 1, 14, 15, 0, 1, 14, 15, 0, 1, 14, 15, 0, 1 } },
        { 0, 4, { 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0 } },
        { 5, 0, std::vector<int> (20, 5) },
        { 0, 15, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3 } },
    };

    for (const auto& c : cases)
    {
        StepLfoRig rig;
        rig.set ("spd", 3.0f); // "1/16": 6000 samples a step
        rig.set ("start", (float) c.start);
        rig.set ("size", (float) c.size);
        auto steps = rig.playedSteps ((int) c.expected.size(), 6000);
        steps.resize (c.expected.size()); // the last block may reach into one more step
        EXPECT_EQ (steps, c.expected) << "start " << c.start << " size " << c.size;
    }
}

TEST (StepLfoEngine, AStepStartsThirtySamplesBeforeTheClockReachesIt)
{
    StepLfoRig rig (512);
    rig.everyStep ("w", [] (int) { return (float) bias; });
    rig.everyStep ("vl", [] (int k) { return 0.1f + 0.05f * (float) k; });

    // Step 1 begins at sample 24000 (one beat), inside the block from 23552.
    rig.sample = 23552 - 512;
    rig.play (512);
    const auto block = rig.play (512);
    const auto firstOfStep1 = (int) (std::find (block.begin(), block.end(), 0.15f) - block.begin());

    EXPECT_GE (23552 + firstOfStep1, 24000 - 30);
    EXPECT_LE (23552 + firstOfStep1, 24001 - 30);
    EXPECT_EQ (block[(size_t) firstOfStep1 - 1], 0.1f);
    EXPECT_EQ (block.back(), 0.15f);
    EXPECT_EQ (rig.display[1].get(), 1.0);
}

TEST (StepLfoEngine, StepValuesWaveLevelOnAndRateShapeTheOutput)
{
    StepLfoRig rig (480);
    rig.set ("spd", 9.0f);
    rig.set ("w1", 4.0f); // "Up": the step phasor itself
    rig.set ("vl1", 0.5f);
    rig.play (480); // the first block takes the step's values over at its change point

    // A ramp of half height at one cycle per step: 2 Hz, 1/24000 of a cycle a sample.
    const auto block = rig.play (480);
    for (int i = 0; i < 480; i += 60)
        EXPECT_NEAR (block[(size_t) i], 0.5f * (float) (480 + i) / 24000.0f, 2.0e-4f) << i;

    // A change of the playing step's values is heard from the next block.
    rig.set ("on1", 0.0f);
    rig.play (480);
    for (auto v : rig.play (480))
        ASSERT_EQ (v, 0.0f);

    rig.set ("on1", 1.0f);
    rig.set ("vl1", 0.0f);
    rig.play (480);
    for (auto v : rig.play (480))
        ASSERT_EQ (v, 0.0f);

    for (auto v : { 0.0f, 1.0f })
    {
        rig.set ("vl1", 1.0f);
        rig.set ("w1", v == 0.0f ? 10.0f : 12.0f);
        rig.play (480);
        for (auto x : rig.play (480))
            ASSERT_TRUE (x >= 0.0f && x <= 1.0f);
    }
}

TEST (StepLfoEngine, RateModesGiveEachStepItsOwnRate)
{
    StepLfoRig rig;
    rig.set ("spd", 3.0f); // "1/16": 8 steps a second
    rig.play (64);
    EXPECT_DOUBLE_EQ (rig.engine.getStepRate(), 8.0);
    EXPECT_DOUBLE_EQ (rig.engine.getCyclePhasor().getTargetRate(), 0.5);
    EXPECT_DOUBLE_EQ (rig.engine.getStepPhasor().getTargetRate(), 8.0); // "Slave"

    rig.set ("m1_r1", 1.0f); // "1/64": four wave cycles a step
    rig.play (64);
    EXPECT_EQ (rig.model.mode1RateHz[0].load(), 32.0f);
    EXPECT_DOUBLE_EQ (rig.engine.getStepPhasor().getTargetRate(), 32.0);

    rig.set ("stepratemode", 1.0f); // multiplier of the loop speed
    rig.set ("m2_r1", 0.75f); // x10.5
    rig.play (64);
    EXPECT_NEAR (rig.engine.getStepPhasor().getTargetRate(), 84.0, 1.0e-4);

    // A tempo change re-derives the loop speed and every mode-1 rate.
    rig.engine.setBpm (60.0f);
    EXPECT_DOUBLE_EQ (rig.engine.getStepRate(), 4.0);
    EXPECT_EQ (rig.model.mode1RateHz[0].load(), 16.0f);
    EXPECT_EQ (rig.model.mode1RateHz[1].load(), 0.0f);

    // A speed change from "1/4" to "1/8" ramps the step rate from 2 to 4 over 10 ms.
    StepLfoRig ramp (64);
    ramp.play (64);
    ramp.set ("spd", 6.0f);
    ramp.play (64);
    EXPECT_EQ (ramp.engine.getStepPhasor().getTargetRate(), 4.0);
    EXPECT_GT (ramp.engine.getStepPhasor().getCurrentRate(), 2.0);
    EXPECT_LT (ramp.engine.getStepPhasor().getCurrentRate(), 4.0);
}

TEST (StepLfoEngine, SwingLengthensOneStepOfEachPair)
{
    // At 1.5 beats the unswung clock is in step 1; swing 1 makes step 0 last 90 % of the pair.
    for (auto [swing, step] : { std::pair { 0.5f, 1 }, std::pair { 1.0f, 0 }, std::pair { 0.0f, 1 } })
    {
        StepLfoRig rig;
        rig.set ("swg", swing);
        rig.sample = 36000;
        rig.play (1);
        EXPECT_EQ (rig.engine.getPlayedStep(), step) << swing;
    }

    // Swing 0 makes step 0 last 15 % of the pair: at 0.4 beats it is already over.
    StepLfoRig rig;
    rig.set ("swg", 0.0f);
    rig.sample = 9600;
    rig.play (1);
    EXPECT_EQ (rig.engine.getPlayedStep(), 1);
}

TEST (StepLfoEngine, StoppedItWritesAndPostsNothingAndTheFirstStartedBlockPostsAtOnce)
{
    StepLfoRig rig;
    rig.out.clear();
    juce::FloatVectorOperations::fill (rig.out.getWritePointer (0), 0.7f, 512);
    rig.display[1] = -1.0;

    rig.play (512, false);
    EXPECT_EQ (rig.out.getSample (0, 0), 0.7f);
    EXPECT_EQ (rig.out.getSample (0, 511), 0.7f);
    EXPECT_EQ (rig.display[1].get(), -1.0);

    rig.sample = 5 * 24000 + 100;
    rig.play (512);
    EXPECT_EQ (rig.display[1].get(), 5.0);

    // After a reset the same position posts again, though the step is the same.
    rig.display[1] = -1.0;
    rig.engine.reset();
    rig.sample = 5 * 24000 + 100;
    rig.play (512);
    EXPECT_EQ (rig.display[1].get(), 5.0);
}

TEST (StepLfoEngine, AHostLoopJumpRestartsTheLoopAndALoopFlagHoldsTheStep)
{
    StepLfoRig rig;
    rig.set ("start", 4.0f);
    rig.sample = 5 * 24000 + 100;
    rig.play (512);
    ASSERT_EQ (rig.engine.getPlayedStep(), 9);

    // Near the loop end the step holds across the boundary.
    rig.sample = 6 * 24000 - 256;
    rig.play (512, true, -1, true);
    EXPECT_EQ (rig.engine.getRawStep(), 5);

    // The jump back to the song start at sample 100: the loop's first step from there.
    rig.display[1] = -1.0;
    rig.sample = -100;
    rig.play (512, true, 100, false);
    EXPECT_EQ (rig.engine.getRawStep(), 0);
    EXPECT_EQ (rig.engine.getPlayedStep(), 4);
    EXPECT_EQ (rig.display[1].get(), 4.0);
}

TEST (StepLfoEngine, HostileModelValuesAndPositionsNeverLeaveTheTables)
{
    const float nasty[] {
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0e9f, 1.0e9f, -1.0f, 99.0f
    };

    for (auto v : nasty)
    {
        StepLfoRig rig;
        for (auto* id : { "spd", "start", "size", "stepratemode", "swg", "w1", "vl1", "m1_r1", "m2_r1", "on1" })
            rig.set (id, v);

        for (auto ppq : { 0.0, -7.3, 1.0e7 })
        {
            rig.sample = (juce::int64) (ppq * 24000.0);
            for (auto x : rig.play (512))
                ASSERT_TRUE (x >= 0.0f && x <= 1.0f) << v;
            ASSERT_TRUE (juce::isPositiveAndBelow (rig.engine.getPlayedStep(), 16));
        }

        rig.engine.processBlock (*std::make_unique<juce::dsp::AudioBlock<float>> (rig.out), rig.display, rig.filter,
                                 true, std::numeric_limits<float>::quiet_NaN(), true, -1, false, 512);
        ASSERT_TRUE (juce::isPositiveAndBelow (rig.engine.getPlayedStep(), 16));
    }
}

TEST (StepLfoEngine, StepReadsAreBitForBitTheSingleReads)
{
    // Eight or four steps at a time must give each value exactly as one limited table read times
    // the level does: phases outside 0..1 and not a number, the table's ends, the rests of every
    // length after the wide steps, and slowly rising phases, eight of which share two points.
    juce::Random random (11);
    orvWavetableHandler::WaveTable table;

    for (auto& p : table.points)
        p = random.nextFloat();

    const double special[] { std::numeric_limits<double>::quiet_NaN(), -0.25, 1.5, 1.0, 0.0, 0.99999999, -1.0e-12 };

    for (auto level : { 1.0f, 0.37f })
        for (auto slow : { false, true })
            for (int n : { 1, 3, 4, 7, 8, 9, 15, 16, 19, 64, 100 })
            {
                std::vector<double> phases ((size_t) n);
                std::vector<float> out ((size_t) n);

                for (int i = 0; i < n; ++i)
                    phases[(size_t) i] = slow ? 0.61 + i * 3.0e-4
                        : i % 3 == 0          ? special[(size_t) (i / 3) % std::size (special)]
                                              : random.nextDouble();

                OrvMod2_StepLfoEngine::readStep (table.points.data(), phases.data(), out.data(), n, level);

                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (out[(size_t) i], orvWavetableHandler::read (table, (float) phases[(size_t) i]) * level)
                        << n << " " << i << " " << phases[(size_t) i];
            }
}
