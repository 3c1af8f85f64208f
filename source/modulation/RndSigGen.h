#pragma once

#include "orv_dsp/OrvPhasor.h"

#include <juce_dsp/juce_dsp.h>

// The LFO's jitter: a random line that runs from one random point in -1..1 to the next once per cycle
// of its own phasor, scaled by a gain.
class RndSigGen
{
public:
    RndSigGen() = default;

    // Sizes the phase block for the largest block and seeds the draws from the clock, unless a test
    // fixed the seed.
    void prepare (const juce::dsp::ProcessSpec& spec);
    void setSeed (juce::int64 seed);

    // Room for longer blocks; the line runs on.
    void growBlocks (int maximumBlockSize) { phases.setSize (1, maximumBlockSize); }

    void setRate (float hz) { phasor.setRate (hz); }
    void setGain (float newGain) noexcept { gain = newGain; }

    // Starts the next line from 0.
    void reset() noexcept;

    // Adds gain times the line to numSamples of target. A new line starts at every wrap of the phasor,
    // at its own sample, however many wraps a block holds. A null target only runs the line on.
    // Returns what it adds (or would add) at sample probe, 0 for a probe outside the block.
    float processBlock (float* target, int numSamples, int probe = -1) noexcept;

private:
    // processBlock for a block in which the phasor rises without a wrap inside.
    float processRising (float* target, int numSamples, int probe) noexcept;

    // The next line starts where the last one ended.
    void drawNextLine() noexcept;

    orv::orvdsp::OrvPhasor<float> phasor;
    juce::AudioBuffer<float> phases;
    float lastPhase = 0.0f;
    float start = 0.0f, end = 0.0f;
    juce::Random random;
    bool seededForTests = false;
    float gain = 0.0f;
};
