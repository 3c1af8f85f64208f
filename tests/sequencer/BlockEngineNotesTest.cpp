/*
 * Checks the notes the block engine plays without modulation: note numbers from pitch, octave,
 * global octave, transpose and scale; lengths from gate and step division; ties, probability, the
 * velocity floor, snapshot choice, transport stop, the limiting of bad values, and freedom from
 * allocation. Most tests call BlockEnginePlayer::play with a sample range and chainer step starts,
 * then read the collected notes and lastSteps. NoteLength and StoppedTransport also call playBlock
 * with a BcStepInfo to see the per-block result and the raw blockNotes, and the final case calls
 * VuvEDO2_SeqBlockEngine::processBlock directly on an engine that was never prepared.
 */
#include "support/AllocationCounter.h"
#include "support/BlockEnginePlayer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
constexpr int beat = BlockEnginePlayer::samplesPerBeat;

// A block of one step, so that one chainer step plays exactly one note.
void useOneStep (BlockEnginePlayer& player) { player.snapshot().size = 0; }
}

TEST (BlockEngine, NoteNumberFollowsPitchOctaveTransposeAndScale)
{
    struct Case
    {
        std::string name;
        int pitch;
        int octave;
        int globalOctave;
        int transpose;
        int order;
        int scaleIndex;
        int expected;
    };

    // The expected numbers fit 36 + 12 × (octave + global octave) + pitch + transpose, limited to
    // 0 to 127. In the last case the inputs are first limited to pitch 11, octave 0, global octave
    // 2 and transpose −12, which gives 36 + 24 + 11 − 12 = 59. In the major scale, 61 snaps down
    // to 60 when transposed before the quantiser but stays at 61 when transposed after.
    const std::vector<Case> cases {
        { "default step", 0, 2, 0, 0, 0, 0, 60 },
        { "pitch and octaves", 7, 3, -1, 0, 0, 0, 67 },
        { "transposed before", 0, 2, 0, 5, 0, 0, 65 },
        { "transposed after", 0, 2, 0, -5, 1, 0, 55 },
        { "after the quantiser, highest", 11, 4, 2, 12, 1, 0, 127 },
        { "before the quantiser, highest", 11, 4, 2, 12, 0, 0, 127 },
        { "before the quantiser, lowest", 0, 0, -2, -12, 0, 0, 0 },
        { "after the quantiser, lowest", 0, 0, -2, -12, 1, 0, 0 },
        { "major scale snaps a black key down", 1, 2, 0, 0, 0, 1, 60 },
        { "major scale, transpose before snaps back", 0, 2, 0, 1, 0, 1, 60 },
        { "major scale, transpose after moves off the scale", 0, 2, 0, 1, 1, 1, 61 },
        { "values beyond their ranges are limited first", 40, -5, 9, -50, 0, 0, 59 },
    };

    for (const auto& c : cases)
    {
        BlockEnginePlayer player (4096);
        useOneStep (player);
        player.snapshot().pitch[0] = c.pitch;
        player.snapshot().octave[0] = c.octave;
        player.globalOctave = c.globalOctave;
        player.transpose = c.transpose;
        player.order = c.order;
        player.scale.setScaleIndex (c.scaleIndex);

        player.play (0, 4096, { 0 });
        ASSERT_EQ (player.notes.size(), 1u) << c.name;
        EXPECT_EQ (player.notes[0].note, c.expected) << c.name;
    }
}

