#include "host/HostSession.h"
#include "processor/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ModulatedProcessor.h"
#include "support/PlaybackRun.h"
#include "support/TestSignalEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
constexpr int beat = 24000; // samples at 120 BPM and 48 kHz
constexpr int bar = 4 * beat;

float ramp (juce::int64 sample) { return (float) (sample % 1000) / 1000.0f; }
}

TEST (ModulationSession, ARowFromASlotToBlockOnesPitchMovesItsNotesAtEveryBlockSize)
{
    // One value a bar; block 1 plays the first beat of every bar in the default chain.
    const float values[] { 0.0f, 0.5f, 1.0f, 0.25f };
    const auto signal = [&values] (juce::int64 q) { return values[(q / bar) % 4]; };

    HostSession session;
    session.transportAt (0, [] (auto& t) { t.play(); });

    ModulatedProcessor plain;
    plain.signalIn (1, signal);
    const auto unmodulated = session.run (plain.p, 4 * bar, { 512 }).midiOut;

    // Each bar's value v raises block 1's pitch by int (v * 11.9999) semitones: 0, 5, 11, 2.
    const int offsets[] { 0, 5, 11, 2 };
    auto expected = unmodulated;
    for (auto& e : expected)
        if (e.sample % bar < beat && e.message.isNoteOnOrOff())
            e.message.setNoteNumber (e.message.getNoteNumber() + offsets[e.sample / bar]);

    ASSERT_NE (NoteListText::write (expected), NoteListText::write (unmodulated));

    for (const auto& sizes : sessionBlockSizes())
    {
        ModulatedProcessor m;
        m.signalIn (1, signal);
        m.row (1, 1.0f, 12.0f, 1.0f);
        // Pitches exactly; a sample of leeway in the timing, which is the note output's own concern.
        EXPECT_TRUE (sameEvents (expected, session.run (m.p, 4 * bar, sizes).midiOut, 1)) << describeBlockSizes (sizes);
    }
}

TEST (ModulationSession, PitchBendAndControllersFollowTheGridWhateverTheBlockSize)
{
    // Played, stopped and played on: nothing while stopped, and after the restart every value goes
    // out again at the first point of the grid, which runs on over the started samples only.
    HostSession session;
    session.transportAt (0, [] (auto& t) { t.play(); });
    session.transportAt (30000, [] (auto& t) { t.stop(); });
    session.transportAt (50000, [] (auto& t) { t.play(); });
    constexpr juce::int64 length = 80000;

    NoteList expected;
    {
        juce::int64 started = 0;
        int lastBend = -1, lastWheel = -1, lastVolume = -1;

        for (auto [from, to] : { std::pair<juce::int64, juce::int64> { 0, 30000 }, { 50000, length } })
        {
            lastBend = lastWheel = lastVolume = -1;

            for (auto sample = from; sample < to; ++sample, ++started)
            {
                if (started % 135 != 0)
                    continue;

                // The slot's signal restarts with the transport.
                const auto s = ramp (sample - from);
                const auto bend = (int) std::floor (s * 8191.99f) + 8192;
                const auto wheel = (int) std::floor (s * 127.99f);
                const auto volume = (int) std::floor ((0.5f * 0.6f + 0.5f) * 127.99f);

                if (bend != lastBend)
                    expected.push_back ({ sample, juce::MidiMessage::pitchWheel (1, lastBend = bend) });
                if (wheel != lastWheel)
                    expected.push_back ({ sample, juce::MidiMessage::controllerEvent (1, 1, lastWheel = wheel) });
                if (volume != lastVolume)
                    expected.push_back ({ sample, juce::MidiMessage::controllerEvent (1, 7, lastVolume = volume) });
            }
        }
    }

    for (const auto& sizes : sessionBlockSizes())
    {
        ModulatedProcessor m;
        m.signalIn (1, ramp);
        m.signalIn (2, [] (juce::int64) { return 0.6f; });
        m.row (1, 2.0f, 104.0f + 7.0f, 1.0f, 0.5f); // slot 2 to controller 7, from a minimum of 0.5
        m.row (2, 1.0f, 102.0f, 1.0f); // slot 1 to pitch bend
        m.row (3, 1.0f, 103.0f, 1.0f); // slot 1 to the mod wheel
        EXPECT_TRUE (sameEvents (expected, modulationEventsOf (session.run (m.p, length, sizes).midiOut)))
            << describeBlockSizes (sizes);
    }
}

