#pragma once

// How a host states its beat position: worked out from the sample count, rounded to 1/1920 of a quarter
// note (as Ardour gives a VST3), summed block by block (each block adds its length to the last position),
// not at all (the tempo and the sample count only), neither beat nor tempo (the sample count only, as a
// JACK transport without a timebase master), rounded with a sample count that stays 0, as an LV2 host such as
// Ardour reaches a plug-in through JUCE's own wrapper (the tempo, the meter and the bar count, but no beat), or
// as an LV2 host reaches it through the wrapper patched to pass on the beat within the bar (see ScriptedTransport),
// exact or in whole ticks of 1/1920 of the meter's beat, or as Ardour 7.3 or Qtractor 0.9.31 does.
enum class PositionStyle
{
    exact,
    rounded,
    summed,
    noBeat,
    sampleOnly,
    roundedWithoutSampleCount,
    barsOnly,
    barsAndBeatInBar,
    barsAndTicksInBar,
    ardour,
    qtractor
};
