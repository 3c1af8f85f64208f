#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// Parameter values arrive in natural units; integer fields take them truncated toward zero and
// switches take them as value > 0.
namespace ModParamConvert
{
    // A value that is not finite counts as 0 and one far outside any parameter's range is limited
    // first, so that the conversion is always defined.
    inline int toInt (float value) noexcept
    {
        return std::isfinite (value) ? (int) juce::jlimit (-1.0e6f, 1.0e6f, value) : 0;
    }

    inline bool toFlag (float value) noexcept
    {
        return value > 0.0f;
    }
}
