/*
 * Produces a random piecewise-linear signal: at each wrap of its phasor a new end point is drawn,
 * and the signal runs from the previous end point to it, times gain, added into the caller's
 * buffer. processBlock takes one of two paths. Where the phasor rises without wrapping,
 * processRising works out each phase from a Line. Otherwise the phases are written to a buffer and
 * ModPhaseWrap::walk splits them into runs between wraps, drawing a new line at each wrap.
 * lastPhase carries the last phase across blocks so that a wrap on a block boundary is caught.
 */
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
    // E.g. gain 0.5, start -1, end 1, q 0.25 adds 0.5 * (-1 + 2 * 0.25) = -0.25.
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

    // The last (to - from) mod 8 samples go through the scalar loop.
    addLine (target, q, i, to, gain, start, end);
}
#endif

using Line = orv::orvdsp::OrvPhasor<float>::Line;

// addLine over the phases of a line from 0 to n - 1, each worked out as the phasor writes it.
forcedinline void addLineOfPhases (float* target, const Line& line, int from, int n, float gain, float start,
                                   float end) noexcept
{
    for (int i = from; i < n; ++i)
        target[i] += gain * (start + (end - start) * line.at (i));
}

#if ORV_WIDE_REGISTERS
// The same, eight a step: the phases as the phasor's eight-wide write works them out, then the
// operations and their order of addLine.
__attribute__ ((target ("avx2"))) void addLineOfPhasesWide (float* target, const Line& line, int n, float gain,
                                                            float start, float end) noexcept
{
    // Lane j of k0/k1 holds sample index i + j; phase is base + index * increment - whole,
    // computed in double and only then narrowed to float.
    const auto bases = _mm256_set1_pd (line.base), increments = _mm256_set1_pd (line.increment),
               wholes = _mm256_set1_pd (line.whole), eights = _mm256_set1_pd (8.0);
    const auto gains = _mm256_set1_ps (gain), starts = _mm256_set1_ps (start), spans = _mm256_set1_ps (end - start);
    auto k0 = _mm256_setr_pd (0.0, 1.0, 2.0, 3.0);
    auto k1 = _mm256_setr_pd (4.0, 5.0, 6.0, 7.0);
    auto i = 0;

    for (; i + 8 <= n; i += 8)
    {
        const auto p0 = _mm256_sub_pd (_mm256_add_pd (bases, _mm256_mul_pd (k0, increments)), wholes);
        const auto p1 = _mm256_sub_pd (_mm256_add_pd (bases, _mm256_mul_pd (k1, increments)), wholes);
        const auto q = _mm256_set_m128 (_mm256_cvtpd_ps (p1), _mm256_cvtpd_ps (p0));
        const auto values = _mm256_mul_ps (gains, _mm256_add_ps (starts, _mm256_mul_ps (spans, q)));
        _mm256_storeu_ps (target + i, _mm256_add_ps (_mm256_loadu_ps (target + i), values));
        k0 = _mm256_add_pd (k0, eights);
        k1 = _mm256_add_pd (k1, eights);
    }

    addLineOfPhases (target, line, i, n, gain, start, end);
}
#endif

void addLineFast (float* target, const float* q, int from, int to, float gain, float start, float end) noexcept
{
#if ORV_WIDE_REGISTERS
    // Spans under eight samples would only reach addLineWide's scalar tail, so they go straight to
    // addLine.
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
    // processBlock clamps numSamples to this size, so a larger block is cut short rather than
    // overrun.
    phases.setSize (1, (int) spec.maximumBlockSize);
    phases.clear();
    phasor.prepare (spec);

    // setSeed marks the generator, so a later prepare keeps the fixed sequence instead of
    // reseeding.
    if (! seededForTests)
        random.setSeedRandomly();
}

void RndSigGen::setSeed (juce::int64 seed)
{
    random.setSeed (seed);
    seededForTests = true;
}

void RndSigGen::reset() noexcept { start = end = 0.0f; }

void RndSigGen::drawNextLine() noexcept
{
    // The new line starts where the old one ended, so the signal has no step at the wrap.
    start = end;
    // Maps nextFloat's 0 to 1 onto -1 to 1.
    end = (random.nextFloat() - 0.5f) * 2.0f;
}

float RndSigGen::processBlock (float* target, int numSamples, int probe) noexcept
{
    numSamples = juce::jmin (numSamples, phases.getNumSamples());

    // Nothing is added and the phasor does not advance.
    if (numSamples < 1)
        return 0.0f;

    if (phasor.risesWithoutWrap (numSamples))
        return processRising (target, numSamples, probe);

    juce::dsp::AudioBlock<float> block (phases);
    phasor.process (block, numSamples);
    const auto* q = phases.getReadPointer (0);
    auto atProbe = 0.0f;

    // Each run between wraps gets its own start and end; a block holding several wraps draws
    // several lines. The probe is valued in whichever run contains it.
    ModPhaseWrap::walk (
        q, numSamples, lastPhase, phasor.wroteRisingLine(),
        [&] (int from, int to)
        {
            if (probe >= from && probe < to)
                atProbe = gain * (start + (end - start) * q[probe]);

            // A null target still advances the line and still yields the probe value.
            if (target == nullptr)
                return;

            addLineFast (target, q, from, to, gain, start, end);
        },
        [this] (int) { drawNextLine(); });

    // Kept so the next block can detect a wrap between its first phase and this one.
    lastPhase = q[numSamples - 1];
    return atProbe;
}

float RndSigGen::processRising (float* target, int numSamples, int probe) noexcept
{
    // Without a wrap inside, only the first sample can start a new line, and the phases need not
    // be written: each is worked out where the line uses it.
    const auto line = phasor.advanceLine (numSamples);

    // In a rising block the only possible wrap lies between the last block's final phase and this
    // block's first.
    if (ModPhaseWrap::wrapsBetween (lastPhase, line.at (0)))
        drawNextLine();

    lastPhase = line.at (numSamples - 1);

    if (target != nullptr)
    {
#if ORV_WIDE_REGISTERS
        if (orv::orvdsp::hasWideRegisters)
            addLineOfPhasesWide (target, line, numSamples, gain, start, end);
        else
#endif
            addLineOfPhases (target, line, 0, numSamples, gain, start, end);
    }

    // isPositiveAndBelow rejects the default probe of -1 and any index at or past numSamples,
    // returning 0.
    return juce::isPositiveAndBelow (probe, numSamples) ? gain * (start + (end - start) * line.at (probe)) : 0.0f;
}
