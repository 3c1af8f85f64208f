#pragma once

#include "processor/PluginProcessor.h"

#include <vector>

// A transport at a fixed tempo that reports each block's own start, and loops as a host does: the block
// in which the loop end falls is reported from its start, the next one from the loop start on.
class SteadyPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (playing);
        info.setTimeInSamples (songSample);
        info.setPpqPosition (ppqAt (songSample));
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setIsLooping (looping);
        if (looping)
            info.setLoopPoints (LoopPoints { loopStartPpq, loopEndPpq });
        return info;
    }

    double ppqAt (juce::int64 songPosition) const { return (double) songPosition / sampleRate * bpm / 60.0; }
    juce::int64 samplesAt (double ppq) const { return juce::roundToInt (ppq * 60.0 / bpm * sampleRate); }

    void advance (int numSamples)
    {
        sample += numSamples;
        songSample += numSamples;
        if (looping && ppqAt (songSample) >= loopEndPpq)
            songSample -= samplesAt (loopEndPpq - loopStartPpq);
    }

    double bpm = 120.0, sampleRate = 48000.0;
    bool playing = true, looping = false;
    double loopStartPpq = 0.0, loopEndPpq = 0.0;
    juce::int64 sample = 0;     // samples since the run began
    juce::int64 songSample = 0; // the host's song position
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
    explicit PlaybackRun (int samplesPerBlock)
        : blockSize (samplesPerBlock), audio (2, samplesPerBlock)
    {
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (48000.0, blockSize);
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
