/*
 * Drives the block sequencer engine through BlockEnginePlayer with modulation assignments and
 * checks the notes and step starts it produces. In each six-value ModAssignment the cases change
 * the second value to pick the signal slot filled by setSignal, the third to pick the target, the
 * fourth to set the amount, and the last two as a minimum and range that shape the signal. Block
 * assignments go into blockMods and global ones into globalMods. Each test sets signals and
 * assignments, calls play with the chainer step starts, then reads notes and lastSteps.
 */
#include "support/BlockEnginePlayer.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// With eight steps in a one-beat chainer step, each step lasts beat / 8 samples, which is 3000 in
// the expected values below.
constexpr int beat = BlockEnginePlayer::samplesPerBeat;
}

TEST (BlockEngineModulation, StepTargetsChangeTheNote)
{
    struct Case
    {
        std::string name;
        ModAssignment assignment;
        bool global;
        int expectedNote; // -1: no note
        float expectedVelocity;
        bool expectedTie;
        int expectedLength;
    };

    // The step: pitch 3, octave 2, velocity 0.5, gate 0.5, untied, on; eight steps a beat.
    const std::vector<Case> cases {
        { "pitch up", { 0, 1, 1, 0.5f, 0.0f, 1.0f }, false, 68, 0.5f, false, 1500 },
        { "pitch down, limited at 0", { 0, 1, 1, -1.0f, 0.0f, 1.0f }, false, 60, 0.5f, false, 1500 },
        { "min and range shape the signal", { 0, 1, 1, 1.0f, 0.5f, 0.5f }, false, 71, 0.5f, false, 1500 },
        { "another source slot", { 0, 3, 1, 0.5f, 0.0f, 1.0f }, false, 65, 0.5f, false, 1500 },
        { "octave up", { 0, 1, 4, 0.5f, 0.0f, 1.0f }, false, 87, 0.5f, false, 1500 },
        { "octave up, limited at 4", { 0, 1, 4, 1.0f, 0.0f, 1.0f }, false, 87, 0.5f, false, 1500 },
        { "velocity down", { 0, 1, 5, -0.25f, 0.0f, 1.0f }, false, 63, 0.25f, false, 1500 },
        { "gate up", { 0, 1, 6, 0.25f, 0.0f, 1.0f }, false, 63, 0.5f, false, 2250 },
        { "gate down to 0 plays nothing", { 0, 1, 6, -0.5f, 0.0f, 1.0f }, false, -1, 0.0f, false, 0 },
        { "slur ties", { 0, 1, 3, 0.6f, 0.0f, 1.0f }, false, 63, 0.5f, true, 1500 },
        { "slur below one half leaves it untied", { 0, 1, 3, 0.4f, 0.0f, 1.0f }, false, 63, 0.5f, false, 1500 },
        { "on/off switches off", { 0, 1, 2, -0.6f, 0.0f, 1.0f }, false, -1, 0.0f, false, 0 },
        { "probability down to 0 silences", { 0, 1, 7, -1.0f, 0.0f, 1.0f }, false, -1, 0.0f, false, 0 },
        { "none changes nothing", { 0, 1, 8, 1.0f, 0.0f, 1.0f }, false, 63, 0.5f, false, 1500 },
        { "unknown code changes nothing", { 0, 1, 42, 1.0f, 0.0f, 1.0f }, false, 63, 0.5f, false, 1500 },
        { "global octave", { 0, 1, 12, 0.5f, 0.0f, 1.0f }, true, 75, 0.5f, false, 1500 },
        { "transpose", { 0, 1, 13, 0.5f, 0.0f, 1.0f }, true, 69, 0.5f, false, 1500 },
    };

    for (const auto& c : cases)
    {
        // A 512-sample host block: with steps 3000 samples apart, only step 0 starts in it.
        BlockEnginePlayer player (512);
        auto& step = player.snapshot();
        step.size = 7;
        step.pitch[0] = 3;
        step.velocity[0] = 0.5f;
        // Slot 1 is at full scale and slot 3 at half. Only the case reading slot 3 gets the
        // smaller rise, 65 instead of 68.
        player.setSignal (1, 1.0f);
        player.setSignal (3, 0.5f);
        (c.global ? player.globalMods : player.blockMods).add (c.assignment);

        player.play (0, 512, { 0 });
        // A step start is reported even when modulation silences its note.
        ASSERT_EQ (player.lastSteps.size(), 1u) << c.name;

        if (c.expectedNote < 0)
        {
            EXPECT_TRUE (player.notes.empty()) << c.name;
            continue;
        }

        ASSERT_EQ (player.notes.size(), 1u) << c.name;
        EXPECT_EQ (player.notes[0].note, c.expectedNote) << c.name;
        EXPECT_FLOAT_EQ (player.notes[0].velocity, c.expectedVelocity) << c.name;
        EXPECT_EQ (player.notes[0].tie, c.expectedTie) << c.name;
        EXPECT_EQ (player.notes[0].end, c.expectedLength) << c.name;
    }
}

TEST (BlockEngineModulation, OnOffModulationTurnsAnOffStepOn)
{
    BlockEnginePlayer player (512);
    player.snapshot().onOff[0] = false;
    player.setSignal (1, 1.0f);
    // The step is off in the snapshot, and an on/off amount of 0.6 on a full signal must switch it
    // on.
    player.blockMods.add ({ 0, 1, 2, 0.6f, 0.0f, 1.0f });

    player.play (0, 512, { 0 });
    EXPECT_EQ (player.notes.size(), 1u);
}

