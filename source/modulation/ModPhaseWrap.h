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
        for (int i = from; i < numSamples; ++i)
        {
            if (phases[i] < previous - 0.5f)
                return i;

            previous = phases[i];
        }

        return numSamples;
    }
}
