#pragma once

#include "sequencer/MidiRecData.h"
#include "sequencer/MidiRecFileWriter.h"
#include "sequencer/MidiRecTakeExchange.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// Records the sequencer's outgoing MIDI as a take of a chosen number of 4/4 bars at 960 ticks
// per quarter note and hands the finished take to the message thread. Driven by the main engine
// on the audio thread; nothing there allocates, locks or waits.
class OrvSeqCol2_RecorderEngine
{
public:
    static constexpr double ticksPerQuarterNote = 960.0;
    static constexpr double ticksPerBar = 4.0 * ticksPerQuarterNote;

    explicit OrvSeqCol2_RecorderEngine (MidiRecData& model);

    //==== audio thread ====
    void prepare (const juce::dsp::ProcessSpec& newSpec);
    void setBpm (double newBpm);

    // Start of a transport run: starts a take when the recorder is armed.
    void reset();

    // Records the block's outgoing events; startOffset is the sample at which the sequencer
    // started in this block, ppqPosition the song position at the block's start.
    void processBlock (const juce::MidiBuffer& out, int startOffset, double ppqPosition, int numSamples);

    // Ends a take still being recorded and hands it over when the recorder is armed.
    void setRecArmOffIfNecessary();

    // Whether processBlock reads the events it is given; only a transport start begins a take.
    bool isRecording() const noexcept { return recording; }

    //==== message thread ====
    // Hold a MidiRecTakeExchange::ScopedReader on it to read the finished take.
    const MidiRecTakeExchange& getTakeExchange() const noexcept;

    // Writes the finished take (or, without one, only the track name) for the drag; returns the
    // file, or an invalid file when it could not be opened.
    juce::File writeFinishedTakeFile();

private:
    void updateTicksPerSample();
    void rePhase (double ppqPosition);
    void recordEvent (double tick, const juce::uint8* data, int numBytes);
    void closeSoundingNotes (double closeTick);
    void handOverIfArmed();

    MidiRecData& model;

    juce::dsp::ProcessSpec spec { 0.0, 0, 0 };
    double bpm = 10.0;
    bool recording = false;
    bool handOverPending = false;
    juce::int64 sampleCount = 0;
    double ticksPerSample = 0.0;
    double noteOnLimit = 0.0;
    double endTick = 0.0;

    // Notes of the take that have had a note-on and no note-off yet, by channel and key, so that
    // the end of the take can close every one of them.
    std::array<std::array<juce::uint16, 128>, 16> soundingCount {};
    std::array<std::array<double, 128>, 16> lastNoteOnTick {};
    int numSounding = 0;

    MidiRecTakeExchange takes;
    MidiRecFileWriter fileWriter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvSeqCol2_RecorderEngine)
};
