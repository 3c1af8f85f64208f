/*
 * Drives the recorder through RecorderDriver at 48 kHz and 120 bpm to check arming. A start
 * without arming only sets the state, and an arm made during a run is withdrawn. Stopping hands
 * over a partial take, and an armed start drops the previous take. Hand-over waits while the
 * message thread holds a ScopedReader on the take exchange.
 */
#include "RecorderTestSupport.h"

#include <gtest/gtest.h>

using namespace recorder_test;

namespace
{
// One note on each beat of one bar, 24000 samples apart at 120 bpm and 48 kHz, each held for 12000
// samples.
const std::vector<TimedMessage> fourNotes {
    noteOn (0, 60),     noteOff (12000, 60), noteOn (24000, 62), noteOff (36000, 62),
    noteOn (48000, 64), noteOff (60000, 64), noteOn (72000, 65), noteOff (84000, 65),
};

// One complete one-bar take at 120 bpm, handed over.
void recordOneBar (RecorderDriver& run, const std::vector<TimedMessage>& pattern)
{
    // Arms for one bar before the start; 96000 samples make up that bar, and the stopped block
    // ends the run.
    run.arm (1);
    run.start();
    run.play (pattern, 96000);
    run.stoppedBlock();
}

int countNoteOns (const juce::MidiMessageSequence& take)
{
    int count = 0;

    for (const auto* e : take)
        count += e->message.isNoteOn() ? 1 : 0;

    return count;
}
}

TEST (RecorderArming, ResetWithoutArmingOnlySetsTheStateToOne)
{
    RecorderDriver run (48000.0, 120.0);
    EXPECT_TRUE (run.model.recState.getValue().isVoid());

    run.start();
    // start alone moves the state to 1 but arms nothing, so the run records no take.
    EXPECT_EQ (run.model.getRecState(), 1);
    EXPECT_FALSE (run.model.recArmed.load());
    EXPECT_FALSE (run.model.recDone.load());

    run.play (fourNotes, 96000);
    run.stoppedBlock();
    EXPECT_EQ (run.model.getRecState(), 0);
    EXPECT_FALSE (run.model.recDone.load());
    EXPECT_EQ (run.finishedTake().getNumEvents(), 0);
}

TEST (RecorderArming, ArmingDuringARunIsWithdrawnInTheNextBlock)
{
    RecorderDriver run (48000.0, 120.0);
    run.start();
    run.play (fourNotes, 10240);

    // An arm made after 10240 samples of a run does not apply mid-run; the next block clears it,
    // and the state stays at 1.
    run.arm (1);
    run.play (fourNotes, 512);
    EXPECT_FALSE (run.model.recArmed.load());
    EXPECT_FALSE (run.model.recDone.load());
    EXPECT_EQ (run.model.getRecState(), 1);

    run.play (fourNotes, 96000);
    run.stoppedBlock();
    EXPECT_FALSE (run.model.recDone.load());
    EXPECT_EQ (run.finishedTake().getNumEvents(), 0);
}

TEST (RecorderArming, StopInTheMiddleHandsOverThePartialTakeAndAnUnarmedRunRecordsNothing)
{
    RecorderDriver run (48000.0, 120.0);
    run.arm (4);
    run.start();
    // 30208 samples cover the notes at 0 and 24000, so the partial take holds two note-ons.
    run.play (fourNotes, 30208);
    EXPECT_FALSE (run.model.recDone.load());

    run.stoppedBlock();
    EXPECT_TRUE (run.model.recDone.load());
    EXPECT_FALSE (run.model.recArmed.load());
    EXPECT_EQ (run.model.getRecState(), 0);

    const auto partial = run.finishedTake();
    EXPECT_EQ (countNoteOns (partial), 2);

    // An unarmed run leaves the handed-over take as it was.
    run.start();
    run.play (fourNotes, 96000);
    run.stoppedBlock();
    EXPECT_TRUE (run.model.recDone.load());
    EXPECT_EQ (run.finishedTake().getNumEvents(), partial.getNumEvents());
}

