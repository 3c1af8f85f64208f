#include "sequencer/MasterClock.h"

#include <cmath>

namespace
{
// Three entries per length, plain, then 1.5 and 0.666667 times as fast, from half a bar up;
// the step clocks select only the plain entries 9, 12, 15, 18, 21 and the two longest.
std::array<std::pair<double, double>, MasterClock::numRateEntries> makeRateTable()
{
    std::array<std::pair<double, double>, MasterClock::numRateEntries> table {};
    double bars = 0.5;

    for (int entry = 0; entry < 21; entry += 3)
    {
        table[(size_t) entry] = { bars, 1.0 };
        table[(size_t) entry + 1] = { bars, 1.5 };
        table[(size_t) entry + 2] = { bars, 0.666667 };
        bars *= 2.0;
    }

    table[21] = { 64.0, 1.0 };
    table[22] = { 128.0, 1.0 };
    table[23] = { 256.0, 1.0 };
    return table;
}
}

MasterClock::MasterClock (bool slow)
    : rateTable (makeRateTable())
    , rateDivisor (slow ? 4.0 : 1.0)
{
}

void MasterClock::calcPhseIncFactor (int entry, double sampleRate, double bpm)
{
    // A tempo or rate of 0 would make the increment infinite and every phase NaN.
    if (! (bpm > 0.0 && sampleRate > 0.0))
        return;

    const auto& [bars, ratio] = rateTable[(size_t) juce::jlimit (0, numRateEntries - 1, entry)];
    const auto seconds = 60.0 / bpm * 4.0 * bars;
    phaseIncrement = ratio / (seconds * sampleRate * rateDivisor);
}

void MasterClock::calcSamplesPerBeat (double sampleRate, double bpm) { samplesPerBeat = sampleRate * 60.0 / bpm; }

void MasterClock::processBlock (juce::dsp::AudioBlock<double>& block, int n) { render (block, n); }

void MasterClock::processBlock2 (juce::dsp::AudioBlock<double>& block, int n) { render (block, n); }

void MasterClock::render (juce::dsp::AudioBlock<double>& block, int n)
{
    jassert (n <= (int) block.getNumSamples());
    n = juce::jmin (n, (int) block.getNumSamples());

    if (n < 1)
    {
        phase = std::fmod (phase, 1.0);
        return;
    }

    // The running sum is never wrapped; each output is wrapped on its own. For a finite sum,
    // sum - trunc (sum) is exactly fmod (sum, 1.0), at a fraction of its cost.
    auto* out = block.getChannelPointer (0);
    auto sum = phase;

    for (int k = 0; k < n; ++k)
    {
        sum += phaseIncrement;
        out[k] = sum - std::trunc (sum);
    }

    phase = out[n - 1];
}
