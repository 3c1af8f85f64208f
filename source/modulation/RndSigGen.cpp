#include "modulation/RndSigGen.h"

#include "modulation/ModPhaseWrap.h"

void RndSigGen::prepare (const juce::dsp::ProcessSpec& spec)
{
    phases.setSize (1, (int) spec.maximumBlockSize);
    phases.clear();
    phasor.prepare (spec);

    if (! seededForTests)
        random.setSeedRandomly();
}

void RndSigGen::setSeed (juce::int64 seed)
{
    random.setSeed (seed);
    seededForTests = true;
}

void RndSigGen::reset() noexcept { start = end = 0.0f; }

float RndSigGen::processBlock (float* target, int numSamples, int probe) noexcept
{
    numSamples = juce::jmin (numSamples, phases.getNumSamples());

    if (numSamples < 1)
        return 0.0f;

    juce::dsp::AudioBlock<float> block (phases);
    phasor.process (block, numSamples);
    const auto* q = phases.getReadPointer (0);
    auto atProbe = 0.0f;

    ModPhaseWrap::walk (
        q, numSamples, lastPhase,
        [&] (int from, int to)
        {
            if (probe >= from && probe < to)
                atProbe = gain * (start + (end - start) * q[probe]);

            if (target == nullptr)
                return;

            for (int i = from; i < to; ++i)
                target[i] += gain * (start + (end - start) * q[i]);
        },
        [&] (int)
        {
            start = end;
            end = (random.nextFloat() - 0.5f) * 2.0f;
        });

    lastPhase = q[numSamples - 1];
    return atProbe;
}
