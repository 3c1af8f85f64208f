/*
 * Turns the sequencer's outgoing MIDI into a take timed in ticks: a running sample count, kept on
 * the host's beat grid, times ticksPerSample gives each event's tick. reset starts a take when the
 * recorder is armed and fixes the note-on limit and end tick from the bar count. processBlock
 * records until an event reaches the end tick, and setRecArmOffIfNecessary ends a take the
 * transport stopped early. Sounding notes are counted by channel and key so their note-offs can be
 * added at the end, with room kept for them. handOverIfArmed passes the take on and retries while
 * the previous one is still being read.
 */
#include "sequencer/OrvSeqCol2_RecorderEngine.h"

#include <cmath>

namespace
{
// Floors that keep tick and beat arithmetic finite when tempo or sample rate is zero or tiny.
constexpr double minTickTempo = 10.0;
constexpr double minRePhaseTempo = 1.0;
constexpr double minSampleRate = 1000.0;

// Note-ons stop a little before the end so that the closing note-offs still fit in the bar.
constexpr double noteOnLimitInBar = 0.9945;
// For one bar, endTick = 0.9997 x 3840 ≈ 3838.8 and note-ons stop at 0.9945 x 3840 ≈ 3818.9.
constexpr double endInBar = 0.9997;
constexpr double longestTakeEndInBars = 127.9999;

// Closing note-offs sit this many ticks before the floored end tick.
constexpr double closingGapTicks = 10.0;
// A closed note lasts at least this long after its note-on.
constexpr double minNoteTicks = 0.05;
}

OrvSeqCol2_RecorderEngine::OrvSeqCol2_RecorderEngine (MidiRecData& recModel)
    : model (recModel)
{
}

void OrvSeqCol2_RecorderEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    updateTicksPerSample();
}

void OrvSeqCol2_RecorderEngine::setBpm (double newBpm)
{
    if (! std::isfinite (newBpm))
        return;

    bpm = newBpm;
    updateTicksPerSample();
}

void OrvSeqCol2_RecorderEngine::updateTicksPerSample()
{
    // At 120 bpm and 48 kHz: 960 x 120 / (60 x 48000) = 0.04 ticks per sample.
    ticksPerSample =
        ticksPerQuarterNote * juce::jmax (bpm, minTickTempo) / (60.0 * juce::jmax (spec.sampleRate, minSampleRate));
}

void OrvSeqCol2_RecorderEngine::reset()
{
    if (handOverPending)
        handOverIfArmed();

    if (model.recArmed.load())
    {
        model.recDone.store (false);
        handOverPending = false;
        sampleCount = 0;

        takes.discardFinished();
        // Microseconds per quarter note: 120 bpm gives 500000.
        takes.startTake ((int) (60000.0 / juce::jmax (bpm, minTickTempo) * 1000.0));

        for (auto& channel : soundingCount)
            channel.fill (0);

        numSounding = 0;

        const auto bars = juce::jlimit (0, MidiRecData::maxRecordLength, model.recordLength.load());

        if (bars >= 1)
        {
            // Limits count from the last bar's start: 4 bars give endTick = 3 x 3840 + 0.9997 x
            // 3840 ≈ 15358.8.
            noteOnLimit = (bars - 1) * ticksPerBar + noteOnLimitInBar * ticksPerBar;
            endTick = (bars - 1) * ticksPerBar + endInBar * ticksPerBar;
        }
        else
        {
            noteOnLimit = 127 * ticksPerBar + noteOnLimitInBar * ticksPerBar;
            endTick = longestTakeEndInBars * ticksPerBar;
        }

        recording = true;
    }

    model.setRecState (1);
}

void OrvSeqCol2_RecorderEngine::processBlock (const juce::MidiBuffer& out, int startOffset, double ppqPosition,
                                              int numSamples)
{
    if (handOverPending)
        handOverIfArmed();

    if (! recording)
    {
        setRecArmOffIfNecessary();
        return;
    }

    // Re-phased before the events so their ticks use the beat-aligned count.
    rePhase (ppqPosition);

    for (const auto metadata : out)
    {
        // Events before startOffset count as at the sequencer's start.
        const auto tick =
            (double) (sampleCount + juce::jmax (metadata.samplePosition - startOffset, 0)) * ticksPerSample;

        // Written as a negation so a NaN tick also ends the take.
        if (! (tick < endTick))
        {
            closeSoundingNotes (std::floor (endTick) - closingGapTicks);
            recording = false;
            break;
        }

        recordEvent (tick, metadata.data, metadata.numBytes);
    }

    sampleCount += juce::jmax (numSamples - startOffset, 0);
}

