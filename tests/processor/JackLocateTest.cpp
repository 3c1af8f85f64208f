#include "support/SongScript.h"

#include <gtest/gtest.h>

// jalv on a JACK transport that a timebase master rolls at 140 BPM in cycles of 256: positions come only where the
// transport changes, with the bar and the beat within it (made a beat by the patched wrapper) but no beat. A locate
// while the transport rolls stands a cycle at the landing without the bar, then rolls on from it with the bar. However
// far it goes, back or forward, it is heard as a stop and a start there are: the landing sounds, and the cycle the
// transport stands for strikes nothing.
using namespace SongGrid;

namespace
{
using Position = juce::AudioPlayHead::PositionInfo;

constexpr int cycle = 256;
constexpr double bpm = 140.0, rate = 48000.0;

// The cycles the transport rolls before the locate, and after it: no step begins in the cycle it stands for.
constexpr int before = 190, after = 120;

Position rolling (juce::int64 frame)
{
    const auto ppq = (double) frame * bpm / 60.0 / rate;
    const auto bar = (juce::int64) std::floor (ppq / 4.0);
    Position position;
    position.setIsPlaying (true);
    position.setTimeInSamples (frame);
    position.setBpm (bpm);
    position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    position.setBarCount (bar);
    position.setPpqPositionOfLastBarStart ((double) bar * 4.0);
    position.setPpqPosition (ppq);
    return position;
}

struct Reports : juce::AudioPlayHead
{
    juce::Optional<Position> getPosition() const override { return next; }
    juce::Optional<Position> next;
};

// The note-ons from the cycle the transport stands for on, counted from its start, where the transport is located by
// `by` frames from where it rolled on to; or, with stops, where it stops for that cycle with its master's bar.
NoteList fromTheStand (juce::int64 by, bool stops)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
    Vuvedo2AudioProcessor p;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    giveEachStepAKey (p);
    Reports reports;
    p.setPlayHead (&reports);
    p.prepareToPlay (rate, cycle);

    juce::AudioBuffer<float> audio (2, cycle);
    const juce::int64 landing = before * cycle + by;
    NoteList notes;

    for (int c = 0; c < before + 1 + after; ++c)
    {
        reports.next.reset();
        if (c == 0)
            reports.next = rolling (0);
        if (c == before)
        {
            auto stand = stops ? rolling (landing) : Position {};
            stand.setIsPlaying (false);
            stand.setTimeInSamples (landing);
            reports.next = stand;
        }
        if (c == before + 1)
            reports.next = rolling (landing);

        juce::MidiBuffer midi;
        p.processBlock (audio, midi);
        for (const auto metadata : midi)
            if (const auto message = metadata.getMessage(); message.isNoteOn() && c >= before)
                notes.push_back ({ (juce::int64) (c - before) * cycle + metadata.samplePosition, message });
    }
    return notes;
}
} // namespace

TEST (JackLocate, ALocateWhileRollingIsHeardAsAStopAndAStartThereWhateverItsSize)
{
    // Back by less than a cycle, by whole cycles (which look like the stand of a JACK transport whose timebase master
    // left, until it rolls on with the bar) and by more; forward by less than a cycle and by more. The landings lie
    // inside steps, or on one.
    const auto sixteenth = (juce::int64) (rate * 60.0 / bpm / 4.0);
    for (const auto by : std::initializer_list<juce::int64> { -111, -500, -512, -812, -1024, -5000, 300, 3000,
                                                              -(before * cycle) % sixteenth })
    {
        const auto located = fromTheStand (by, false);
        ASSERT_FALSE (located.empty()) << "by " << by;
        EXPECT_GE (located.front().sample, cycle) << "a note in the cycle the transport stood for, located by " << by;
        EXPECT_LE (located.front().sample, cycle + noteDelay + 1) << "the landing is silent, located by " << by;
        EXPECT_TRUE (sameEvents (fromTheStand (by, true), located, 0)) << "by " << by;
    }
}