TEST (BlockEngine, NoteLengthIsTheGatedStepLengthFromTheHostBlockStart)
{
    struct Case
    {
        std::string name;
        float gate;
        int steps;
        int multiplier;
        float chainerStepBeats;
        int chainerOffset;
        int expectedLength; // -1: no note
    };

    // Each step lasts chainer length / (steps × multiplier) samples, with one beat being 24000.
    // Eight steps at gate 0.5 give 1500, plus offset 100, making 1600. Four doubled steps over two
    // beats give 48000 / 8 = 6000, × 0.25 = 1500. Three steps give 8000 × 0.5 + 10 = 4010.
    const std::vector<Case> cases {
        { "half gate, step at 100", 0.5f, 8, 1, 1.0f, 100, 1600 },
        { "full gate", 1.0f, 8, 1, 1.0f, 0, 3000 },
        { "quarter gate, doubled, two-beat chainer step", 0.25f, 4, 2, 2.0f, 0, 1500 },
        { "three steps", 0.5f, 3, 1, 1.0f, 10, 4010 },
        { "gate 0 plays nothing", 0.0f, 8, 1, 1.0f, 300, -1 },
    };

    for (const auto& c : cases)
    {
        BlockEnginePlayer player (512);
        player.snapshot().size = c.steps - 1;
        player.snapshot().divide = c.multiplier - 1;
        player.snapshot().gate[0] = c.gate;
        player.chainerStepBeats = c.chainerStepBeats;

        BcStepInfo info;
        info.offset = c.chainerOffset;
        info.speedFactor = c.chainerStepBeats;
        // The speed factor and phase increment describe a chainer step of chainerStepBeats beats,
        // matching the player's own setting.
        info.phaseInc = 1.0 / (64.0 * beat * c.chainerStepBeats);
        const auto result = player.playBlock (0, 512, info);

        // The step start is reported at the chainer offset even when gate 0 plays no note.
        EXPECT_TRUE (result.stepped) << c.name;
        EXPECT_EQ (result.step, 0) << c.name;
        EXPECT_EQ (result.sample, c.chainerOffset) << c.name;

        if (c.expectedLength < 0)
        {
            EXPECT_TRUE (player.blockNotes.empty()) << c.name;
            continue;
        }

        ASSERT_EQ (player.blockNotes.size(), 1u) << c.name;
        const auto& note = player.blockNotes[0];
        EXPECT_EQ (note.length, c.expectedLength) << c.name;
        EXPECT_EQ (note.offset, c.chainerOffset) << c.name;
        // Unmodulated notes carry the default velocity 0.945, no tie and channel 1.
        EXPECT_FLOAT_EQ (note.velocity, 0.945f) << c.name;
        EXPECT_FALSE (note.tie) << c.name;
        EXPECT_EQ (note.channel, 1) << c.name;
    }
}

TEST (BlockEngine, SilentStepsStillReportTheirStart)
{
    struct Case
    {
        std::string name;
        bool on;
        float probability;
        float gate;
    };

    // Three ways a step can be silent. Each must still appear in lastSteps at sample 40, where the
    // chainer step began.
    for (const auto& c : { Case { "off", false, 1.0f, 0.5f }, Case { "probability 0", true, 0.0f, 0.5f },
                           Case { "gate 0", true, 1.0f, 0.0f } })
    {
        BlockEnginePlayer player (512);
        useOneStep (player);
        player.snapshot().onOff[0] = c.on;
        player.snapshot().probability[0] = c.probability;
        player.snapshot().gate[0] = c.gate;

        player.play (0, 512, { 40 });
        EXPECT_TRUE (player.notes.empty()) << c.name;
        ASSERT_EQ (player.lastSteps.size(), 1u) << c.name;
        EXPECT_EQ (player.lastSteps[0].step, 0) << c.name;
        EXPECT_EQ (player.lastSteps[0].sample, 40) << c.name;
    }
}

TEST (BlockEngine, TiedStepYieldsATiedNote)
{
    BlockEnginePlayer player (4096);
    useOneStep (player);
    player.snapshot().tie[0] = true;

    player.play (0, 4096, { 0 });
    ASSERT_EQ (player.notes.size(), 1u);
    EXPECT_TRUE (player.notes[0].tie);
}

