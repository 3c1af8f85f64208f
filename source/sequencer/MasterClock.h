#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <utility>

// Phase ramp under the step clocks: one cycle (phase 0 to 1) lasts a number of bars
// chosen from the rate table, rendered one phase value per sample.
class MasterClock
{
public:
    static constexpr int numRateEntries = 24;

    // slow: the chainer's variant, four times slower than the same entry in the normal one.
    explicit MasterClock (bool slow);

    void calcPhseIncFactor (int entry, double sampleRate, double bpm);
    void calcSamplesPerBeat (double sampleRate, double bpm);

    // Both render n phases into channel 0 of the block; the chainer clock calls the first,
    // the block clocks the second.
    void processBlock (juce::dsp::AudioBlock<double>& block, int n);
    void processBlock2 (juce::dsp::AudioBlock<double>& block, int n);

    // Read and written by the owners when they re-phase the clock to the host.
    double phase = 0.0;
    double phaseIncrement = 0.0;
    double samplesPerBeat = 0.0;

private:
    void render (juce::dsp::AudioBlock<double>& block, int n);

    // (bars of four beats, ratio) per entry; a cycle lasts bars / ratio bars, times the divisor.
    std::array<std::pair<double, double>, numRateEntries> rateTable;
    double rateDivisor;

    JUCE_LEAK_DETECTOR (MasterClock)
};
