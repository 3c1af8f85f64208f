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

void RndSigGen::reset() noexcept
{
    start = end = 0.0f;
}

void RndSigGen::processBlock (float* target, int numSamples) noexcept
{
    numSamples = juce::jmin (numSamples, phases.getNumSamples());

    if (numSamples < 1)
        return;

    juce::dsp::AudioBlock<float> block (phases);
    phasor.process (block, numSamples);
    const auto* q = phases.getReadPointer (0);

    auto segmentStart = 0;
    auto searchFrom = 0;
    auto previous = lastPhase;

    for (;;)
    {
        const auto wrap = ModPhaseWrap::next (q, searchFrom, numSamples, previous);

        for (int i = segmentStart; i < wrap; ++i)
            target[i] += gain * (start + (end - start) * q[i]);

        if (wrap == numSamples)
            break;

        start = end;
        end = (random.nextFloat() - 0.5f) * 2.0f;
        segmentStart = wrap;
        previous = q[wrap];
        searchFrom = wrap + 1;
    }

    lastPhase = q[numSamples - 1];
}
