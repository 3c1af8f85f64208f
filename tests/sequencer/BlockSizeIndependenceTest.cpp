#include "host/HostSession.h"
#include "params/ParamLayout.h"
#include "processor/PluginProcessor.h"
#include "support/ModulatedProcessor.h"

#include <gtest/gtest.h>

#include <functional>

// The processor's notes over scripted host sessions that only a block size could tell apart.
namespace
{
constexpr int beat = 24000; // samples at 120 BPM and 48 kHz

// Block 1's step rows: parameter index of step s (1..8).
int tieOf (int s) { return ParamLayout::blockFirstStepOffset + 2 * ParamLayout::stepsPerBlock + s - 1; }

NoteList play (Vuvedo2AudioProcessor& p, const HostSession& session, juce::int64 length, const std::vector<int>& sizes)
{
    return session.run (p, length, sizes).midiOut;
}

// The sample of the first note-off of key after sample from, -1 none.
juce::int64 noteOffAfter (const NoteList& events, int key, juce::int64 from)
{
    for (const auto& e : events)
        if (e.sample > from && e.message.isNoteOff() && e.message.getNoteNumber() == key)
            return e.sample;
    return -1;
}
} // namespace

TEST (BlockSizeIndependence, AShortLoopWhoseWrapFallsOnABlockBoundaryRestartsAsOneInsideABlock)
{
    // Half a beat at 20 BPM: the wrap falls on a block boundary at block size 1 (and at every size that
    // divides the loop), inside a block at the others.
    HostSession session (48000.0, 20.0);
    session.transportAt (0, [] (auto& t) { t.playLoop (1.25, 1.75); });
    constexpr juce::int64 pass = 72000;
    constexpr juce::int64 length = 12 * pass;

    Vuvedo2AudioProcessor reference;
    const auto expected = noteOnsOf (play (reference, session, length, { 64 }));
    ASSERT_GE (expected.size(), 12u);

    for (const auto& sizes : { std::vector<int> { 1 }, std::vector<int> { 4000 }, std::vector<int> { 4096 },
                               std::vector<int> { 13, 500, 1, 4096, 77, 2 } })
    {
        Vuvedo2AudioProcessor p;
        EXPECT_TRUE (sameEvents (expected, noteOnsOf (play (p, session, length, sizes)), 1))
            << describeBlockSizes (sizes);
    }
}

TEST (BlockSizeIndependence, ANoteTiedIntoTheSamePitchEndsOnTheSameSampleAtEveryBlockSize)
{
    // Block 1's fourth step, a beat long at chainer speed 2, tied into the next block's first step.
    HostSession session;
    session.transportAt (0, [] (auto& t) { t.play(); });
    constexpr juce::int64 length = 6 * beat;

    juce::int64 expectedEnd = -1;

    for (const auto& sizes : { std::vector<int> { 1 }, std::vector<int> { 512 }, std::vector<int> { 8192 },
                               std::vector<int> { 13, 500, 1, 4096, 77, 2 } })
    {
        Vuvedo2AudioProcessor p;
        p.setValueToValueTree (tieOf (4), 1.0f);
        p.setValueToValueTree (ParamLayout::chainerSpeed, 2.0f);
        const auto events = play (p, session, length, sizes);

        const auto ons = noteOnsOf (events);
        const auto tied = std::find_if (ons.begin(), ons.end(), [] (const auto& e) { return e.sample >= 3 * beat; });
        ASSERT_NE (tied, ons.end());
        ASSERT_LT (tied->sample, 3 * beat + 8);

        const auto end = noteOffAfter (events, tied->message.getNoteNumber(), tied->sample);

        // Extended past the next step's own gate (half a beat) by 77 % of the tied note's (another 9240 samples).
        if (expectedEnd < 0)
        {
            expectedEnd = end;
            EXPECT_NEAR ((double) end, 4 * beat + beat / 2 + 9240 + 5, 2.0);
        }

        EXPECT_EQ (end, expectedEnd) << describeBlockSizes (sizes);
    }
}

