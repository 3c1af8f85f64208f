/*
 * Exercises the block engine's step timing through BlockEnginePlayer, which feeds the engine host
 * blocks of a chosen size. Each test edits one or more snapshots and player fields, then calls
 * play with absolute sample ranges and the samples where chainer steps begin. The tests then read
 * back the notes heard, the steps started in lastSteps, or a single playBlock's blockNotes and
 * playhead result. Several tests repeat the same transport at host block sizes from 1 to 4096 and
 * require the same samples each time, to within a sample.
 */
#include "support/BlockEnginePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
// Taken from the player so that sample figures follow its tempo; the expected figures below imply
// 24000, so eight steps to a beat are 3000 samples apart.
constexpr int beat = BlockEnginePlayer::samplesPerBeat;

// Keeps the order in which lastSteps recorded the steps, so direction tests can compare whole
// sequences.
std::vector<int> stepsOf (const BlockEnginePlayer& player)
{
    std::vector<int> steps;

    for (const auto& s : player.lastSteps)
        steps.push_back (s.step);

    return steps;
}

// Pitch k on step k, so that a note tells which step played it.
void numberSteps (BlkSnapshot& snapshot)
{
    for (int s = 0; s < 8; ++s)
        snapshot.pitch[(size_t) s] = s;
}
}

TEST (BlockEngineTiming, StepsInOneHostBlockKeepTheirOwnSamples)
{
    BlockEnginePlayer player (4096);
    // size holds the step count minus one, so 7 gives eight steps.
    player.snapshot().size = 7;

    BcStepInfo info;
    info.offset = 20;
    info.phaseInc = 1.0 / (64.0 * beat);
    const auto result = player.playBlock (0, 4096, info);

    ASSERT_EQ (player.blockNotes.size(), 2u);
    EXPECT_EQ (player.blockNotes[0].offset, 20);
    // length holds an end sample: the start plus 1500, half of one 3000-sample step.
    EXPECT_EQ (player.blockNotes[0].length, 20 + 1500);
    EXPECT_NEAR (player.blockNotes[1].offset, 3020, 1);
    EXPECT_EQ (player.blockNotes[1].length, player.blockNotes[1].offset + 1500);

    // The playhead still reports the last of them.
    EXPECT_TRUE (result.stepped);
    // Step 1 is the second of the two steps started in this block, and the sample reported is that
    // step's own.
    EXPECT_EQ (result.step, 1);
    EXPECT_EQ (result.sample, player.blockNotes[1].offset);
}

TEST (BlockEngineTiming, EverySizeAndMultiplierPlaysItsStepsInOrder)
{
    for (int steps = 1; steps <= 8; ++steps)
    {
        for (int multiplier = 1; multiplier <= 4; ++multiplier)
        {
            BlockEnginePlayer player (512);
            // size and divide are zero-based: steps 3 and multiplier 2 store 2 and 1 and give six
            // notes, at 0, 4000, 8000 and so on, with pitches 60, 61, 62, 60, 61, 62.
            player.snapshot().size = steps - 1;
            player.snapshot().divide = multiplier - 1;
            numberSteps (player.snapshot());

            player.play (0, beat, { 0 });

            const auto count = steps * multiplier;
            ASSERT_EQ (player.notes.size(), (size_t) count) << steps << " x" << multiplier;

            for (int i = 0; i < count; ++i)
            {
                // numberSteps made each step's pitch its own index, so the note numbers show the
                // playing order.
                EXPECT_EQ (player.notes[(size_t) i].note, 60 + i % steps) << steps << " x" << multiplier;
                EXPECT_NEAR (player.notes[(size_t) i].start, (double) i * beat / count, 1.0)
                    << steps << " x" << multiplier;
            }
        }
    }
}

