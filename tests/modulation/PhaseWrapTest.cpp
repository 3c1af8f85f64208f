#include "modulation/ModPhaseWrap.h"
#include "orv_dsp/OrvPhasor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The wraps that a walk over the block finds, with or without the phasor's word that it rose.
std::vector<int> wrapsOf (const float* phases, int n, float previous, bool rising)
{
    std::vector<int> wraps;
    ModPhaseWrap::walk (
        phases, n, previous, rising, [] (int, int) {}, [&wraps] (int at) { wraps.push_back (at); });
    return wraps;
}
}

TEST (PhaseWrap, ABlockThePhasorCallsRisingHoldsNoDropAndWalksAsTheFullScan)
{
    // Ramps, wraps inside and at the first sample, offsets, a host position set back a little and
    // rates of a cycle per sample or more: wherever the phasor says its block rose, the walk that
    // trusts it must find the very wraps of the walk that scans every sample, and the phasor must
    // have said so before it wrote the block.
    struct Case
    {
        float rate, nextRate, offset;
        int blockSize;
        double setBack;
    };

    for (auto c : { Case { 20.0f, 3.0f, 0.0f, 64, 0.0 }, Case { 64.0f, 64.0f, 0.5f, 64, 0.0 },
                    Case { 700.0f, 11.0f, 0.9999f, 64, 0.0 }, Case { 0.01f, 19.0f, 0.25f, 4096, 0.0 },
                    Case { 9.3f, 9.3f, 0.0f, 7, 0.0 }, Case { 5.0f, 5.0f, 0.3f, 64, 0.002 },
                    Case { 48000.0f, 30000.0f, 0.0f, 64, 0.0 }, Case { 4.0f, 2.0f, 0.1f, 1, 0.0 } })
    {
        orv::orvdsp::OrvPhasor<float> phasor;
        phasor.prepare ({ 48000.0, 4096, 1 });
        phasor.setRateAtOnce (c.rate);
        phasor.setPhaseOffset (c.offset);

        juce::AudioBuffer<float> buffer (1, c.blockSize);
        juce::dsp::AudioBlock<float> block (buffer);
        const auto* phases = buffer.getReadPointer (0);
        auto previous = 0.0f;
        auto risingBlocks = 0;

        for (int b = 0; b < 48000 / c.blockSize + 40; ++b)
        {
            if (b == 20)
                phasor.setRate (c.nextRate);

            if (c.setBack > 0.0 && b % 5 == 0)
                phasor.setPhase (phasor.getPhase() - c.setBack);

            const auto risesAhead = phasor.risesWithoutWrap (c.blockSize);
            phasor.process (block, c.blockSize);
            const auto rising = phasor.wroteRisingLine();
            ASSERT_EQ (risesAhead, rising) << c.rate << " block " << b;

            if (rising)
            {
                ++risingBlocks;

                for (int i = 1; i < c.blockSize; ++i)
                    ASSERT_GE (phases[i], phases[i - 1]) << c.rate << " block " << b << " sample " << i;
            }

            ASSERT_EQ (wrapsOf (phases, c.blockSize, previous, rising), wrapsOf (phases, c.blockSize, previous, false))
                << c.rate << " block " << b;
            previous = phases[c.blockSize - 1];
        }

        // A rate below a cycle per sample rises in most blocks; one above never says so.
        if (c.rate < 1000.0f)
            EXPECT_GT (risingBlocks, 0) << c.rate;
        else
            EXPECT_EQ (risingBlocks, 0) << c.rate;
    }
}
