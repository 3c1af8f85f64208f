#include "sequencer/OrvRootScaleHandler.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int sampleRate = 48000;
constexpr int blockSize = 64;
constexpr int blocksPerSecond = sampleRate / blockSize;

enum class Mode
{
    normal,
    rootShift,
    custom
};

// One iteration is one second of audio: one note quantised per 64-sample block, which is more notes
// than the block engines start at any tempo. The notes sweep the keyboard so no result repeats.
void quantiseOneSecond (benchmark::State& state, Mode mode)
{
    OrvRootScaleHandler handler;
    handler.setRoot (2);
    handler.setScaleIndex (20);
    handler.setRootTp (mode == Mode::rootShift);
    handler.setCustomScaleOnOff (mode == Mode::custom);

    // Only C and G: the nearest-key search has to look furthest.
    for (int key = 0; key < 12; ++key)
        handler.setCustomKeyState (key, key == 0 || key == 7);

    for (auto _ : state)
    {
        for (int block = 0; block < blocksPerSecond; ++block)
        {
            const auto note = (block * 7) & 127;
            benchmark::DoNotOptimize (handler.processScale (note));
        }
    }

    state.counters["notes_per_second_of_audio"] = blocksPerSecond;
}
} // namespace

BENCHMARK_CAPTURE (quantiseOneSecond, normal, Mode::normal);
BENCHMARK_CAPTURE (quantiseOneSecond, rootShift, Mode::rootShift);
BENCHMARK_CAPTURE (quantiseOneSecond, custom, Mode::custom);