TEST (BlockEngineTiming, DirectionsPlayTheirOrders)
{
    auto play = [] (int direction, int steps)
    {
        BlockEnginePlayer player (512, 3);
        player.snapshot().size = steps - 1;
        player.snapshot().direction = direction;
        // Two chainer steps, one per beat, so each direction plays its order twice.
        player.play (0, 2 * beat, { 0, beat });
        return stepsOf (player);
    };

    EXPECT_EQ (play (0, 5), (std::vector<int> { 0, 1, 2, 3, 4, 0, 1, 2, 3, 4 }));
    EXPECT_EQ (play (1, 5), (std::vector<int> { 4, 3, 2, 1, 0, 4, 3, 2, 1, 0 }));

    // Direction 2 is only range-checked; 16 is eight steps times two chainer steps.
    const auto random = play (2, 8);
    ASSERT_EQ (random.size(), 16u);
    EXPECT_TRUE (std::all_of (random.begin(), random.end(), [] (int s) { return s >= 0 && s < 8; }));

    // The shuffled order plays every step once per chainer step.
    auto shuffled = play (3, 6);
    ASSERT_EQ (shuffled.size(), 12u);
    // Each half is sorted on its own, so the test passes only if every chainer step plays a full
    // permutation of the steps.
    std::sort (shuffled.begin(), shuffled.begin() + 6);
    std::sort (shuffled.begin() + 6, shuffled.end());
    EXPECT_EQ (shuffled, (std::vector<int> { 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5 }));
}

TEST (BlockEngineTiming, SwingMovesTheOddSteps)
{
    struct Case
    {
        float swing;
        double oddStart; // of step 1, eight steps to a beat
    };

    // Swing 0.5 moves step 1 by 600 samples, 0.2 of a 3000-sample step, and -0.5 moves it 600
    // samples earlier, while even steps stay on their grid at 6000.
    for (const auto& c : { Case { 0.0f, 3000 }, Case { 0.5f, 3600 }, Case { -0.5f, 2400 } })
    {
        BlockEnginePlayer player (512);
        player.snapshot().size = 7;
        player.swing = c.swing;
        player.play (0, beat, { 0 });

        ASSERT_EQ (player.notes.size(), 8u) << c.swing;
        EXPECT_NEAR (player.notes[1].start, c.oddStart, 1.0) << c.swing;
        EXPECT_NEAR (player.notes[2].start, 6000, 1.0) << c.swing;
        EXPECT_NEAR (player.notes[3].start, c.oddStart + 6000, 1.0) << c.swing;
    }
}

TEST (BlockEngineTiming, TimingShiftLandsAtItsOwnSampleWhateverTheBlockSize)
{
    struct Case
    {
        std::string name;
        float shift;
        int chainerStep;
        double firstStart;
    };

    // Shift 1 delays a step of an eight-step beat by about 499 samples, shift 0 advances it
    // as much; a step cannot start before its chainer step.
    const std::vector<Case> cases {
        { "delayed", 1.0f, 100, 100 + 498.6 },
        { "delayed from a block start", 1.0f, 0, 498.6 },
        { "advanced", 0.0f, 100, 100 },
        { "neutral", 0.5f, 333, 333 },
    };

    for (const auto& c : cases)
    {
        for (auto hostBlock : { 1, 7, 64, 512, 4096 })
        {
            BlockEnginePlayer player (hostBlock);
            player.snapshot().size = 7;

            for (size_t s = 0; s < 8; ++s)
                player.snapshot().shift[s] = c.shift;

            // Only the first note matters, and 4000 samples are enough to reach it even when its
            // shift delays it by about 499.
            player.play (0, 4000, { c.chainerStep });
            ASSERT_GE (player.notes.size(), 1u) << c.name << " " << hostBlock;
            EXPECT_NEAR (player.notes[0].start, c.firstStart, 1.0) << c.name << " " << hostBlock;
        }
    }
}

TEST (BlockEngineTiming, OneStepBlockWithTheLargestShiftStillPlays)
{
    for (auto hostBlock : { 1, 7, 64, 512, 4096 })
    {
        BlockEnginePlayer player (hostBlock);
        player.snapshot().size = 0;
        player.snapshot().shift[0] = 1.0f;

        // Each chainer step begins 5 samples into its beat, and each note must land after its own
        // chainer step but within that beat.
        const std::vector<int> chainerSteps { 5, beat + 5, 2 * beat + 5 };
        player.play (0, 3 * beat + 5, chainerSteps);

        ASSERT_EQ (player.notes.size(), 3u) << hostBlock;

        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_GT (player.notes[i].start, chainerSteps[i]) << hostBlock;
            EXPECT_LT (player.notes[i].start, chainerSteps[i] + beat) << hostBlock;
        }
    }
}