TEST (BlockEngine, ProbabilityDecidesHowOftenAStepSounds)
{
    // One step per chainer step, one chainer step per 512-sample host block.
    auto count = [] (float probability, juce::int64 seed, std::vector<bool>* pattern = nullptr)
    {
        BlockEnginePlayer player (512, seed);
        useOneStep (player);
        player.snapshot().probability[0] = probability;
        int sounded = 0;

        for (int block = 0; block < 2000; ++block)
        {
            const auto before = player.notes.size();
            player.play (block * 512, (block + 1) * 512, { block * 512 });
            sounded += (int) (player.notes.size() - before);

            if (pattern != nullptr)
                pattern->push_back (player.notes.size() > before);
        }

        return sounded;
    };

    EXPECT_EQ (count (1.0f, 1), 2000);
    EXPECT_EQ (count (0.0f, 1), 0);
    EXPECT_EQ (count (0.0f, 77), 0);

    // Wide bounds around the expected 1000 for 0.5 and 500 for 0.25 over 2000 steps.
    const auto half = count (0.5f, 5);
    EXPECT_GT (half, 850);
    EXPECT_LT (half, 1150);

    const auto quarter = count (0.25f, 5);
    EXPECT_GT (quarter, 400);
    EXPECT_LT (quarter, 600);

    std::vector<bool> first, again, other;
    count (0.5f, 9, &first);
    count (0.5f, 9, &again);
    count (0.5f, 10, &other);
    // The same seed must give the same pattern, and another seed a different one.
    EXPECT_EQ (first, again);
    EXPECT_NE (first, other);
}

