#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>

// A host's audio callback: a thread that hands a processor one block of 512 samples at 48 kHz every
// 10.7 ms of real time, with a transport at 120 BPM in 4/4 that plays or stands still on request.
// It counts the notes the processor sends, the proof that a playing transport plays.
class RealTimeTransport : private juce::Thread, private juce::AudioPlayHead
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;
    static constexpr double bpm = 120.0;

    explicit RealTimeTransport (juce::AudioProcessor& processorToPlay)
        : juce::Thread ("kel2 audio")
        , processor (processorToPlay)
    {
        processor.setPlayHead (this);
        processor.prepareToPlay (sampleRate, blockSize);
        midi.ensureSize (64 * 1024);
        startThread (juce::Thread::Priority::highest);
    }

    ~RealTimeTransport() override
    {
        stopThread (2000);
        processor.releaseResources();
        processor.setPlayHead (nullptr);
    }

    void setPlaying (bool shouldPlay) noexcept { playing = shouldPlay; }
    juce::int64 getNoteOns() const noexcept { return noteOns; }

private:
    void run() override
    {
        using Clock = std::chrono::steady_clock;
        const auto blockDuration = std::chrono::duration_cast<Clock::duration> (
            std::chrono::duration<double> ((double) blockSize / sampleRate));
        auto due = Clock::now();

        while (! threadShouldExit())
        {
            const auto wasPlaying = playing.load();
            blockIsPlaying = wasPlaying;
            midi.clear();
            processor.processBlock (audio, midi);

            for (const auto metadata : midi)
                noteOns += metadata.getMessage().isNoteOn() ? 1 : 0;

            if (wasPlaying)
                sample += blockSize;

            // A callback that ran late starts the count afresh instead of catching up in a burst.
            due = std::max (due + blockDuration, Clock::now() - blockDuration);
            std::this_thread::sleep_until (due);
        }
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setIsPlaying (blockIsPlaying);
        info.setTimeInSamples (sample);
        info.setTimeInSeconds ((double) sample / sampleRate);
        info.setPpqPosition ((double) sample / sampleRate * bpm / 60.0);
        return info;
    }

    juce::AudioProcessor& processor;
    juce::AudioBuffer<float> audio { 2, blockSize };
    juce::MidiBuffer midi;
    std::atomic<bool> playing { false };
    std::atomic<juce::int64> noteOns { 0 };
    bool blockIsPlaying = false;
    juce::int64 sample = 0;
};
