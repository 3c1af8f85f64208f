#include "support/SongScript.h"

#include <gtest/gtest.h>

// An LV2 host that speaks the LV2 time vocabulary as jalv passes on a JACK transport: its beat within the bar in beats
// of the meter's note, its tempo in those notes a minute (120 quarters a minute being 240 in 6/8 and 60 in 2/2), and a
// position only where its transport starts, stops, moves or changes tempo. Each sixteenth must sound once, with its
// key, where the host's map puts it, from the first block on, whatever note the meter counts.
using namespace SongGrid;

namespace
{
using Tempo = ScriptedTransport::TempoPoint;
using Meter = ScriptedTransport::MeterPoint;

::testing::AssertionResult playsTheMap (const SongScript& script, juce::int64 length)
{
    return strikesEachSixteenthWithin (script, 0, length, PositionStyle::barsAndBeatInBar,
                                       juce::AudioProcessor::wrapperType_LV2, inTicks);
}
} // namespace

TEST (SongGrid, AnLv2HostThatCountsTheMetersNotePlaysOnItsGridInEveryMeter)
{
    // Each meter with a tempo step off the bar lines, played from the start and from a beat inside a bar.
    struct Song
    {
        Meter meter;
        std::vector<Tempo> tempos;
        double insideABar;
    };
    const Song songs[] {
        { { 0.0, 6, 8 }, { { 0.0, 120.0 }, { 13.25, 85.0 } }, 5.0 },
        { { 0.0, 7, 8 }, { { 0.0, 75.0 }, { 9.5, 140.0 } }, 5.0 },
        { { 0.0, 2, 2 }, { { 0.0, 120.0 }, { 10.5, 70.0 } }, 5.0 },
        { { 0.0, 3, 2 }, { { 0.0, 90.0 }, { 14.75, 132.0 } }, 5.0 },
        { { 0.0, 5, 16 }, { { 0.0, 100.0 }, { 7.25, 60.0 } }, 6.0 },
    };

    for (const auto& song : songs)
        for (const auto start : { 0.0, song.insideABar })
            EXPECT_TRUE (playsTheMap (onMap (song.tempos, start, { song.meter }),
                                      sampleAt (song.tempos, 20.0) - sampleAt (song.tempos, start)))
                << song.meter.numerator << "/" << song.meter.denominator << " from beat " << start;
}