TEST (BlockEngine, NoteOnVelocityNeverRoundsToZero)
{
    struct Case
    {
        std::string name;
        float velocity;
        float modulation;
        float expected;
    };

    // Velocity is floored at 1/127, so that scaling by 127 and rounding gives at least 1. Without
    // the floor, 0.003 × 127 ≈ 0.38 would round to 0. 0.9 + 0.5 is limited to 1.
    const std::vector<Case> cases {
        { "velocity 0", 0.0f, 0.0f, 1.0f / 127.0f },
        { "velocity that rounds to 0", 0.003f, 0.0f, 1.0f / 127.0f },
        { "modulated below 0", 0.3f, -1.0f, 1.0f / 127.0f },
        { "modulated above 1", 0.9f, 0.5f, 1.0f },
        { "unchanged", 0.5f, 0.0f, 0.5f },
    };

    for (const auto& c : cases)
    {
        BlockEnginePlayer player (4096);
        useOneStep (player);
        player.snapshot().velocity[0] = c.velocity;

        if (c.modulation != 0.0f)
        {
            player.setSignal (1, 1.0f);
            player.blockMods.add ({ 0, 1, 5, c.modulation, 0.0f, 1.0f });
        }

        player.play (0, 4096, { 0 });
        ASSERT_EQ (player.notes.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ (player.notes[0].velocity, c.expected) << c.name;
        EXPECT_GE (juce::roundToInt (player.notes[0].velocity * 127.0f), 1) << c.name;
    }
}

TEST (BlockEngine, SnapshotIsChosenWhenTheChainerStepBegins)
{
    BlockEnginePlayer player (512);

    // One step played twice per chainer step (divide 1 doubles it), with pitch equal to the
    // snapshot index, so each note number shows which snapshot played.
    for (int s = 0; s < BlkData::numSnapshots; ++s)
    {
        player.snapshot (s).size = 0;
        player.snapshot (s).divide = 1;
        player.snapshot (s).pitch[0] = s;
    }

    // The block's own current snapshot, as it is when the chainer step begins.
    player.model.currentSnapshot = 2;
    player.play (0, 6000, { 0 });
    // The change comes halfway through the chainer step, yet the second note, at 12000 samples,
    // still uses snapshot 2.
    player.model.currentSnapshot = 5;
    player.play (6000, beat);
    EXPECT_EQ (player.noteNumbers(), (std::vector<int> { 62, 62 }));

    player.play (beat, 2 * beat, { beat });
    EXPECT_EQ (player.noteNumbers(), (std::vector<int> { 62, 62, 65, 65 }));

    // A chosen snapshot.
    player.chainerSnapshot = 3;
    player.play (2 * beat, 3 * beat, { 2 * beat });
    EXPECT_EQ (player.noteNumbers(), (std::vector<int> { 62, 62, 65, 65, 63, 63 }));
}

TEST (BlockEngine, StoppedTransportLeavesEverythingAsItWas)
{
    BlockEnginePlayer player (512);
    player.snapshot().size = 7;
    player.play (0, 1024, { 0 });
    ASSERT_EQ (player.notes.size(), 1u);

    // Stopped blocks yield nothing and do not run the clock: the next step is still 3000
    // played samples after the first.
    player.started = false;
    player.play (1024, 1024 + 512 * 20, { 2048 });
    EXPECT_EQ (player.notes.size(), 1u);
    EXPECT_EQ (player.lastSteps.size(), 1u);

    BcStepInfo info;
    // When stopped, playBlock reports no step, with step and sample both −1.
    const auto result = player.playBlock (0, 512, info);
    EXPECT_FALSE (result.stepped);
    EXPECT_EQ (result.step, -1);
    EXPECT_EQ (result.sample, -1);

    player.started = true;
    // The clock resumes where it stopped. 1024 samples were played, so the next step comes 1976
    // samples later, at 20 × 512 + 3000.
    player.play (20 * 512 + 1024, 20 * 512 + 4096);
    ASSERT_EQ (player.notes.size(), 2u);
    EXPECT_NEAR (player.notes[1].start - 20 * 512, 3000, 1);
}

TEST (BlockEngine, BadValuesNeverLeaveTheirRanges)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<float>::infinity();

    BlockEnginePlayer player (512);

    // Every snapshot field, the current snapshot, the global settings, the signals and the
    // assignments are set outside their ranges or to NaN or infinity.
    for (auto& snapshot : player.model.snapshots)
    {
        snapshot.direction = 9;
        snapshot.size = 20;
        snapshot.divide = -3;

        for (size_t s = 0; s < 8; ++s)
        {
            snapshot.pitch[s] = s % 2 == 0 ? 99 : -99;
            snapshot.octave[s] = s % 2 == 0 ? -7 : 70;
            snapshot.velocity[s] = s % 2 == 0 ? nan : -infinity;
            snapshot.gate[s] = s % 2 == 0 ? infinity : 0.7f;
            snapshot.probability[s] = s % 2 == 0 ? infinity : 2.0f;
            snapshot.shift[s] = s % 2 == 0 ? nan : 5.0f;
        }
    }

    player.model.currentSnapshot = 40;
    player.globalOctave = 100;
    player.transpose = -1000;
    player.order = 7;
    player.swing = nan;
    player.setSignal (1, nan);
    player.setSignal (2, infinity);
    // Slots 9, 0 and −4, target 99, a NaN amount and minimum, and an infinite range are mixed with
    // ordinary assignments.
    player.blockMods = listOf ({ { 0, 1, 1, 1.0f, 0.0f, 1.0f },
                                 { 1, 2, 4, nan, 0.0f, 1.0f },
                                 { 2, 9, 9, 1.0f, 0.0f, 1.0f },
                                 { 3, 0, 10, 1.0f, 0.0f, 1.0f },
                                 { 4, 2, 11, 1.0f, 0.0f, 1.0f },
                                 { 5, 1, 99, 1.0f, 0.0f, 1.0f },
                                 { 6, -4, 6, 1.0f, nan, 1.0f },
                                 { 7, 2, 13, 1.0f, 0.0f, infinity },
                                 { 8, 1, 1, 1.0f, 0.0f, 1.0f } });
    player.globalMods = listOf ({ { 0, 2, 12, -1.0f, 0.0f, 1.0f } }, ModAssignmentList::Kind::globalValues);

    player.play (0, 4 * beat, { 0, beat, 2 * beat, 3 * beat });

    // Chainer answers that a damaged host could give.
    for (auto offset : { 600, 511, -7 })
    {
        BcStepInfo info;
        info.offset = offset;
        info.snapshot = 12;
        info.phaseInc = std::numeric_limits<double>::quiet_NaN();
        info.speedFactor = nan;
        // Offsets past the block, at its last sample and negative, together with snapshot 12 and
        // NaN speed values.
        player.playBlock (4 * beat, 512, info);
    }

    EXPECT_FALSE (player.notes.empty());

    // Whatever went in, each note must stay within 0 to 127, have a velocity from 1/127 to 1, and
    // end no earlier than it starts.
    for (const auto& note : player.notes)
    {
        EXPECT_TRUE (note.note >= 0 && note.note <= 127);
        EXPECT_TRUE (note.velocity >= 1.0f / 127.0f && note.velocity <= 1.0f);
        EXPECT_GE (note.end, note.start);
    }

    for (const auto& step : player.lastSteps)
        EXPECT_TRUE (step.step >= 0 && step.step < 8);

    // An engine that was never prepared plays nothing.
    BlkData model;
    VuvEDO2_SeqBlockEngine unprepared (model);
    std::vector<TrigNoteData> notes;
    notes.reserve (64);
    juce::MidiBuffer midi;
    OrvRootScaleHandler scale;
    juce::dsp::AudioBlock<float> noSignal;
    BcStepInfo info;
    info.offset = 0;
    // An engine that was never prepared must report no step and write no note.
    const auto result = unprepared.processBlock (midi, true, 0.0, 0, 0, 0, 0.0f, scale, info, notes, noSignal,
                                                 ModAssignmentList(), ModAssignmentList(), 0, 512);
    EXPECT_FALSE (result.stepped);
    EXPECT_TRUE (notes.empty());
}

