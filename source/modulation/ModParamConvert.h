#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// Parameter values arrive in natural units from hosts and sessions, so they may be anything. Every
// modulator and matrix model stores them through these helpers: a choice becomes an index within
// its range, a knob a unit value, and a value that is not a number never reaches an index, a
// phasor or a table read.
namespace ModParamConvert
{
// Truncated toward zero and limited to lowest..highest; a value that is not finite gives lowest.
inline int toIndex (float value, int lowest, int highest) noexcept
{
    if (! std::isfinite (value))
        return lowest;

    return (int) juce::jlimit ((float) lowest, (float) highest, std::trunc (value));
}

// Limited to 0..1; a value that is not finite gives the parameter's default.
inline float toUnit (float value, float defaultValue) noexcept
{
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : defaultValue;
}

inline bool toFlag (float value) noexcept { return value > 0.0f; }
}
