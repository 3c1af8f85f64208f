#include "params/ParamLayout.h"
#include "support/MessagePump.h"
#include "support/PlaybackRun.h"

#include <gtest/gtest.h>

namespace
{
// Block 1's step rows: parameter index of step s (1..8).
int pitchOf (int s) { return 4 + s - 1; }
int onOffOf (int s) { return 12 + s - 1; }
int tieOf (int s) { return 20 + s - 1; }
int velocityOf (int s) { return 36 + s - 1; }
int gateOf (int s) { return 44 + s - 1; }

constexpr int beat = 24000; // samples per beat at 120 BPM and 48 kHz
constexpr int bcOnOff = ParamLayout::firstChainer;

void expectEveryNoteEndsOnce (const std::vector<Event>& events) { EXPECT_TRUE (everyNoteEndsOnce (events)); }

std::vector<juce::int64> samplesOf (const std::vector<Event>& events, bool noteOns, juce::int64 before = 1 << 30)
{
    std::vector<juce::int64> result;
    for (const auto& e : events)
        if ((noteOns ? e.message.isNoteOn() : e.message.isNoteOff()) && e.sample < before)
            result.push_back (e.sample);
    return result;
}
} // namespace

TEST (MainEngineNotes, ANoteEndedByTheNextStepGetsNoSecondNoteOff)
{
    PlaybackRun run (512);
    for (int s = 1; s <= 8; ++s)
        run.processor.setValueToValueTree (gateOf (s), 1.0f);

    run.run (beat * 8);
    expectEveryNoteEndsOnce (run.events);

    // Legato within block 1: each note ends at most three samples before the next begins.
    const auto ons = samplesOf (run.events, true);
    const auto offs = samplesOf (run.events, false);
    ASSERT_GE (ons.size(), 4u);
    for (size_t i = 1; i < 4; ++i)
    {
        EXPECT_GT (ons[i], offs[i - 1]) << i;
        EXPECT_LE (ons[i] - offs[i - 1], 3) << i;
    }
}

TEST (MainEngineNotes, ATiedNoteOfTheSamePitchIsExtendedNotStruckAgain)
{
    PlaybackRun run (512);
    run.processor.setValueToValueTree (tieOf (1), 1.0f);

    run.run (beat);
    const auto ons = samplesOf (run.events, true, beat);
    ASSERT_EQ (ons.size(), 3u); // steps 1 and 2 make one note
    EXPECT_NEAR ((double) ons[1], 2.0 * beat / 4.0 + 6.0, 1.0);
    expectEveryNoteEndsOnce (run.events);
}

TEST (MainEngineNotes, ATiedNoteOfAnotherPitchEndsWithoutARestrike)
{
    PlaybackRun run (512);
    run.processor.setValueToValueTree (tieOf (1), 1.0f);
    run.processor.setValueToValueTree (pitchOf (2), 4.0f);

    run.run (beat);
    const auto ons = samplesOf (run.events, true, beat);
    ASSERT_EQ (ons.size(), 4u);
    expectEveryNoteEndsOnce (run.events);
}

TEST (MainEngineNotes, AQuietStepStillSendsANoteOnNeverVelocityZero)
{
    PlaybackRun run (512);
    run.processor.setValueToValueTree (velocityOf (1), 0.0f);

    run.run (beat / 4);
    ASSERT_FALSE (run.noteOns().empty());
    EXPECT_EQ (run.noteOns().front().message.getVelocity(), 1);
}

TEST (MainEngineNotes, StepsThatAreOffPlayNothingButMoveThePlayhead)
{
    PlaybackRun run (512);
    for (int s = 1; s <= 8; ++s)
        run.processor.setValueToValueTree (onOffOf (s), 0.0f);

    run.run (beat - 1024);
    EXPECT_TRUE (run.noteOns().empty());

    // Block 1, its fourth step.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return (int) run.processor.getBlkPosValue().getValue() == 10 * 1 + 3; }))
        << (int) run.processor.getBlkPosValue().getValue();
}

TEST (MainEngineNotes, SwitchingTheChainerOffEndsNotesAndClearsThePlayhead)
{
    PlaybackRun run (512);
    run.run (1024);
    run.processor.setValueToValueTree (bcOnOff, 0.0f);
    run.run (512);

    ASSERT_FALSE (run.events.empty());
    EXPECT_TRUE (run.events.back().message.isNoteOff());
    EXPECT_EQ (run.events.back().sample, 1535);

    EXPECT_TRUE (pumpMessagesUntil ([&] { return (int) run.processor.getBlkPosValue().getValue() == -10; }))
        << (int) run.processor.getBlkPosValue().getValue();
}

TEST (MainEngineNotes, InAStartOnTheBeatHostNothingPlaysBeforeTheBeat)
{
    for (int blockSize : { 64, 512, 4096 })
    {
        PlaybackRun run (blockSize);
        run.processor.getMainEngine().setCubaseFlag();
        run.playHead.songSample = run.playHead.samplesAt (1.3);

        run.run (beat * 2);
        const auto ons = samplesOf (run.events, true);
        ASSERT_FALSE (ons.empty()) << blockSize;

        // Beat 2 lies 0.7 beats after the start.
        const auto beatSample = run.playHead.samplesAt (0.7);
        EXPECT_GE (ons.front(), beatSample) << blockSize;
        EXPECT_LE (ons.front(), beatSample + 8) << blockSize;
    }
}

