#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
class RunningPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (true);
        info.setTimeInSamples (sample);
        info.setPpqPosition ((double) sample / 48000.0 * 2.0);
        return info;
    }

    juce::int64 sample = 0;
};

// Ten seconds of audio at 48 kHz in 64-sample blocks; the counter reports seconds of audio per second.
void runTenSeconds (benchmark::State& state, bool busyPattern)
{
    constexpr int blockSize = 64;
    constexpr int blocks = 48000 * 10 / blockSize;

    Vuvedo2AudioProcessor processor;
    if (busyPattern)
        for (int block = 0; block < 8; ++block)
        {
            processor.setValueToValueTree (76 * block + 1, 3.0f); // x4
            processor.setValueToValueTree (76 * block + 2, 7.0f); // eight steps
        }

    RunningPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (64 * 1024);

    for (auto _ : state)
    {
        for (int b = 0; b < blocks; ++b)
        {
            midi.clear();
            processor.processBlock (audio, midi);
            playHead.sample += blockSize;
        }
    }

    state.counters["audio_s_per_s"] = benchmark::Counter (10.0 * (double) state.iterations(), benchmark::Counter::kIsRate);
}
} // namespace

static void ProcessBlockDefaultPattern (benchmark::State& state) { runTenSeconds (state, false); }
static void ProcessBlockEightBlocksEightStepsTimesFour (benchmark::State& state) { runTenSeconds (state, true); }

BENCHMARK (ProcessBlockDefaultPattern)->Unit (benchmark::kMillisecond);
BENCHMARK (ProcessBlockEightBlocksEightStepsTimesFour)->Unit (benchmark::kMillisecond);
