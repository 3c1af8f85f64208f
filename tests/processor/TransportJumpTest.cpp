#include "host/HostSession.h"
#include "processor/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/PlaybackRun.h"

#include <gtest/gtest.h>

#include <functional>

// What the plug-in takes for a jump of the host's transport, and what it plays after one, against hosts
// that loop, give no beat, sum or round their beats, at every block size.
namespace
{
constexpr int beat = 24000; // samples at 120 BPM and 48 kHz

const std::vector<std::vector<int>>& jumpBlockSizes()
{
    static const std::vector<std::vector<int>> sizes { { 1 }, { 7 }, { 64 }, { 512 }, { 4096 }, { 8192 } };
    return sizes;
}

NoteList notesFrom (const NoteList& events, juce::int64 from, juce::int64 shift = 0)
{
    NoteList later;
    for (const auto& e : noteOnsOf (events))
        if (e.sample >= from)
            later.push_back ({ e.sample - shift, e.message });
    return later;
}

void set (Vuvedo2AudioProcessor& p, const juce::String& id, float value)
{
    p.setValueToValueTree (p.getParamIds().indexOf (id), value);
}

// The samples at which the pitch bend falls back: the cycles of a rising ramp.
int bendWrapsOf (const NoteList& events)
{
    auto wraps = 0, last = -1;
    for (const auto& e : modulationEventsOf (events))
    {
        if (! e.message.isPitchWheel())
            continue;
        const auto value = e.message.getPitchWheelValue();
        if (last - value > 4096)
            ++wraps;
        last = value;
    }
    return wraps;
}

// Every note-on of a list, with the number of note-ons of its key within the samples after it.
::testing::AssertionResult eachKeyStruckOncePerStep (const NoteList& events, int within)
{
    const auto ons = noteOnsOf (events);
    for (size_t i = 0; i < ons.size(); ++i)
        for (auto j = i + 1; j < ons.size() && ons[j].sample - ons[i].sample <= within; ++j)
            if (ons[j].message.getNoteNumber() == ons[i].message.getNoteNumber())
                return ::testing::AssertionFailure() << "key " << ons[i].message.getNoteNumber() << " struck at "
                                                     << ons[i].sample << " and again at " << ons[j].sample;
    return ::testing::AssertionSuccess();
}
} // namespace

TEST (TransportJumps, AJumpWhileTheHostLoopsPlacesTheBlockOnTheSongsGrid)
{
    // The default pattern, a chainer step per beat, in a loop of eight bars: ours from the jump on are the
    // uninterrupted run's, moved by the jump.
    const auto looping = [] (auto& t)
    {
        t.setLoop (0.0, 32.0);
        t.setLooping (true);
        t.play();
    };

    HostSession steady;
    steady.transportAt (0, looping);
    constexpr juce::int64 jumpAt = 34816, length = 4 * beat;

    Vuvedo2AudioProcessor reference;
    const auto uninterrupted = noteOnsOf (steady.run (reference, length + 10000, { 512 }).midiOut);

    for (const juce::int64 by : { 4800, -4800 })
    {
        HostSession session = steady;
        session.transportAt (jumpAt, [by] (auto& t) { t.locate ((double) (jumpAt + by) / beat); });

        NoteList expected;
        for (const auto& e : uninterrupted)
            if (e.sample >= jumpAt + by && e.sample < length + by)
                expected.push_back ({ e.sample - by, e.message });
        ASSERT_GE (expected.size(), 4u);

        for (const auto& sizes : jumpBlockSizes())
        {
            Vuvedo2AudioProcessor p;
            EXPECT_TRUE (sameEvents (expected, notesFrom (session.run (p, length, sizes).midiOut, jumpAt), 1))
                << "a jump by " << by << ", " << describeBlockSizes (sizes);
        }
    }
}