TEST (RecorderArming, AnArmedStartDiscardsThePreviousTake)
{
    RecorderDriver run (48000.0, 120.0);
    recordOneBar (run, fourNotes);
    ASSERT_TRUE (run.model.recDone.load());
    ASSERT_EQ (countNoteOns (run.finishedTake()), 4);

    run.arm (1);
    run.start();
    // The armed start clears recDone and empties the earlier take before any new note arrives.
    EXPECT_FALSE (run.model.recDone.load());
    EXPECT_EQ (run.finishedTake().getNumEvents(), 0);

    run.play ({ noteOn (0, 70), noteOff (1000, 70) }, 96000);
    run.stoppedBlock();
    EXPECT_TRUE (run.model.recDone.load());
    const auto take = run.finishedTake();
    ASSERT_EQ (countNoteOns (take), 1);
    EXPECT_EQ (take.getEventPointer (1)->message.getNoteNumber(), 70);
}

TEST (RecorderArming, AWithdrawnTakeIsClosedAndHandedOverWhenArmedDuringALaterRun)
{
    RecorderDriver run (48000.0, 120.0);
    run.arm (4);
    run.start();
    run.play ({ noteOn (0, 60), noteOn (24000, 62) }, 30208);

    // Clearing the arm directly withdraws the take, so stopping afterwards hands nothing over.
    run.model.recArmed.store (false);
    run.play ({}, 512);
    run.stoppedBlock();
    EXPECT_FALSE (run.model.recDone.load());
    EXPECT_EQ (run.finishedTake().getNumEvents(), 0);

    run.start();
    run.play ({}, 512);
    // Arming during a later run closes the withdrawn take and hands it over within the next block.
    run.arm (4);
    run.play ({}, 512);
    EXPECT_TRUE (run.model.recDone.load());
    EXPECT_FALSE (run.model.recArmed.load());

    auto take = run.finishedTake();
    take.updateMatchedPairs();
    ASSERT_EQ (countNoteOns (take), 2);

    // Held notes end where the recording stopped: 30720 samples at 0.04 ticks each.
    for (int i = 0; i < take.getNumEvents(); ++i)
    {
        if (take.getEventPointer (i)->message.isNoteOn())
        {
            EXPECT_DOUBLE_EQ (take.getTimeOfMatchingKeyUp (i), 1228.8);
        }
    }
}

TEST (RecorderArming, HandOverWaitsWithoutBlockingWhileTheMessageThreadReadsTheFinishedTake)
{
    RecorderDriver run (48000.0, 120.0);
    recordOneBar (run, fourNotes);

    {
        const MidiRecTakeExchange::ScopedReader reader (run.engine->getTakeExchange());

        run.arm (1);
        run.start();
        // The note at 96000 lies past the one-bar take, so only key 70 is recorded.
        run.play ({ noteOn (0, 70), noteOff (1000, 70), noteOn (96000, 71) }, 96000 + 512);
        run.play ({}, 512);

        // The new take is complete, but the reader still holds the old one.
        EXPECT_TRUE (run.model.recArmed.load());
        EXPECT_FALSE (run.model.recDone.load());
        EXPECT_EQ (countNoteOns (reader.getTake()), 4);

        run.play ({}, 512);
        EXPECT_TRUE (run.model.recArmed.load());
    }

    // Once the reader is released, the next block hands the take over and clears the arm.
    run.play ({}, 512);
    EXPECT_FALSE (run.model.recArmed.load());
    EXPECT_TRUE (run.model.recDone.load());
    EXPECT_EQ (run.model.getRecState(), 0);

    const auto take = run.finishedTake();
    ASSERT_EQ (countNoteOns (take), 1);
    EXPECT_EQ (take.getEventPointer (1)->message.getNoteNumber(), 70);
}
