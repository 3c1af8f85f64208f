#pragma once

#include "orv_dsp/OrvLookupTable.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace orv::orvdsp
{

// Swing warp of a 16-step cycle phase: within every pair of steps the first lasts ratio / 2
// of the pair and the second the rest, looked up in a 512-point table.
template <typename T>
class OrvSwinger
{
public:
    static constexpr int numPoints = 512;

    OrvSwinger();

    // depth 0..1 gives a ratio of 0.3..1.8; 0.5 leaves the phase as it is.
    void setSwingDepth (T depth);

    // Rebuilds the table when the ratio changed since the last build.
    void updateSwingTable();
    void makeNewSwingTable();

    // Warps the phases of channel 0 in place.
    void processBlock (juce::dsp::AudioBlock<T>& block, int n);

    // One phase warped as processBlock warps each.
    T warp (T phase) const noexcept { return table.lookup (juce::jlimit (T (0), T (1), phase)); }

    T getRatio() const noexcept { return ratio; }
    const OrvLookupTable<T>& getTable() const noexcept { return table; }

private:
    static constexpr int stepsPerCycle = 16;
    static constexpr T breakStart = 0;
    static constexpr T breakMiddle = 1;
    static constexpr T breakEnd = 2;

    T ratio = 1;
    T lastRatio = 0;
    OrvLookupTable<T> table { numPoints, true };
    std::array<T, numPoints> scratch {};

    JUCE_LEAK_DETECTOR (OrvSwinger)
};

extern template class OrvSwinger<double>;

} // namespace orv::orvdsp