TEST (BlockEngineModulation, StepPositionMovesTheStepThatPlays)
{
    struct Case
    {
        float move;
        std::vector<int> steps;
    };

    // Eight steps with pitch k on step k: the third start is step 2 moved.
    for (const auto& c : { Case { -0.5f, { 3, 2, 1, 0, 0, 1, 2, 3 } }, Case { 0.95f, { 7, 0, 1, 2, 3, 4, 5, 6 } },
                           Case { 0.0f, { 0, 1, 2, 3, 4, 5, 6, 7 } } })
    {
        BlockEnginePlayer player (512);
        player.snapshot().size = 7;

        for (int s = 0; s < 8; ++s)
            player.snapshot().pitch[(size_t) s] = s;

        player.setSignal (2, 1.0f);
        player.blockMods.add ({ 0, 2, 11, c.move * 0.5f, 0.0f, 1.0f });
        player.blockMods.add ({ 1, 2, 11, c.move * 0.5f, 0.0f, 1.0f });
        player.play (0, beat, { 0 });

        std::vector<int> played;

        for (const auto& s : player.lastSteps)
            played.push_back (s.step);

        EXPECT_EQ (played, c.steps) << c.move;
        ASSERT_EQ (player.notes.size(), 8u);
        // The third note carries the moved step's pitch, which is 60 plus the step's index.
        EXPECT_EQ (player.notes[2].note, 60 + c.steps[2]) << c.move;
    }
}

TEST (BlockEngineModulation, DirectionAndSwingApplyToTheWholeHostBlock)
{
    {
        BlockEnginePlayer player (512);
        player.snapshot().size = 7;
        player.setSignal (1, 1.0f);
        // Direction at 0.5 on a full signal turns eight forward steps into 7 down to 0.
        player.blockMods.add ({ 0, 1, 9, 0.5f, 0.0f, 1.0f });
        player.play (0, beat, { 0 });

        std::vector<int> played;

        for (const auto& s : player.lastSteps)
            played.push_back (s.step);

        EXPECT_EQ (played, (std::vector<int> { 7, 6, 5, 4, 3, 2, 1, 0 }));
    }

    {
        // 0.5 + 0.6 is limited to 0.9: the odd steps come 0.36 steps late.
        BlockEnginePlayer player (512);
        player.snapshot().size = 7;
        player.swing = 0.5f;
        player.setSignal (1, 1.0f);
        player.blockMods.add ({ 0, 1, 10, 0.6f, 0.0f, 1.0f });
        player.play (0, beat, { 0 });

        ASSERT_EQ (player.notes.size(), 8u);
        // Step 1 lands at 3000 + 0.36 × 3000 = 4080, while even step 2 stays on its grid at 6000.
        EXPECT_NEAR (player.notes[1].start, 4080, 1);
        EXPECT_NEAR (player.notes[2].start, 6000, 1);
    }
}

TEST (BlockEngineModulation, ModulatedSwingMovesStepsInShortHostBlocks)
{
    // Most short host blocks start no step; whether one could start depends on the modulated swing.
    const auto starts = [] (float swing, bool modulated)
    {
        BlockEnginePlayer player (64);
        player.snapshot().size = 7;
        player.swing = swing;

        if (modulated)
        {
            player.setSignal (1, 1.0f);
            player.blockMods.add ({ 0, 1, 10, -0.5f, 0.0f, 1.0f });
        }

        player.play (0, beat, { 0 });

        std::vector<int> samples;

        for (const auto& note : player.notes)
            samples.push_back (note.start);

        return samples;
    };

    // Swing 0.75 modulated down by 0.5 starts the odd steps earlier than the unmodulated swing would.
    const auto swung = starts (0.25f, false);
    ASSERT_EQ (swung.size(), 8u);
    // The two unmodulated swings must differ, or the equality below would prove nothing.
    EXPECT_NE (swung, starts (0.75f, false));
    EXPECT_EQ (starts (0.75f, true), swung);
}

TEST (BlockEngineModulation, BlockWideValuesComeFromThisHostBlockOnly)
{
    // The signal block is longer than the host block; what lies beyond it is an earlier
    // block's and must not turn the direction.
    BlockEnginePlayer player (4096);
    player.setSignal (1, 1.0f);
    // Only the first 512 samples, the part the first host block reads, are zeroed. The rest stays
    // at 1 and would reverse the direction if it were read.
    juce::FloatVectorOperations::fill (player.signal.getWritePointer (0), 0.0f, 512);
    player.blockMods.add ({ 0, 1, 9, 1.0f, 0.0f, 1.0f });

    for (int block = 0; block < 4; ++block)
        player.play (block * 512, (block + 1) * 512, { 0 });

    ASSERT_FALSE (player.lastSteps.empty());
    // With the direction left unmodulated, the first step to start is step 0.
    EXPECT_EQ (player.lastSteps[0].step, 0);
}

TEST (BlockEngineModulation, GlobalAssignmentsCountOncePerStep)
{
    // Two steps in one host block, each raised by 6 semitones.
    BlockEnginePlayer player (4096);
    player.snapshot().size = 7;
    player.setSignal (1, 1.0f);
    player.globalMods.add ({ 0, 1, 13, 0.5f, 0.0f, 1.0f });
    player.blockMods.add ({ 1, 1, 8, 0.5f, 0.0f, 1.0f });

    player.play (0, 4096, { 0 });
    // Steps at 0 and 3000 fall in the first 4096 samples, each 60 + 6 = 66. The step at 6000 comes
    // in the next call, with no new chainer step given, and must get the +6 exactly once as well.
    EXPECT_EQ (player.noteNumbers(), (std::vector<int> { 66, 66 }));

    player.play (4096, 8192);
    EXPECT_EQ (player.noteNumbers(), (std::vector<int> { 66, 66, 66 }));
}