TEST (BlockEngine, PlayingAllocatesNothing)
{
    BlockEnginePlayer player (512);
    player.snapshot().size = 7;
    player.snapshot().divide = 3;
    player.snapshot().direction = 3;
    player.snapshot().probability[3] = 0.5f;
    player.setSignal (1, 0.7f);
    player.setSignal (4, 0.2f);
    player.blockMods = listOf ({ { 0, 1, 1, 0.5f, 0.0f, 1.0f },
                                 { 1, 4, 9, 0.3f, 0.0f, 1.0f },
                                 { 2, 1, 10, 0.3f, 0.0f, 1.0f },
                                 { 3, 4, 11, 0.2f, 0.0f, 1.0f },
                                 { 4, 1, 7, -0.2f, 0.0f, 1.0f } });
    player.globalMods = listOf ({ { 5, 1, 13, 0.4f, 0.0f, 1.0f } }, ModAssignmentList::Kind::globalValues);
    // The player's own vectors are reserved up front, so their growth is not counted against the
    // engine.
    player.notes.reserve (10000);
    player.lastSteps.reserve (10000);

    // This first beat runs before counting starts, so only the later blocks and the sync and tempo
    // calls are counted.
    player.play (0, beat, { 0 });

    const std::vector<int> chainerSteps { 2 * beat + 5, 5 * beat + 300, 9 * beat, 14 * beat + 511 };

    ScopedAllocationCounter counter;
    // Nineteen beats with four chainer steps, including mid-block offsets and one at a block's
    // last sample, followed by syncToHost and setBpm, all inside the counted span.
    player.play (beat, 20 * beat, chainerSteps);
    player.engine.syncToHost (3.25);
    player.engine.setBpm (97.0);
    EXPECT_EQ (counter.getCount(), 0);
    // More than 100 notes confirms that the counted span actually played.
    EXPECT_GT (player.notes.size(), 100u);
}
