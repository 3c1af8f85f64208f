#include "RecorderTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace recorder_test;

// Allocation on the audio thread is checked here through the storage: a counting allocator
// around processBlock belongs in the main engine's tests.
TEST (RecorderRealtime, TakeStorageIsReservedBeforeTheTakeAndNeverReallocates)
{
    RecorderDriver run (48000.0, 120.0, 256);
    const auto& takes = run.engine->getTakeExchange();

    // More controller changes than a take holds, around a note that sounds throughout.
    std::vector<TimedMessage> flood { noteOn (0, 60) };

    for (juce::int64 s = 1; s < 2 * MidiRecTakeExchange::capacity; s += 2)
        flood.push_back (controller (s, 1, (int) (s % 128)));

    flood.push_back (noteOn (2 * MidiRecTakeExchange::capacity + 10, 62));

    std::vector<const MidiRecEvent*> storages;

    for (int takeNumber = 0; takeNumber < 3; ++takeNumber)
    {
        const auto* storage = takes.getRecordingStorage();
        run.arm (0);
        run.start();
        run.play (flood, 2 * MidiRecTakeExchange::capacity + 256);
        EXPECT_EQ (takes.getRecordingStorage(), storage);
        EXPECT_EQ (takes.getNumEvents(), MidiRecTakeExchange::capacity - 1) << "one place stays free for the note-off";
        run.stoppedBlock();
        storages.push_back (storage);

        auto take = run.finishedTake();
        EXPECT_EQ (take.getNumEvents(), MidiRecTakeExchange::capacity + 1);
        take.updateMatchedPairs();
        ASSERT_TRUE (take.getEventPointer (1)->message.isNoteOn());
        EXPECT_NE (take.getEventPointer (1)->noteOffObject, nullptr) << "the sounding note is ended";
        EXPECT_FALSE (take.getEventPointer (take.getNumEvents() - 1)->message.isNoteOn())
            << "no room was left for a note-on";
    }

    // The two reserved takes take turns.
    EXPECT_NE (storages[0], storages[1]);
    EXPECT_EQ (storages[0], storages[2]);
}

TEST (RecorderRealtime, AReaderOnAnotherThreadSeesWholeTakesThatStayUnchangedWhileHeld)
{
    constexpr int eventsPerTake = 300;
    constexpr int numTakes = 1500;

    RecorderDriver run (48000.0, 120.0, 128);
    std::atomic<bool> finished { false };

    std::thread audio (
        [&]
        {
            for (int takeNumber = 0; takeNumber < numTakes; ++takeNumber)
            {
                std::vector<TimedMessage> pattern;

                for (int i = 0; i < eventsPerTake; ++i)
                    pattern.push_back (controller (i, 7, takeNumber % 128));

                run.arm (1);
                run.start();
                run.play (pattern, eventsPerTake);
                run.stoppedBlock();
            }

            finished.store (true);
        });

    int wholeTakesSeen = 0;

    const auto expectWholeTake = [&] (const juce::MidiMessageSequence& take)
    {
        ASSERT_EQ (take.getNumEvents(), eventsPerTake + 1);
        ASSERT_TRUE (take.getEventPointer (0)->message.isTempoMetaEvent());
        const auto marker = take.getEventPointer (1)->message.getControllerValue();

        for (int i = 1; i <= eventsPerTake; ++i)
            ASSERT_EQ (take.getEventPointer (i)->message.getControllerValue(), marker) << "a take mixed with another";

        ++wholeTakesSeen;
    };

    const auto sameEvents = [] (const juce::MidiMessageSequence& a, const juce::MidiMessageSequence& b)
    {
        if (a.getNumEvents() != b.getNumEvents())
            return false;

        for (int i = 0; i < a.getNumEvents(); ++i)
            if (a.getEventPointer (i)->message.getDescription() != b.getEventPointer (i)->message.getDescription())
                return false;

        return true;
    };

    while (! finished.load())
    {
        // Reads the held take twice, a while apart: the audio thread must leave it alone meanwhile.
        const MidiRecTakeExchange::ScopedReader reader (run.engine->getTakeExchange());
        const auto take = reader.getTake();
        std::this_thread::sleep_for (std::chrono::microseconds (200));

        if (take.getNumEvents() == 0)
            continue;

        expectWholeTake (take);

        // Failing here must still let the audio thread finish before the run goes away.
        if (! sameEvents (take, reader.getTake()))
        {
            ADD_FAILURE() << "the held take changed while it was read";
            break;
        }
    }

    audio.join();
    EXPECT_GT (wholeTakesSeen, 0);

    // A hand-over that met the reader at the last stop completes at the next start.
    run.start();
    run.stoppedBlock();
    EXPECT_TRUE (run.model.recDone.load());
    expectWholeTake (run.finishedTake());
}
