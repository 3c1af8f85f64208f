#pragma once

// Where a phase block wraps. A wrap is a drop of more than half a cycle from one sample to the next:
// no rate reaches half a cycle per sample, and a phase that the host position sets a little back
// is no new cycle.
namespace ModPhaseWrap
{
// The first sample from `from` on (below numSamples) at which the phases wrap, given the phase of
// the sample before `from`; numSamples when they do not.
inline int next (const float* phases, int from, int numSamples, float previous) noexcept
{
    if (from >= numSamples)
        return numSamples;

    // Most blocks hold no wrap: a count without an early exit, which the compiler vectorises,
    // spares them the scan.
    auto wraps = phases[from] < previous - 0.5f ? 1 : 0;
    for (int i = from + 1; i < numSamples; ++i)
        wraps += phases[i] < phases[i - 1] - 0.5f ? 1 : 0;

    if (wraps == 0)
        return numSamples;

    for (int i = from; i < numSamples; ++i)
    {
        if (phases[i] < previous - 0.5f)
            return i;

        previous = phases[i];
    }

    return numSamples;
}

// Walks a block from wrap to wrap: stretch (from, to) for each run of samples between two wraps,
// in order, and wrapAt (sample) at each wrap before the run that it starts. wrapAt may rewrite
// the phases from its sample on; the walk goes on with the new ones.
template <typename Stretch, typename WrapAt>
void walk (const float* phases, int numSamples, float previous, Stretch&& stretch, WrapAt&& wrapAt)
{
    auto from = 0;
    auto searchFrom = 0;

    for (;;)
    {
        const auto wrap = next (phases, searchFrom, numSamples, previous);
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
