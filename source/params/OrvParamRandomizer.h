#pragma once

#include <juce_core/juce_core.h>

// Random source of the block-row randomiser: new values drawn around the current one.
class OrvParamRandomizer
{
public:
    // Seeded from the system's randomness; tests reseed it for repeatable draws.
    OrvParamRandomizer() = default;

    void setSeed (juce::int64 seed);

    // A range of exactly 1 draws uniformly from [minimum, maximum); a smaller range moves the current
    // value up or down by at most range times the span. The result stays within [minimum, maximum].
    float getRndValue (float current, float range, float minimum, float maximum);

    // Halves go to the even neighbour, whatever the floating-point rounding mode.
    static float roundHalfToEven (float value);

private:
    juce::Random random;
};