TEST (TransportJumps, AHostThatGivesNoBeatPlaysTheSongFromZeroOnThePluginsOwnClock)
{
    // The host starts at sample 0: one that gives its beats plays them from 0 too.
    HostSession withBeats;
    withBeats.transportAt (0, [] (auto& t) { t.play(); });
    HostSession noBeat = withBeats;
    noBeat.setPositionStyle (PositionStyle::noBeat);
    constexpr juce::int64 length = 10 * 48000;

    Vuvedo2AudioProcessor reference;
    const auto expected = noteOnsOf (withBeats.run (reference, length, { 512 }).midiOut);
    ASSERT_EQ (expected.size(), 80u);

    for (const auto& sizes : jumpBlockSizes())
    {
        Vuvedo2AudioProcessor p;
        EXPECT_TRUE (sameEvents (expected, noteOnsOf (noBeat.run (p, length, sizes).midiOut), 1))
            << describeBlockSizes (sizes);
    }

    // A free 2 Hz ramp on slot 1, bending the pitch: it wraps 19 times in 10 s, as with a host that gives beats.
    const auto bendsOf = [&] (const HostSession& session, const std::vector<int>& sizes)
    {
        Vuvedo2AudioProcessor p;
        set (p, "mod1_lfo_wave", 3.0f);
        set (p, "mod1_lfo_rate", (std::log (2.0f) + 4.6051702f) / 7.6009026f);
        set (p, "modmx1_src", 1.0f);
        set (p, "modmx1_trg", 102.0f);
        set (p, "modmx1_dep", 1.0f);
        return modulationEventsOf (session.run (p, length, sizes).midiOut);
    };

    for (const auto& sizes : jumpBlockSizes())
    {
        const auto bends = bendsOf (noBeat, sizes);
        EXPECT_EQ (bendWrapsOf (bends), 19) << describeBlockSizes (sizes);
        EXPECT_TRUE (sameEvents (bendsOf (withBeats, sizes), bends)) << describeBlockSizes (sizes);
    }
}

TEST (TransportJumps, AWrapRightAfterABlockReportedPastTheLoopEndIsNoJump)
{
    // A host that sums its beats and checks its loop between blocks: every fourth pass a block starts right
    // on the loop end, a hair past it in beats, before the host wraps. Block 8 plays the loop's chainer step,
    // five steps of a fifth of a beat; each pass plays them from the loop start.
    constexpr double rate = 96000.0;
    constexpr juce::int64 pass = 144000, fifth = pass / 5 * 2, length = 40 * pass;

    HostSession session (rate, 20.0);
    session.setPositionStyle (PositionStyle::summed);
    session.transportAt (0,
                         [] (auto& t)
                         {
                             t.setWrapsPastLoopEnd (true);
                             t.playLoop (1.75, 2.25);
                         });

    for (const auto& sizes : jumpBlockSizes())
    {
        Vuvedo2AudioProcessor p;
        set (p, "bc_stpblk2", 7.0f);
        set (p, "blk8_seqsize", 4.0f);
        for (int s = 1; s <= 5; ++s)
            set (p, "blk8_pitch_stp" + juce::String (s), (float) s);

        // Each pass restarts block 8 at its first step: its second step's key follows a fifth of a beat on.
        const auto ons = noteOnsOf (session.run (p, length, sizes).midiOut);
        auto firstSteps = 0;
        for (size_t i = 0; i + 1 < ons.size(); ++i)
        {
            if (ons[i].message.getNoteNumber() != 61)
                continue;
            ++firstSteps;
            EXPECT_EQ (ons[i + 1].message.getNoteNumber(), 62) << "after " << ons[i].sample;
            EXPECT_NEAR ((double) (ons[i + 1].sample - ons[i].sample), (double) fifth, 1.0)
                << "after " << ons[i].sample << ", " << describeBlockSizes (sizes);
        }
        EXPECT_GE (firstSteps, 39) << describeBlockSizes (sizes);
    }
}

TEST (TransportJumps, ARoundingHostWhoseSampleCountLiesBetweenItsBeatsPlaysTheNotesOfAnExactOne)
{
    struct Start
    {
        double ppq;
        std::vector<int> blockSize;
    };

    for (const auto& start : { Start { 2.7001, { 64 } }, Start { 2.1234, { 512 } }, Start { 2.1234, { 1024 } },
                               Start { 1.3002917, { 4096 } } })
    {
        HostSession exact;
        exact.transportAt (0,
                           [start] (auto& t)
                           {
                               t.locateBetweenSamples (start.ppq);
                               t.play();
                           });
        HostSession rounded = exact;
        rounded.setPositionStyle (PositionStyle::rounded);
        constexpr juce::int64 length = 6 * beat;

        Vuvedo2AudioProcessor reference, p;
        const auto expected = notesFrom (exact.run (reference, length, start.blockSize).midiOut, beat);
        ASSERT_GE (expected.size(), 10u);
        EXPECT_TRUE (sameEvents (expected, notesFrom (rounded.run (p, length, start.blockSize).midiOut, beat), 1))
            << "from beat " << start.ppq << ", " << describeBlockSizes (start.blockSize);
    }
}

