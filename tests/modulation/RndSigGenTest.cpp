#include "modulation/ModPhaseWrap.h"
#include "modulation/RndSigGen.h"

#include <gtest/gtest.h>

#include <vector>

TEST (RndSigGen, EveryBlockAddsTheLineThroughItsPhasorsPhasesBitForBit)
{
    // Blocks that rise without a wrap work their phases out where they use them; every sample, and
    // the value at a probe with or without a target, must be what a twin phasor's written phases
    // give through the plain walk, with the same draws: ramps, wraps inside blocks and at their
    // first sample, slow and fast rates, blocks of one, a few and many samples.
    struct Case
    {
        float rate, nextRate;
        int blockSize;
    };

    for (auto c : { Case { 64.0f, 64.0f, 64 }, Case { 16.0f, 90.0f, 64 }, Case { 0.3f, 100.0f, 7 },
                    Case { 25.0f, 1.0f, 4096 }, Case { 100.0f, 40.0f, 1 }, Case { 3.0f, 3.0f, 100 } })
    {
        const juce::dsp::ProcessSpec spec { 48000.0, 4096, 1 };
        constexpr auto gain = 0.3f;

        RndSigGen generator;
        generator.setSeed (7);
        generator.prepare (spec);
        generator.setRate (c.rate);
        generator.setGain (gain);

        orv::orvdsp::OrvPhasor<float> twin;
        twin.prepare (spec);
        twin.setRate (c.rate);
        juce::Random draws (7);
        auto lineStart = 0.0f, lineEnd = 0.0f, previous = 0.0f;

        juce::AudioBuffer<float> phases (1, c.blockSize);
        std::vector<float> target ((size_t) c.blockSize);

        for (int b = 0; b < 48000 / c.blockSize + 8; ++b)
        {
            if (b == 3)
            {
                generator.setRate (c.nextRate);
                twin.setRate (c.nextRate);
            }

            const auto probe = b % 3 == 0 ? c.blockSize - 1 : b % c.blockSize;
            const auto withTarget = b % 5 != 4;
            std::fill (target.begin(), target.end(), 0.0f);
            const auto atProbe = generator.processBlock (withTarget ? target.data() : nullptr, c.blockSize, probe);

            juce::dsp::AudioBlock<float> block (phases);
            twin.process (block, c.blockSize);
            const auto* q = phases.getReadPointer (0);
            std::vector<float> expected ((size_t) c.blockSize);

            ModPhaseWrap::walk (
                q, c.blockSize, previous, false,
                [&] (int from, int to)
                {
                    for (int i = from; i < to; ++i)
                        expected[(size_t) i] = 0.0f + gain * (lineStart + (lineEnd - lineStart) * q[i]);
                },
                [&] (int)
                {
                    lineStart = lineEnd;
                    lineEnd = (draws.nextFloat() - 0.5f) * 2.0f;
                });

            previous = q[c.blockSize - 1];

            ASSERT_EQ (atProbe, expected[(size_t) probe]) << c.rate << " block " << b;

            if (withTarget)
            {
                for (int i = 0; i < c.blockSize; ++i)
                    ASSERT_EQ (target[(size_t) i], expected[(size_t) i]) << c.rate << " block " << b << " sample " << i;
            }
        }
    }
}