TEST (BlockSizeIndependence, AStepReadsItsModulationFiveSamplesOnAlsoPastTheHostBlock)
{
    // Block 1's pitch follows a signal that steps every sample, so a note's pitch tells the sample it
    // was read at. At blocks of 296 samples some steps fall a few samples before the 256th of theirs.
    constexpr juce::int64 startSample = 6;
    const auto signal = [] (juce::int64 q) { return ((float) (q % 12) + 0.5f) / 12.0f; };

    HostSession session;
    session.transportAt (startSample, [] (auto& t) { t.play(); });
    constexpr juce::int64 length = 18 * 4 * beat;

    for (const auto& sizes : { std::vector<int> { 7 }, std::vector<int> { 64 }, std::vector<int> { 296 },
                               std::vector<int> { 512 }, std::vector<int> { 4096 } })
    {
        ModulatedProcessor m;
        m.signalIn (1, signal);
        m.row (1, 1.0f, 12.0f, 1.0f);
        const auto ons = noteOnsOf (play (m.p, session, length, sizes));
        auto checked = 0;

        for (const auto& on : ons)
        {
            if ((on.sample - startSample) % (4 * beat) >= beat)
                continue;

            // The note-on follows its step by a sample; the step reads five samples on, in whichever host
            // block that falls.
            const auto read = on.sample - 1 + 5;
            EXPECT_EQ (on.message.getNoteNumber(), 60 + (int) ((read - startSample) % 12))
                << "note-on at " << on.sample << ", " << describeBlockSizes (sizes);
            ++checked;
        }

        EXPECT_EQ (checked, 18 * 4) << describeBlockSizes (sizes);
    }
}

TEST (BlockSizeIndependence, AModulatedPatternPlaysTheNotesOfSingleSamplesAtEveryBlockSize)
{
    // Every block's pitch follows a ramp over each sixteenth (the default pattern's step) that wraps
    // between a step and its read point: read there it adds nothing to the pitch, read earlier eleven.
    constexpr juce::int64 sixteenth = beat / 4;
    const auto ramp = [] (juce::int64 q) { return (float) ((q + sixteenth - 7) % sixteenth) / (float) sixteenth; };

    HostSession session;
    session.transportAt (6, [] (auto& t) { t.play(); });
    constexpr juce::int64 length = 16 * beat;

    const auto run = [&] (const std::vector<int>& sizes)
    {
        ModulatedProcessor m;
        m.signalIn (1, ramp);
        m.row (1, 1.0f, 1.0f, 1.0f);
        return noteOnsOf (play (m.p, session, length, sizes));
    };

    const auto expected = run ({ 1 });
    ASSERT_GE (expected.size(), 64u);

    for (const auto& sizes : sweepBlockSizes())
        EXPECT_TRUE (sameEvents (expected, run (sizes), 1)) << describeBlockSizes (sizes);
}

TEST (BlockSizeIndependence, AfterATempoChangeTheRunningChainerStepKeepsItsNotesAtEveryBlockSize)
{
    struct TempoCase
    {
        double from, to;
        juce::int64 changeAt;
    };

    for (const auto c :
         { TempoCase { 300.0, 97.3, 30011 }, TempoCase { 120.0, 27.6, 30011 }, TempoCase { 120.0, 27.6, 36000 } })
    {
        HostSession session (48000.0, c.from);
        session.transportAt (0, [] (auto& t) { t.play(); });
        session.transportAt (c.changeAt, [c] (auto& t) { t.setTempo (c.to); });
        constexpr juce::int64 length = 200000;

        Vuvedo2AudioProcessor reference;
        const auto expected = play (reference, session, length, { 1 });
        ASSERT_GE (noteOnsOf (expected).size(), 10u);

        for (const auto& sizes : sessionBlockSizes())
        {
            Vuvedo2AudioProcessor p;
            EXPECT_TRUE (sameEvents (expected, play (p, session, length, sizes), 1))
                << c.from << " to " << c.to << " BPM at " << c.changeAt << ", " << describeBlockSizes (sizes);
        }
    }
}

TEST (BlockSizeIndependence, AHostRoundingItsPositionsToTicksPlaysTheNotesOfAnExactOne)
{
    // Off a 1/1920-beat tick: the rounded start lies a few samples from the real one.
    HostSession session;
    session.transportAt (0,
                         [] (auto& t)
                         {
                             t.locate (1.3002917);
                             t.play();
                         });
    constexpr juce::int64 length = 4 * beat;

    Vuvedo2AudioProcessor reference;
    const auto expected = play (reference, session, length, { 512 });

    HostSession rounded = session;
    rounded.setPositionStyle (PositionStyle::rounded);

    for (const auto& sizes : { std::vector<int> { 64 }, std::vector<int> { 512 }, std::vector<int> { 4096 } })
    {
        Vuvedo2AudioProcessor p;
        const auto events = play (p, rounded, length, sizes);

        // From the second beat on, when the carried position has been corrected.
        NoteList later, expectedLater;
        for (const auto& e : events)
            if (e.sample >= beat)
                later.push_back (e);
        for (const auto& e : expected)
            if (e.sample >= beat)
                expectedLater.push_back (e);

        EXPECT_TRUE (sameEvents (expectedLater, later, 1)) << describeBlockSizes (sizes);
    }
}

