/*
 * Draws parameter values from a seedable juce::Random. A draw is either a new value across the
 * whole range or a bounded random step from the current value. A separate helper rounds exact
 * halves to the even neighbour.
 */
#include "params/OrvParamRandomizer.h"

#include <cmath>

void OrvParamRandomizer::setSeed (juce::int64 seed) { random.setSeed (seed); }

float OrvParamRandomizer::getRndValue (float current, float range, float minimum, float maximum)
{
    if (range == 1.0f)
        return minimum + (maximum - minimum) * random.nextFloat();

    const auto up = random.nextBool();
    // Example: minimum 0, maximum 10 and range 0.2 move the value by at most 2, before clamping.
    const auto step = (maximum - minimum) * random.nextFloat() * range;
    return juce::jlimit (minimum, maximum, up ? current + step : current - step);
}

float OrvParamRandomizer::roundHalfToEven (float value)
{
    const auto lower = std::floor (value);
    const auto fraction = value - lower;

    if (fraction > 0.5f)
        return lower + 1.0f;

    if (fraction < 0.5f)
        return lower;

    // An exact half goes to the even neighbour: 2.5 has lower 2, which is even, so 2; 3.5 has
    // lower 3, which is odd, so 4; -2.5 has lower -3, so -2.
    return std::fmod (lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}
