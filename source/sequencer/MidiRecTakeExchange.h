#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <vector>

// One recorded channel message, stamped in ticks.
struct MidiRecEvent
{
    double tick;
    juce::uint8 bytes[3];
    juce::uint8 numBytes;
};

// Two takes of fixed capacity: the audio thread records into one while the other holds the
// finished take for the message thread. The finished take changes hands through one atomic
// word, so the audio thread never waits and never allocates; a hand-over that meets a reader
// fails and is retried by the caller.
class MidiRecTakeExchange
{
public:
    static constexpr int capacity = 1 << 16;

    MidiRecTakeExchange();

    //==== audio thread ====
    // Empties the recording take and starts a new one with its tempo.
    void startTake (int microsecondsPerQuarterNote);

    // The recording take was started and not handed over yet.
    bool hasTake() const noexcept;

    int getNumEvents() const noexcept;

    // Appends an event of one to three bytes; false when the take is full.
    bool addEvent (double tick, const juce::uint8* data, int numBytes) noexcept;

    // Publishes the recording take as the finished take and recycles the old one as an empty
    // recording take; false, changing nothing, while a reader holds the finished take.
    bool tryHandOver() noexcept;

    // The finished take is gone for readers that come later; a reader already copying keeps its data.
    void discardFinished() noexcept;

    const MidiRecEvent* getRecordingStorage() const noexcept;

    //==== message thread ====
    // While it lives, the finished take it found cannot be replaced.
    class ScopedReader
    {
    public:
        explicit ScopedReader (const MidiRecTakeExchange& owner);
        ~ScopedReader();

        // The finished take in ticks, its tempo event first; empty when there is none.
        juce::MidiMessageSequence getTake() const;

    private:
        const MidiRecTakeExchange& exchange;
        int takeIndex = -1;

        JUCE_DECLARE_NON_COPYABLE (ScopedReader)
    };

private:
    struct Take
    {
        std::vector<MidiRecEvent> events;
        int microsecondsPerQuarterNote = 0;
        bool started = false;
    };

    // Bit 0: index of the finished take; bit 1: it holds a take; the rest counts its readers.
    static constexpr juce::uint32 finishedIndexBit = 1, finishedValidBit = 2, readerUnit = 4;

    std::array<Take, 2> takes;
    int recordingIndex = 0;
    mutable std::atomic<juce::uint32> state { 1 };

    JUCE_DECLARE_NON_COPYABLE (MidiRecTakeExchange)
};
