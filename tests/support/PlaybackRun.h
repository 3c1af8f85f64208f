#pragma once

#include "processor/PluginProcessor.h"
#include "support/PositionStyle.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

// A transport at a fixed tempo that reports each block's own start, and loops as a host does: the block
// in which the loop end falls is reported from its start, the next one from the loop start on. A jump
// (songSample set by the test, or a loop wrap) gives the exact position in every style.
class SteadyPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (playing);
        info.setTimeInSamples (songSample);
        info.setPpqPosition (reportedPpq());
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setIsLooping (looping);
        if (looping)
            info.setLoopPoints (LoopPoints { loopStartPpq, loopEndPpq });
        return info;
    }

    double ppqAt (juce::int64 songPosition) const { return (double) songPosition / sampleRate * bpm / 60.0; }
    juce::int64 samplesAt (double ppq) const { return juce::roundToInt (ppq * 60.0 / bpm * sampleRate); }

    double reportedPpq() const
    {
        if (style == PositionStyle::rounded)
            return std::round (ppqAt (songSample) * 1920.0) / 1920.0;

        if (style == PositionStyle::summed)
        {
            if (summedSample != songSample)
            {
                summedSample = songSample;
                summedPpq = ppqAt (songSample);
            }
            return summedPpq;
        }

        return ppqAt (songSample);
    }

    void advance (int numSamples)
    {
        if (summedSample == songSample)
        {
            summedSample += numSamples;
            summedPpq += numSamples * bpm / 60.0 / sampleRate;
        }

        sample += numSamples;
        songSample += numSamples;
        if (looping && ppqAt (songSample) >= loopEndPpq)
            songSample -= samplesAt (loopEndPpq - loopStartPpq);
    }

    double bpm = 120.0, sampleRate = 48000.0;
    bool playing = true, looping = false;
    double loopStartPpq = 0.0, loopEndPpq = 0.0;
    juce::int64 sample = 0; // samples since the run began
    juce::int64 songSample = 0; // the host's song position
    PositionStyle style = PositionStyle::exact;

private:
    mutable juce::int64 summedSample = -1;
    mutable double summedPpq = 0.0;
};

struct Event
{
    juce::int64 sample;
    juce::MidiMessage message;
};

// Runs a fresh processor on a playing transport and collects its MIDI output with absolute samples.
class PlaybackRun
{
public:
    explicit PlaybackRun (int samplesPerBlock, double sampleRate = 48000.0, double bpm = 120.0)
        : blockSize (samplesPerBlock)
        , audio (2, samplesPerBlock)
    {
        playHead.sampleRate = sampleRate;
        playHead.bpm = bpm;
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (sampleRate, blockSize);
        midi.ensureSize (64 * 1024);
    }

    void run (juce::int64 samples, const juce::MidiBuffer& input = {})
    {
        const auto end = playHead.sample + samples;
        while (playHead.sample < end)
        {
            midi.clear();
            midi.addEvents (input, (int) playHead.sample, blockSize, (int) -playHead.sample);
            processor.processBlock (audio, midi);

            for (const auto m : midi)
                events.push_back ({ playHead.sample + m.samplePosition, m.getMessage() });

            playHead.advance (blockSize);
        }
    }

    std::vector<Event> noteOns() const
    {
        std::vector<Event> result;
        for (const auto& e : events)
            if (e.message.isNoteOn())
                result.push_back (e);
        return result;
    }

    int blockSize;
    Vuvedo2AudioProcessor processor;
    SteadyPlayHead playHead;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
    std::vector<Event> events;
};

// Every note-on is followed by exactly one note-off of its key, at a later sample, before the key sounds again.
inline ::testing::AssertionResult everyNoteEndsOnce (const std::vector<Event>& events)
{
    std::map<int, juce::int64> sounding; // key to note-on sample
    for (const auto& e : events)
    {
        const auto key = e.message.getNoteNumber();
        if (e.message.isNoteOn())
        {
            if (sounding.count (key) != 0)
                return ::testing::AssertionFailure() << "key " << key << " struck again while sounding at " << e.sample;
            sounding[key] = e.sample;
        }
        else if (e.message.isNoteOff())
        {
            const auto on = sounding.find (key);
            if (on == sounding.end())
                return ::testing::AssertionFailure() << "stray note-off of key " << key << " at " << e.sample;
            if (on->second >= e.sample)
                return ::testing::AssertionFailure()
                    << "key " << key << " ends at " << e.sample << ", not after its note-on";
            sounding.erase (on);
        }
    }
    return ::testing::AssertionSuccess();
}