TEST (BlockSizeIndependence, AfterABypassOrAJumpTheBlockPlaysTheNotesOfTheSongsGrid)
{
    // The default pattern: a chainer step per beat. Ours from sample from on are the uninterrupted run's
    // from from + moved on.
    struct Interruption
    {
        const char* name;
        juce::int64 from, moved;
        std::function<void (HostSession&)> apply;
    };

    const auto jump = [] (juce::int64 at, juce::int64 by)
    {
        return [at, by] (HostSession& s)
        { s.transportAt (at, [at, by] (auto& t) { t.locate ((double) (at + by) / beat); }); };
    };

    const Interruption cases[] {
        { "a bypass inside a chainer step", 35328, 0, [] (HostSession& s) { s.bypassBetween (34816, 35328); } },
        { "a bypass into the next chainer step", 50000, 0, [] (HostSession& s) { s.bypassBetween (46000, 50000); } },
        { "a jump forward inside a chainer step", 34816, 4800, jump (34816, 4800) },
        { "a jump forward into the next chainer step", 44000, 6000, jump (44000, 6000) },
        { "a jump back inside a chainer step", 40000, -10000, jump (40000, -10000) },
    };

    HostSession steady;
    steady.transportAt (0, [] (auto& t) { t.play(); });
    constexpr juce::int64 length = 4 * beat;

    Vuvedo2AudioProcessor reference;
    const auto uninterrupted = noteOnsOf (play (reference, steady, length + 10000, { 512 }));

    for (const auto& c : cases)
    {
        HostSession session = steady;
        c.apply (session);

        NoteList expected;
        for (auto e : uninterrupted)
            if (e.sample >= c.from + c.moved && e.sample < length + c.moved)
                expected.push_back ({ e.sample - c.moved, e.message });
        ASSERT_GE (expected.size(), 4u) << c.name;

        for (const auto& sizes : sweepBlockSizes())
        {
            Vuvedo2AudioProcessor p;
            NoteList later;
            for (const auto& e : noteOnsOf (play (p, session, length, sizes)))
                if (e.sample >= c.from)
                    later.push_back (e);

            EXPECT_TRUE (sameEvents (expected, later, 1)) << c.name << ", " << describeBlockSizes (sizes);
        }
    }
}

TEST (BlockSizeIndependence, ALoopShorterThanTheHostBlocksPlaysTheNotesOfSmallBlocks)
{
    // Loops of 3000, 6000 and 12000 samples inside a chainer step: shorter than a large host block, or longer
    // than one but shorter than two; loops that are no whole number of samples long, one of them across a
    // chainer step.
    struct Loop
    {
        double bpm, start, end;
    };

    for (const auto loop : { Loop { 120.0, 1.5, 1.625 }, Loop { 120.0, 1.0, 1.125 }, Loop { 120.0, 3.5, 3.75 },
                             Loop { 90.0, 0.0, 0.375 }, Loop { 118.1, 1.5, 1.625 }, Loop { 97.3, 0.9, 1.1 } })
    {
        HostSession session (48000.0, loop.bpm);
        session.transportAt (0, [loop] (auto& t) { t.playLoop (loop.start, loop.end); });
        constexpr juce::int64 length = 20 * 48000;
        const auto name = juce::String (loop.start) + " to " + juce::String (loop.end) + " beats, ";

        Vuvedo2AudioProcessor reference;
        const auto expected = noteOnsOf (play (reference, session, length, { 64 }));
        ASSERT_GE (expected.size(), 20u) << name;

        for (const auto& sizes : sweepBlockSizes())
        {
            Vuvedo2AudioProcessor p;
            // A wrap on a block boundary is found a sample later than one inside a block.
            EXPECT_TRUE (sameEvents (expected, noteOnsOf (play (p, session, length, sizes)), 2))
                << name << describeBlockSizes (sizes);
        }
    }
}