TEST (BlockEngineTiming, SameTransportPlaysTheSameNotesWhateverTheBlockSize)
{
    auto play = [] (int hostBlock)
    {
        BlockEnginePlayer player (hostBlock, 42);

        // Two snapshots are set up, and chainerSnapshot chooses which one the engine plays during
        // the middle call of the three.
        auto& a = player.snapshot (0);
        a.size = 4;
        a.divide = 1;

        for (size_t s = 0; s < 8; ++s)
        {
            a.pitch[s] = (int) (s * 5 % 12);
            a.octave[s] = (int) s % 5;
            a.velocity[s] = 0.1f * (float) s;
            a.gate[s] = 0.15f * (float) (s + 1);
            a.tie[s] = s % 3 == 0;
            a.shift[s] = (float) s / 7.0f;
            a.probability[s] = s == 2 ? 0.5f : 1.0f;
        }

        auto& b = player.snapshot (1);
        b.size = 7;
        b.direction = 1;

        for (size_t s = 0; s < 8; ++s)
            b.shift[s] = s % 2 == 0 ? 1.0f : 0.0f;

        player.scale.setScaleIndex (4);
        player.order = 1;
        player.transpose = 3;
        player.swing = 0.3f;

        // The transport is split into three calls, so a snapshot change takes effect exactly on a
        // chainer step boundary.
        player.play (0, 2 * beat, { 11, beat + 11 });
        player.chainerSnapshot = 1;
        player.play (2 * beat, 3 * beat, { 2 * beat + 11 });
        player.chainerSnapshot = 0;
        player.play (3 * beat, 5 * beat, { 3 * beat + 11, 4 * beat + 11 });
        return player.notes;
    };

    const auto expected = play (1);
    // A lower bound on the note count keeps the comparison from passing when both runs play
    // nothing.
    ASSERT_GT (expected.size(), 40u);

    for (auto hostBlock : { 7, 64, 512, 4096 })
    {
        const auto notes = play (hostBlock);
        ASSERT_EQ (notes.size(), expected.size()) << hostBlock;

        for (size_t i = 0; i < notes.size(); ++i)
        {
            // Start and end may differ by one sample, the rounding of summed phases, but pitch,
            // velocity and tie must match exactly.
            EXPECT_NEAR (notes[i].start, expected[i].start, 1) << hostBlock << " note " << i;
            EXPECT_NEAR (notes[i].end, expected[i].end, 1) << hostBlock << " note " << i;
            EXPECT_EQ (notes[i].note, expected[i].note) << hostBlock << " note " << i;
            EXPECT_EQ (notes[i].velocity, expected[i].velocity) << hostBlock << " note " << i;
            EXPECT_EQ (notes[i].tie, expected[i].tie) << hostBlock << " note " << i;
        }
    }
}

TEST (BlockEngineTiming, ClockRunsOnOnlyFromWhereItLastPlayed)
{
    // A fresh engine has no chainer step to finish: nothing starts before the first one.
    {
        BlockEnginePlayer player (4096);

        for (size_t s = 0; s < 8; ++s)
            player.snapshot().shift[s] = 0.0f;

        // Shift 0 would move the first step earlier, but it cannot start before the chainer step
        // at 300.
        player.play (0, 4096, { 300 });
        ASSERT_FALSE (player.notes.empty());
        EXPECT_EQ (player.notes[0].start, 300);
    }

    // After a jump in the song, the step that was still due in the old chainer step is dropped.
    {
        BlockEnginePlayer player (4096);
        player.snapshot().size = 0;
        player.snapshot().shift[0] = 1.0f;

        // A one-step block delayed by the largest shift falls past the end of this 4096-sample
        // call, so nothing sounds yet.
        player.play (0, 4096, { 0 });
        EXPECT_TRUE (player.notes.empty());

        // The jump to sample 40960 drops the step still due from before, and the new chainer
        // step's delayed step also falls past this call, so lastSteps stays empty.
        player.play (40960, 40960 + 4096, { 40960 + 300 });
        ASSERT_EQ (player.notes.size(), 0u);
        EXPECT_TRUE (player.lastSteps.empty());
    }
}
