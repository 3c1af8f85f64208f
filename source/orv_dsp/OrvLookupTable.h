#pragma once

#include "orv_dsp/TableInterpolation.h"

#include <juce_core/juce_core.h>

#include <type_traits>
#include <vector>

namespace orv::orvdsp
{

// A table of a function over 0..1 with a guard point after its last value, read with or
// without linear interpolation.
template <typename T>
class OrvLookupTable
{
public:
    // Room for numPoints values and the guard, all 0, so that refilling allocates nothing.
    OrvLookupTable (int numPoints, bool interpolate);

    // Copies the values and appends a copy of the first as the guard point.
    void setTableFromArray (const T* source, int numValues);

    // x in 0..1; the caller keeps it in range. Inline: the modulators and the swinger read it for
    // every sample.
    T lookup (T x) const noexcept { return lookupIn (values.data(), indexScale, interpolate, x); }

    // out[i] = lookup of in[i] limited to 0..1, for n values; out may be in. The table's members
    // are read once: the writes to out could otherwise alias them and be reloaded every sample.
    void lookupBlock (const T* in, T* out, int n) const noexcept
    {
        const auto* v = values.data();
        const auto scale = indexScale;

        if constexpr (std::is_same_v<T, float>)
        {
            if (interpolate)
            {
                TableInterpolation::readBlock<true> (v, scale, in, out, n);
                return;
            }
        }

        for (int i = 0; i < n; ++i)
            out[i] = lookupIn (v, scale, interpolate, juce::jlimit (T (0), T (1), in[i]));
    }

    T operator[] (int index) const noexcept { return values[(size_t) index]; }
    int size() const noexcept { return (int) values.size(); }

private:
    static T lookupIn (const T* v, T indexScale, bool interpolate, T x) noexcept
    {
        const auto pos = x * indexScale;
        const auto k = (int) pos;

        if (! interpolate)
            return v[k];

        return v[k] + (v[k + 1] - v[k]) * (pos - (T) k);
    }

    bool interpolate;
    std::vector<T> values;
    T indexScale;

    JUCE_LEAK_DETECTOR (OrvLookupTable)
};

extern template class OrvLookupTable<float>;
extern template class OrvLookupTable<double>;

} // namespace orv::orvdsp
