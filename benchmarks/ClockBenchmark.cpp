/*
 * Each host block, the chainer's MasterClock writes one phase per sample. The first sample whose
 * phase enters a new one of 64 positions resets the block's OrvBlkStepSeq, which then renders from
 * that sample into a step queue. The chainer position carries across blocks and iterations, so
 * only a change of position restarts the block clock.
 */
#include "sequencer/MasterClock.h"
#include "sequencer/OrvBlkStepSeq.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int hostBlockSize = 64;
// 750 blocks of 64 samples make 48,000 samples, one second at 48 kHz.
constexpr int hostBlocksPerSecond = 750;
constexpr int blockSteps = 8;
constexpr double blockMultiplier = 2.0;
}

// One second of audio at 48 kHz in 64-sample host blocks: the chainer's slow master clock
// (one chainer step per beat at 120 bpm) and the playing block's step clock, slaved to it
// and restarted at each chainer step. The argument is the block's direction 0..3.
static void BM_ClocksOneSecondOfAudio (benchmark::State& state)
{
    const auto direction = (int) state.range (0);

    MasterClock chainerClock (true);
    chainerClock.calcSamplesPerBeat (sampleRate, 120.0);
    chainerClock.calcPhseIncFactor (9, sampleRate, 120.0);

    juce::HeapBlock<char> chainerMemory;
    juce::dsp::AudioBlock<double> chainerPhases (chainerMemory, 1, hostBlockSize);

    OrvBlkStepSeq blockClock;
    juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) hostBlockSize, 2 };
    blockClock.prepare (spec);
    blockClock.setBpm (120.0f);

    const std::array<float, 8> shifts { 0.5f, 0.7f, 0.3f, 0.5f, 1.0f, 0.0f, 0.5f, 0.6f };
    BlkStepQueue queue;
    // Starts at -1 so the first position found, 0 or more, counts as a change.
    int chainerPosition = -1;
    int stepsStarted = 0;

    for (auto _ : state)
    {
        for (int b = 0; b < hostBlocksPerSecond; ++b)
        {
            chainerClock.processBlock (chainerPhases, hostBlockSize);
            const auto* phases = chainerPhases.getChannelPointer (0);

            int offset = -1;

            for (int i = 0; i < hostBlockSize; ++i)
            {
                // The phase is scaled to 64 positions and capped at 63; for example, phase 0.5
                // gives 32.
                const auto position = juce::jmin ((int) std::floor (phases[i] * 64.0), 63);

                if (position != chainerPosition)
                {
                    chainerPosition = position;
                    offset = i;
                    break;
                }
            }

            if (offset >= 0)
                blockClock.reset();

            // With no change, offset -1 gives start 0 and the whole block renders; otherwise the
            // clock renders from the change for the remaining samples.
            const auto start = juce::jmax (0, offset);
            // 8 steps × 2 × multiplier 2.0, so 32 times the chainer's per-sample phase increment.
            const auto increment = blockSteps * chainerClock.phaseIncrement * 2.0 * blockMultiplier;

            queue.clear();
            blockClock.processBlock (increment, start, direction, blockSteps, blockMultiplier, 0.25f, shifts, queue,
                                     hostBlockSize - start);
            stepsStarted += queue.size();
        }

        benchmark::DoNotOptimize (stepsStarted);
    }

    state.SetLabel ("time per 1 s of audio");
    // A rate counter of 1 per iteration gives seconds of audio per second of run time.
    state.counters["audioSecondsPerSecond"] = benchmark::Counter (1.0, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK (BM_ClocksOneSecondOfAudio)->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);