TEST (TransportJumps, EachStepInAHostLoopStrikesItsKeyOnceAtEveryBlockSize)
{
    // Block 4 on the first chainer step, four positions to a step, its first step shifted early onto the
    // last samples of the chainer step.
    HostSession session (48000.0, 97.3);
    session.transportAt (0, [] (auto& t) { t.playLoop (0.5, 4.75); });
    constexpr juce::int64 length = 12 * 126000;

    const auto run = [&] (const std::vector<int>& sizes)
    {
        Vuvedo2AudioProcessor p;
        set (p, "bc_stpblk1", 3.0f);
        set (p, "blk4_seqdiv", 3.0f);
        set (p, "blk4_shift_stp1", 0.419f);
        return session.run (p, length, sizes).midiOut;
    };

    const auto expected = noteOnsOf (run ({ 100 }));
    ASSERT_GE (expected.size(), 40u);

    for (const auto& sizes :
         { std::vector<int> { 1 }, std::vector<int> { 7 }, std::vector<int> { 64 }, std::vector<int> { 100 },
           std::vector<int> { 512 }, std::vector<int> { 4096 }, std::vector<int> { 8192 } })
    {
        const auto events = run (sizes);
        EXPECT_TRUE (eachKeyStruckOncePerStep (events, 100)) << describeBlockSizes (sizes);
        EXPECT_TRUE (sameEvents (expected, noteOnsOf (events), 1)) << describeBlockSizes (sizes);
    }
}

TEST (TransportJumps, SyncedModulationInALoopShorterThanABlockIsTheSameAtEveryBlockSize)
{
    // A ramp over a bar on every block's pitch, in a loop of an eighth of a beat: every pass reads it where the
    // loop starts.
    HostSession session;
    session.transportAt (0, [] (auto& t) { t.playLoop (1.55, 1.675); });
    constexpr juce::int64 length = 64 * 3000;

    const auto run = [&] (const std::vector<int>& sizes)
    {
        Vuvedo2AudioProcessor p;
        set (p, "mod1_lfo_wave", 3.0f);
        set (p, "mod1_lfo_ratesync", 1.0f);
        set (p, "mod1_lfo_rate", 0.3f);
        set (p, "modmx1_src", 1.0f);
        set (p, "modmx1_trg", 1.0f);
        set (p, "modmx1_dep", 1.0f);
        return noteOnsOf (session.run (p, length, sizes).midiOut);
    };

    const auto expected = run ({ 1 });
    ASSERT_GE (expected.size(), 60u);

    // A wrap on a block boundary is found a sample later than one inside a block.
    for (const auto& sizes : jumpBlockSizes())
        EXPECT_TRUE (sameEvents (expected, run (sizes), 2)) << describeBlockSizes (sizes);
}

TEST (TransportJumps, AJumpInEveryBlockAllocatesNothing)
{
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocations cannot be counted here";

    // Every block somewhere else in a looping song, so that every block is taken for a jump.
    PlaybackRun run (512);
    run.playHead.looping = true;
    run.playHead.loopEndPpq = 32.0;
    run.events.reserve (100000);
    auto block = 0;
    const auto jumpEveryBlock = [&] (int blocks)
    {
        for (const auto end = block + blocks; block < end; ++block)
        {
            run.playHead.songSample = (juce::int64) block * 7919 * 61 % (32 * beat);
            run.run (512);
        }
    };

    // Once round first, so that every list has grown.
    jumpEveryBlock (100);
    ScopedAllocationCounter counter;
    jumpEveryBlock (400);
    EXPECT_EQ (counter.getCount(), 0);
}
