#include "modulation/RndSigGen.h"

#include "modulation/ModPhaseWrap.h"
#include "orv_dsp/WideRegisters.h"

#if ORV_WIDE_REGISTERS
#include <immintrin.h>
#endif

namespace
{
// target[i] += gain * (start + (end - start) * q[i]) for i in from..to - 1.
forcedinline void addLine (float* target, const float* q, int from, int to, float gain, float start,
                           float end) noexcept
{
    for (int i = from; i < to; ++i)
        target[i] += gain * (start + (end - start) * q[i]);
}

#if ORV_WIDE_REGISTERS
// The same, eight a step: the operations and their order are addLine's.
__attribute__ ((target ("avx2"))) void addLineWide (float* target, const float* q, int from, int to, float gain,
                                                    float start, float end) noexcept
{
    const auto gains = _mm256_set1_ps (gain), starts = _mm256_set1_ps (start), spans = _mm256_set1_ps (end - start);
    auto i = from;

    for (; i + 8 <= to; i += 8)
    {
        const auto line = _mm256_mul_ps (gains, _mm256_add_ps (starts, _mm256_mul_ps (spans, _mm256_loadu_ps (q + i))));
        _mm256_storeu_ps (target + i, _mm256_add_ps (_mm256_loadu_ps (target + i), line));
    }

    addLine (target, q, i, to, gain, start, end);
}
#endif

void addLineFast (float* target, const float* q, int from, int to, float gain, float start, float end) noexcept
{
#if ORV_WIDE_REGISTERS
    if (orv::orvdsp::hasWideRegisters && to - from >= 8)
    {
        addLineWide (target, q, from, to, gain, start, end);
        return;
    }
#endif

    addLine (target, q, from, to, gain, start, end);
}
} // namespace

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
        q, numSamples, lastPhase, phasor.wroteRisingLine(),
        [&] (int from, int to)
        {
            if (probe >= from && probe < to)
                atProbe = gain * (start + (end - start) * q[probe]);

            if (target == nullptr)
                return;

            addLineFast (target, q, from, to, gain, start, end);
        },
        [&] (int)
        {
            start = end;
            end = (random.nextFloat() - 0.5f) * 2.0f;
        });

    lastPhase = q[numSamples - 1];
    return atProbe;
}
