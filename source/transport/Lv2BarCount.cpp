#include "transport/Lv2BarCount.h"

#include "transport/HostResolution.h"

#include <algorithm>
#include <cmath>

namespace
{
using HostResolution::ardourIndexRounding;
using HostResolution::countSlack;
using HostResolution::floatOffTicks;

// A count of quarter notes or beats, part of the count a host sent as a float, on a whole tick of 1/1920 where it
// lies within that float's rounding of one, so that the song takes it for the rounding it is.
double onTick (double count, double sent) noexcept
{
    const auto ticks = count * HostResolution::ticksPerBeat;
    return std::abs (ticks - std::round (ticks)) <= floatOffTicks (sent)
        ? std::round (ticks) / HostResolution::ticksPerBeat
        : count;
}

// The quarter notes Ardour counts into a beat end with the beat, or with a quarter where the beat is longer.
double ardoursQuartersIntoABeat (double quartersPerBeat) noexcept { return std::min (1.0, quartersPerBeat); }
} // namespace

namespace Lv2Bars
{
Lv2BarCount countOf (const juce::File& program)
{
    const auto namesArdour = [] (const juce::File& f) { return f.getFileName().containsIgnoreCase ("ardour"); };
    return namesArdour (program) || namesArdour (program.getParentDirectory()) ? Lv2BarCount::ardour
                                                                                : Lv2BarCount::vocabulary;
}

bool fits (Lv2BarCount count, double intoBar, int numerator, double quartersPerBeat) noexcept
{
    if (! (std::isfinite (intoBar) && intoBar >= -countSlack))
        return false;

    // The index of an Ardour count is a beat of the meter, whatever its quarters into the beat.
    const auto beats = intoBar / quartersPerBeat;
    if (count == Lv2BarCount::ardour)
        return beats < numerator
            && beats - std::floor (beats) < ardoursQuartersIntoABeat (quartersPerBeat) + countSlack;

    return intoBar < numerator * quartersPerBeat + countSlack;
}

bool onlyTheVocabularyCounts (double intoBar, double quartersPerBeat) noexcept
{
    const auto beats = intoBar / quartersPerBeat;
    return quartersPerBeat < 1.0 && beats - std::floor (beats) >= quartersPerBeat + countSlack;
}

Places placesOf (Lv2BarCount count, double intoBar, double quartersPerBeat) noexcept
{
    Places places;
    const auto add = [&places] (double into) { places.intoBar[(size_t) places.count++] = into; };

    if (count == Lv2BarCount::vocabulary)
    {
        add (onTick (intoBar / quartersPerBeat, intoBar / quartersPerBeat) * quartersPerBeat);
        return places;
    }

    // The beat index and Ardour's ticks of a quarter note into the beat.
    const auto beats = intoBar / quartersPerBeat;
    const auto index = std::floor (beats);
    const auto quarters = onTick (beats - index, beats);

    if (quartersPerBeat <= 1.0)
    {
        add (index * quartersPerBeat + quarters);
        return places;
    }

    // The index rounded to the nearest beat: the song lies up to half a beat either side of the indexed beat's start,
    // a whole number of quarters from the quarters given. Half a beat on rounds to the next beat: a song there is
    // never given this index, however near its count lies.
    for (const auto shift : { 0.0, -1.0, 1.0, -2.0 })
        if (const auto off = quarters + shift;
            off >= -ardourIndexRounding * quartersPerBeat - countSlack && off < ardourIndexRounding * quartersPerBeat)
            add (index * quartersPerBeat + off);

    return places;
}
} // namespace Lv2Bars
