#pragma once

#include "orv_dsp/WideRegisters.h"

#if ORV_WIDE_REGISTERS
#include <immintrin.h>
#endif

// Where a phase block wraps. A wrap is a drop of more than half a cycle from one sample to the next:
// no rate reaches half a cycle per sample, and a phase that the host position sets a little back
// is no new cycle.
namespace ModPhaseWrap
{
inline bool wrapsBetween (float previous, float phase) noexcept { return phase < previous - 0.5f; }

// Whether any sample from..numSamples - 1 lies more than half a cycle below the one before it (the
// first compared with previous): a pass without an early exit, which is cheaper than the scan
// for the blocks that hold no wrap.
inline bool anyDrop (const float* phases, int from, int numSamples, float previous) noexcept
{
    auto wraps = phases[from] < previous - 0.5f ? 1 : 0;
    for (int i = from + 1; i < numSamples; ++i)
        wraps += phases[i] < phases[i - 1] - 0.5f ? 1 : 0;

    return wraps != 0;
}

#if ORV_WIDE_REGISTERS
// anyDrop eight samples a step.
__attribute__ ((target ("avx2"))) inline bool anyDropWide (const float* phases, int from, int numSamples,
                                                          float previous) noexcept
{
    if (phases[from] < previous - 0.5f)
        return true;

    const auto halves = _mm256_set1_ps (0.5f);
    auto drops = _mm256_setzero_ps();
    auto i = from + 1;

    for (; i + 8 <= numSamples; i += 8)
        drops = _mm256_or_ps (drops, _mm256_cmp_ps (_mm256_loadu_ps (phases + i),
                                                    _mm256_sub_ps (_mm256_loadu_ps (phases + i - 1), halves),
                                                    _CMP_LT_OQ));

    if (_mm256_movemask_ps (drops) != 0)
        return true;

    return i < numSamples && anyDrop (phases, i, numSamples, phases[i - 1]);
}
#endif

// The first sample from `from` on (below numSamples) at which the phases wrap, given the phase of
// the sample before `from`; numSamples when they do not. rising says that no phase of the block lies
// below the one before it (as the phasor that wrote them reports), so only the first can wrap.
inline int next (const float* phases, int from, int numSamples, float previous, bool rising = false) noexcept
{
    if (from >= numSamples)
        return numSamples;

    if (rising)
        return wrapsBetween (previous, phases[from]) ? from : numSamples;

    // Most blocks hold no wrap: a vectorised pass spares them the scan.
#if ORV_WIDE_REGISTERS
    const auto drops = orv::orvdsp::hasWideRegisters && numSamples - from > 8 ? anyDropWide (phases, from, numSamples, previous)
                                                     : anyDrop (phases, from, numSamples, previous);
#else
    const auto drops = anyDrop (phases, from, numSamples, previous);
#endif

    if (! drops)
        return numSamples;

    for (int i = from; i < numSamples; ++i)
    {
        if (wrapsBetween (previous, phases[i]))
            return i;

        previous = phases[i];
    }

    return numSamples;
}

// Walks a block from wrap to wrap: stretch (from, to) for each run of samples between two wraps,
// in order, and wrapAt (sample) at each wrap before the run that it starts. wrapAt may rewrite
// the phases from its sample on; the walk goes on with the new ones, and with what rising says of
// them then (as next takes it).
template <typename Stretch, typename WrapAt>
void walk (const float* phases, int numSamples, float previous, const bool& rising, Stretch&& stretch, WrapAt&& wrapAt)
{
    auto from = 0;
    auto searchFrom = 0;

    for (;;)
    {
        const auto wrap = next (phases, searchFrom, numSamples, previous, rising);
        stretch (from, wrap);

        if (wrap == numSamples)
            return;

        wrapAt (wrap);
        from = wrap;
        previous = phases[wrap];
        searchFrom = wrap + 1;
    }
}
}