TEST (MainEngineNotes, InAStartOnTheBeatHostTheBeatWaitedForIsChosenOnceAtEveryBlockSize)
{
    // Block sizes that put the beat on a block boundary, and positions summed block by block that land a
    // hair past it.
    for (int blockSize : { 1, 2, 64, 500 })
    {
        for (auto style : { PositionStyle::exact, PositionStyle::summed })
        {
            PlaybackRun run (blockSize);
            run.playHead.style = style;
            run.processor.getMainEngine().setCubaseFlag();
            run.playHead.songSample = run.playHead.samplesAt (1.5);

            run.run (beat);
            const auto ons = samplesOf (run.events, true);
            ASSERT_FALSE (ons.empty()) << blockSize;
            EXPECT_NEAR ((double) ons.front(), beat / 2 + 6.0, 1.0) << blockSize << " style " << (int) style;
        }
    }
}

TEST (MainEngineNotes, EveryChainerStepOfAHostBlockLongerThanOnePlays)
{
    // At 300 BPM and 44.1 kHz a chainer step lasts 8820 samples, so a 16384-sample block holds two.
    const auto play = [] (int blockSize)
    {
        PlaybackRun run (blockSize, 44100.0, 300.0);
        run.run (16384 * 6);
        return samplesOf (run.events, true, 16384 * 5);
    };

    const auto expected = play (64);
    ASSERT_EQ (expected.size(), 38u); // four sixteenths in each chainer step
    const auto ons = play (16384);
    ASSERT_EQ (ons.size(), expected.size());
    for (size_t i = 0; i < ons.size(); ++i)
        EXPECT_NEAR ((double) ons[i], (double) expected[i], 1.0) << i;
}

TEST (MainEngineNotes, ALoopPlaysTheSameNotesInEveryPassWhereverItsEndFalls)
{
    // A one-bar loop: with 500-sample blocks the jump falls on a block boundary, with 512 inside a block.
    // The chainer runs five steps, which do not divide the loop.
    for (int blockSize : { 500, 512, 64 })
    {
        PlaybackRun run (blockSize);
        run.processor.setValueToValueTree (ParamLayout::chainerSize, 4.0f);
        run.playHead.looping = true;
        run.playHead.loopEndPpq = 4.0;
        const juce::int64 pass = beat * 4;

        run.run (pass * 3 + 4096);
        SCOPED_TRACE (blockSize);

        std::vector<std::vector<juce::int64>> passes (3);
        for (const auto& e : run.noteOns())
            if (e.sample < pass * 3)
                passes[(size_t) (e.sample / pass)].push_back (e.sample % pass);

        ASSERT_EQ (passes[0].size(), 16u);
        for (size_t p = 1; p < passes.size(); ++p)
        {
            ASSERT_EQ (passes[p].size(), passes[0].size()) << "pass " << p;
            for (size_t i = 0; i < passes[0].size(); ++i)
                EXPECT_NEAR ((double) passes[p][i], (double) passes[0][i], 2.0) << "pass " << p << " note " << i;
        }
    }
}

TEST (MainEngineNotes, JumpsOfTheTransportNeverLeaveANoteUnendedOrEndedBeforeItStarts)
{
    // Relocations at random blocks, as a host does when the user clicks in the timeline, with block sizes
    // that put steps at the very end of blocks.
    juce::Random random (42);

    for (int blockSize : { 7, 500, 512 })
    {
        PlaybackRun run (blockSize);
        for (int s = 1; s <= 8; ++s)
            run.processor.setValueToValueTree (gateOf (s), 1.0f);

        for (int jump = 0; jump < 200; ++jump)
        {
            run.run ((juce::int64) blockSize * (1 + random.nextInt (40)));
            run.playHead.songSample = random.nextInt (beat * 8) - (jump % 10 == 0 ? beat : 0);
        }

        SCOPED_TRACE (blockSize);
        expectEveryNoteEndsOnce (run.events);
    }
}

TEST (MainEngineNotes, ATieIntoAnotherPitchOverlapsTheNextNoteByTheSameSpanAtEveryBlockSize)
{
    for (int blockSize : { 1, 64, 512, 4096 })
    {
        PlaybackRun run (blockSize);
        run.processor.setValueToValueTree (tieOf (1), 1.0f);
        run.processor.setValueToValueTree (pitchOf (2), 7.0f);
        run.run (beat);
        SCOPED_TRACE (blockSize);

        // The tied note began with half a sixteenth less its note-on delay (2999 samples) and ends 15 % of that
        // after the next note-on: a slur, not a gap.
        const auto ons = samplesOf (run.events, true);
        const auto offs = samplesOf (run.events, false);
        ASSERT_GE (ons.size(), 2u);
        ASSERT_FALSE (offs.empty());
        EXPECT_EQ (ons[1], 6006);
        EXPECT_EQ (offs[0], ons[1] + 449);
        expectEveryNoteEndsOnce (run.events);
    }
}