void OrvSeqCol2_RecorderEngine::rePhase (double ppqPosition)
{
    // Keeps the count on the host's beat grid; near a beat boundary the fraction is ambiguous.
    const auto fraction = ppqPosition - std::floor (ppqPosition);

    // At 120 bpm and 48 kHz a beat is 24000 samples; ppq 3.5 puts the count 12000 samples into its
    // current beat, while ppq 3.05 leaves it alone.
    if (! (fraction > 0.1 && fraction < 0.9))
        return;

    const auto samplesPerBeat = juce::jmax (spec.sampleRate, minSampleRate) * 60.0 / juce::jmax (bpm, minRePhaseTempo);
    const auto beatStart = std::floor ((double) sampleCount / samplesPerBeat) * samplesPerBeat;
    sampleCount = (juce::int64) std::llround (beatStart + fraction * samplesPerBeat);
}

void OrvSeqCol2_RecorderEngine::recordEvent (double tick, const juce::uint8* data, int numBytes)
{
    // Every sounding note keeps a free place for the note-off that may have to close it.
    const auto freePlaces = MidiRecTakeExchange::capacity - takes.getNumEvents() - numSounding;
    const auto status = data[0];

    if (numBytes == 3 && (status & 0xe0) == 0x80)
    {
        // Velocity 0 counts as a note-off.
        const bool isNoteOn = (status & 0xf0) == 0x90 && data[2] > 0;
        auto& count = soundingCount[(size_t) (status & 0x0f)][(size_t) (data[1] & 0x7f)];

        if (isNoteOn)
        {
            // Two places: one for the note-on, one for the note-off it may later need; a refused
            // note-on adds nothing.
            if (tick < noteOnLimit && freePlaces >= 2 && takes.addEvent (tick, data, numBytes))
            {
                ++count;
                ++numSounding;
                lastNoteOnTick[(size_t) (status & 0x0f)][(size_t) (data[1] & 0x7f)] = tick;
            }

            return;
        }

        // A matched note-off uses its reserved place; an unmatched one falls through and needs a
        // free place.
        if (count > 0 && takes.addEvent (tick, data, numBytes))
        {
            --count;
            --numSounding;
            return;
        }
    }

    if (freePlaces >= 1)
        takes.addEvent (tick, data, numBytes);
}

void OrvSeqCol2_RecorderEngine::closeSoundingNotes (double closeTick)
{
    for (size_t channel = 0; channel < soundingCount.size() && numSounding > 0; ++channel)
    {
        for (size_t key = 0; key < soundingCount[channel].size(); ++key)
        {
            auto& count = soundingCount[channel][key];

            if (count == 0)
                continue;

            // With closeTick 3828 and the last note-on at 3830, the off goes at 3830.05.
            const auto tick = juce::jmax (closeTick, lastNoteOnTick[channel][key] + minNoteTicks);
            const juce::uint8 noteOff[] { (juce::uint8) (0x80 | channel), (juce::uint8) key, 0 };

            for (; count > 0; --count)
            {
                takes.addEvent (tick, noteOff, 3);
                --numSounding;
            }
        }
    }
}

void OrvSeqCol2_RecorderEngine::setRecArmOffIfNecessary()
{
    if (recording)
    {
        // Stopped before the end: the notes still sounding end where the recording stopped.
        const auto stopTick = (double) sampleCount * ticksPerSample;
        closeSoundingNotes (juce::jmin (stopTick, std::floor (endTick) - closingGapTicks));
        recording = false;
    }

    handOverIfArmed();
}

void OrvSeqCol2_RecorderEngine::handOverIfArmed()
{
    handOverPending = false;

    if (! model.recArmed.load())
        return;

    if (takes.hasTake())
    {
        // The message thread is copying the previous take; try again on the next call.
        if (! takes.tryHandOver())
        {
            // Kept pending so the next reset or processBlock offers it again.
            handOverPending = true;
            return;
        }

        model.setRecState (0);
        model.recDone.store (true);
    }

    model.recArmed.store (false);
}

const MidiRecTakeExchange& OrvSeqCol2_RecorderEngine::getTakeExchange() const noexcept { return takes; }

juce::File OrvSeqCol2_RecorderEngine::writeFinishedTakeFile()
{
    juce::MidiMessageSequence take;

    {
        const MidiRecTakeExchange::ScopedReader reader (takes);
        // The copy is made inside the reader's scope; the file is written from it after the scope
        // closes.
        take = reader.getTake();
    }

    return fileWriter.write (take);
}