TEST (ModulationSession, EveryRowActiveAndChangingAllocatesNothing)
{
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocation counting needs glibc";

    PlaybackRun run (64);
    auto& p = run.processor;

    for (int slot = 0; slot < 4; ++slot)
        p.getMainEngine().getModEngine().setKindEngine (
            slot, 0,
            std::make_unique<TestSignalEngine> (
                slot, [slot] (juce::int64 q) { return (float) ((q * (slot + 1)) % 4801) / 4800.0f; }));

    // Pitch bend, two controllers, the mod wheel, block and global targets, and a row on all blocks.
    const float targets[] { 102, 104 + 7, 104 + 10, 103, 12, 1 + 11 * 3 + 4, 101, 5 };

    for (int row = 0; row < 8; ++row)
    {
        const auto prefix = "modmx" + juce::String (row + 1);
        p.setValueToValueTree (p.getParamIds().indexOf (prefix + "_src"), (float) (row % 4 + 1));
        p.setValueToValueTree (p.getParamIds().indexOf (prefix + "_trg"), targets[row]);
        p.setValueToValueTree (p.getParamIds().indexOf (prefix + "_dep"), row % 2 == 0 ? 0.9f : 0.2f);
    }

    run.events.reserve (200000);
    run.run (48000);

    std::atomic<bool> stop { false };
    std::thread changer (
        [&]
        {
            for (int i = 0; ! stop; ++i)
            {
                auto& row = p.getModMatrixData (i % 8);
                const auto prefix = "modmx" + juce::String (i % 8 + 1);
                row.isContain (prefix + "_trg", targets[(i / 8) % 8]);
                row.isContain (prefix + "_dep", (float) (i % 11) / 10.0f);
                row.isContain (prefix + "_src", (float) (i % 5));
                std::this_thread::yield();
            }
        });

    {
        ScopedAllocationCounter counter;
        run.run (48000 * 4);
        EXPECT_EQ (counter.getCount(), 0);
    }

    stop = true;
    changer.join();

    auto controllers = 0;
    for (const auto& e : run.events)
        controllers += e.message.isController() || e.message.isPitchWheel() ? 1 : 0;
    EXPECT_GT (controllers, 100);
}

TEST (ModulationSession, ASyncedSampleAndHoldOfASyncedRampPlaysTheSameNotesAtEveryBlockSize)
{
    // A "1/1" ramp sampled every "1/16" or "1/8" on all blocks' pitch: the held values fall exactly
    // on semitone boundaries, so only the same phases at every block size play the same notes.
    HostSession session;
    session.transportAt (0, [] (auto& t) { t.play(); });
    constexpr auto length = 8 * bar;
    const auto noteValue = [] (int index) { return ((float) index + 0.5f) / 27.0f; };

    for (auto sampling : { 20, 17 })
    {
        auto play = [&] (const std::vector<int>& sizes, bool routed)
        {
            ModulatedProcessor m;
            m.set ("mod1_activeeng", 4.0f);
            m.set ("mod1_sah_srcwave", 2.0f);
            m.set ("mod1_sah_srcsync", 1.0f);
            m.set ("mod1_sah_srcrate", noteValue (8));
            m.set ("mod1_sah_dstsync", 1.0f);
            m.set ("mod1_sah_dstrate", noteValue (sampling));

            if (routed)
                m.row (1, 1.0f, 1.0f, 1.0f);

            return session.run (m.p, length, sizes).midiOut;
        };

        const auto expected = play ({ 512 }, true);
        ASSERT_NE (NoteListText::write (expected), NoteListText::write (play ({ 512 }, false)));

        for (const auto& sizes : std::vector<std::vector<int>> {
                 { 1 }, { 7 }, { 64 }, { 480 }, { 4096 }, { 8192 }, { 13, 500, 1, 4096, 77, 2 } })
            EXPECT_TRUE (sameEvents (expected, play (sizes, true), 1))
                << sampling << ", " << describeBlockSizes (sizes);
    }
}
