/*
 * Warps a cycle phase 0..1 through a lookup table that stretches the first step of each pair of
 * the 16 steps and shrinks the second. setSwingDepth only stores a ratio; updateSwingTable
 * rebuilds the table when that ratio changed, so it must run before processBlock or warp see a new
 * depth. processBlock rewrites channel 0 of the block in place.
 */
#include "orv_dsp/OrvSwinger.h"

#include <cmath>

namespace orv::orvdsp
{

template <typename T>
OrvSwinger<T>::OrvSwinger() = default;

template <typename T>
void OrvSwinger<T>::setSwingDepth (T depth)
{
    // Beyond 0..1 the ratio would reach 0 or 2 and the table would divide by zero.
    depth = juce::jlimit (T (0), T (1), depth);
    // 1.5 × 0.5 + 0.3 is 1.05, so depth 0.5 is set to exactly 1 to leave the phase unwarped; depth
    // 0 gives 0.3 and depth 1 gives 1.8.
    ratio = depth == T (0.5) ? T (1) : T (1.5) * depth + T (0.3);
}

template <typename T>
void OrvSwinger<T>::updateSwingTable()
{
    // lastRatio starts at 0 and ratio at 1, so the first call always builds a table.
    if (ratio != lastRatio)
        makeNewSwingTable();
}

template <typename T>
void OrvSwinger<T>::makeNewSwingTable()
{
    const auto r = ratio;

    for (int i = 0; i < numPoints; ++i)
    {
        // Position in pairs of steps, and inside the pair 0..2.
        const auto d = (T) (stepsPerCycle / 2) * (T) i / (T) (numPoints - 1);
        const auto e = d - std::floor (d);
        const auto w = T (2) * e;

        // Piecewise linear in the pair: w in 0..r maps to 0..1 and r..2 to 1..2. With r = 1.5 and
        // w = 1, g = 1 / 1.5 ≈ 0.667, so halfway through the pair lands two thirds into the first
        // step.
        const auto g = w >= r ? breakMiddle + (w - r) * (breakEnd - breakMiddle) / (breakEnd - r)
                              : breakStart + (w - breakStart) * (breakMiddle - breakStart) / (r - breakStart);

        // d - e is the index of the pair; each pair covers 2 of the 16 steps. At i = 511, d = 8, e
        // = 0 and g = 0, giving (16 + 0) / 16 = 1, so the table ends at 1.
        scratch[(size_t) i] = (T (2) * (d - e) + g) / (T) stepsPerCycle;
    }

    table.setTableFromArray (scratch.data(), numPoints);
    lastRatio = r;
}

template <typename T>
void OrvSwinger<T>::processBlock (juce::dsp::AudioBlock<T>& block, int n)
{
    // Never reads past the block, whatever n the caller passes.
    n = juce::jmin (n, (int) block.getNumSamples());

    if (n < 1)
        return;

    auto* samples = block.getChannelPointer (0);

    table.lookupBlock (samples, samples, n);
}

template class OrvSwinger<double>;

} // namespace orv::orvdsp
