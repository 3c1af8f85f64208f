#include "HostSession.h"
#include "HostedParameters.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

// Slot 1's LFO is held at 0 (its offset at the bottom clips every wave away), so a row from it gives
// its minimum times its depth: the rows here are driven through their minimum, as automation would.
namespace
{
constexpr int beat = 24000; // samples at 120 BPM and 48 kHz
constexpr int bar = 4 * beat;

// Every session idles stopped before the transport starts, so that a run on the same instance starts
// like the first.
constexpr int lead = 1000;

} // namespace

TEST (HostedModulationOutput, PitchBendAndControllersAreTheSameAtEveryBlockSize)
{
    auto plugin = HostedPlugin::loadVst3();
    ASSERT_NE (plugin, nullptr);
    auto* p = plugin.get();

    // Pitch bend from 0.25, then 0.75; controller 7 from 0.5, then 0.9; a stop in between. The grid
    // runs on over the started samples from one run to the next: each run plays a whole number of
    // grid steps, so that every run starts on it.
    HostSession session;
    session.transportAt (0,
                         [p] (auto&)
                         {
                             setParameter (*p, "mod1_lfo_offst", 0.0f);
                             setRow (*p, 1, 1.0f, 102.0f, 1.0f, 0.25f);
                             setRow (*p, 2, 1.0f, 104.0f + 7.0f, 1.0f, 0.5f);
                         });
    session.transportAt (lead, [] (auto& t) { t.play(); });
    session.transportAt (10000, [p] (auto&) { setParameter (*p, "modmx1_min", 0.75f); });
    session.transportAt (20000, [] (auto& t) { t.stop(); });
    session.transportAt (30000, [] (auto& t) { t.play(); });
    session.transportAt (40000, [p] (auto&) { setParameter (*p, "modmx2_min", 0.9f); });
    constexpr juce::int64 length = 30000 + 135 * 300 - (20000 - lead);

    NoteList expected;
    juce::int64 started = 0;

    for (auto [from, to] : { std::pair<juce::int64, juce::int64> { lead, 20000 }, { 30000, length } })
    {
        // The output's memory is cleared at every start.
        int lastBend = -1, lastVolume = -1;

        for (auto sample = from; sample < to; ++sample, ++started)
        {
            if (started % 135 != 0)
                continue;

            const auto bend = (int) std::floor ((sample < 10000 ? 0.25f : 0.75f) * 8191.99f) + 8192;
            const auto volume = (int) std::floor ((sample < 40000 ? 0.5f : 0.9f) * 127.99f);

            if (bend != lastBend)
                expected.push_back ({ sample, juce::MidiMessage::pitchWheel (1, lastBend = bend) });
            if (volume != lastVolume)
                expected.push_back ({ sample, juce::MidiMessage::controllerEvent (1, 7, lastVolume = volume) });
        }
    }

    ASSERT_EQ (expected.size(), 6u);

    for (const auto& sizes : sessionBlockSizes())
    {
        EXPECT_TRUE (sameEvents (expected, modulationEventsOf (session.run (*plugin, length, sizes).midiOut)))
            << describeBlockSizes (sizes);
    }
}

TEST (HostedModulationOutput, ARowToBlockOnesPitchMovesOnlyItsNotes)
{
    auto plugin = HostedPlugin::loadVst3();
    ASSERT_NE (plugin, nullptr);

    HostSession session;
    session.transportAt (lead, [] (auto& t) { t.play(); });
    setParameter (*plugin, "mod1_lfo_offst", 0.0f);

    for (const auto& sizes : std::vector<std::vector<int>> { { 64 }, { 4096 }, { 13, 500, 1, 4096, 77, 2 } })
    {
        setRow (*plugin, 3, 0.0f, 0.0f, 0.5f, 0.0f);
        auto expected = session.run (*plugin, lead + 2 * bar, sizes).midiOut;

        // A minimum of 0.5 at full depth raises block 1's pitch by int (0.5 * 11.9999) = 5 semitones;
        // block 1 plays the first beat of every bar.
        for (auto& e : expected)
            if ((e.sample - lead) % bar < beat && e.message.isNoteOnOrOff())
                e.message.setNoteNumber (e.message.getNoteNumber() + 5);

        setRow (*plugin, 3, 1.0f, 12.0f, 1.0f, 0.5f);
        EXPECT_TRUE (sameEvents (expected, session.run (*plugin, lead + 2 * bar, sizes).midiOut))
            << describeBlockSizes (sizes);
    }
}
