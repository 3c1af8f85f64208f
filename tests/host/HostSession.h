#pragma once

#include "NoteList.h"
#include "ScriptedTransport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

// What a processor gave back over a session: its MIDI output at absolute samples and its loudest sample.
struct SessionResult
{
    NoteList midiOut;
    float peak = 0.0f;
};

// A session as a host plays it: transport changes and MIDI input at absolute samples, replayed at any
// block size. A block ends where the transport changes, so every block size sees a change at the same
// sample and the runs compare event for event.
class HostSession
{
public:
    using TransportChange = std::function<void (ScriptedTransport&)>;

    explicit HostSession (double sampleRate = 48000.0, double bpm = 120.0);

    // The transport starts stopped at sample 0; changes at one sample apply in the order given.
    void transportAt (juce::int64 sample, TransportChange change);
    void midiInAt (juce::int64 sample, const juce::MidiMessage& message);

    // The host bypasses the processor from sample from up to sample to; blocks end at both.
    void bypassBetween (juce::int64 from, juce::int64 to);
    void setPositionStyle (PositionStyle newStyle) noexcept { positionStyle = newStyle; }

    // Plays numSamples through the processor with a fresh transport, in blocks whose sizes cycle through
    // blockSizes. The output buffer is filled with 0.5 before each block, so a peak of 0 means the
    // processor cleared it.
    SessionResult run (juce::AudioProcessor& processor, juce::int64 numSamples, const std::vector<int>& blockSizes,
                       bool bypassed = false) const;

    // The samples at which run starts its blocks.
    std::vector<juce::int64> blockStarts (juce::int64 numSamples, const std::vector<int>& blockSizes) const;

private:
    struct TimedChange
    {
        juce::int64 sample;
        TransportChange apply;
    };

    juce::int64 blockEnd (juce::int64 start, int blockSize, juce::int64 numSamples) const;

    const double sampleRate, initialBpm;
    std::vector<TimedChange> changes;
    std::vector<std::pair<juce::int64, juce::int64>> bypasses;
    PositionStyle positionStyle = PositionStyle::exact;
    NoteList midiIn;
};

// The block sizes every session test runs at: single samples, odd and power-of-two sizes, and a host
// that changes its block size from one block to the next.
const std::vector<std::vector<int>>& sessionBlockSizes();

// Those and the sizes next to a common one (480) and beyond the largest (8192).
const std::vector<std::vector<int>>& sweepBlockSizes();

// "block sizes 13,500,1", for the message of a failed check.
juce::String describeBlockSizes (const std::vector<int>& blockSizes);
