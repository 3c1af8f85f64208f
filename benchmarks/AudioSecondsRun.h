#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <benchmark/benchmark.h>

// Ten seconds of audio at 48 kHz and 120 BPM played through a processor in host blocks of the
// benchmark's argument, with a playhead that runs on by each block. "us_per_audio_s" is the CPU time
// one second of audio costs, "note_ons" and "note_offs" the notes of one run.
namespace AudioSecondsRun
{
constexpr double sampleRate = 48000.0;
constexpr double bpm = 120.0;
constexpr int seconds = 10;

class SteadyPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (true);
        info.setTimeInSamples (sample);
        info.setPpqPosition ((double) sample / sampleRate * bpm / 60.0);
        return info;
    }

    juce::int64 sample = 0;
};

inline void runTenSeconds (benchmark::State& state, juce::AudioProcessor& processor)
{
    const auto blockSize = (int) state.range (0);
    const auto blocks = (int) (sampleRate * seconds) / blockSize;

    SteadyPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (64 * 1024);
    auto noteOns = 0, noteOffs = 0;

    for (auto _ : state)
    {
        for (int b = 0; b < blocks; ++b)
        {
            midi.clear();
            processor.processBlock (audio, midi);
            for (const auto m : midi)
            {
                noteOns += m.getMessage().isNoteOn();
                noteOffs += m.getMessage().isNoteOff();
            }
            playHead.sample += blockSize;
        }
    }

    const auto audioSeconds = (double) blocks * blockSize / sampleRate;
    state.counters["us_per_audio_s"] = benchmark::Counter (
        audioSeconds / 1.0e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["note_ons"] = (double) noteOns / (double) state.iterations();
    state.counters["note_offs"] = (double) noteOffs / (double) state.iterations();
}
} // namespace AudioSecondsRun
