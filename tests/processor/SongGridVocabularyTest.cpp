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

TEST (SongGrid, AnLv2HostsStartJustBeforeAStepDownToLessThanAQuarterOfItsTempoStrikesEachSixteenthOnce)
{
    // 392.083 then 66.6428 quarters a minute from beat 3, which lies a part of a sample past the frame a start on beat 3
    // lands on: the first block plays at the old tempo, far ahead of the host, whose next position, at the new tempo,
    // shows its song moved at less than a quarter of the old one. The host ran on; the song waits for it.
    const std::vector<Tempo> tempos { { 0.0, 392.083 }, { 3.0, 66.6428 } };
    constexpr double rate = 96000.0;
    const auto script = onMap (tempos, 3.0, { { 0.0, 2, 4 } }, rate);
    const auto length = sampleAt (tempos, 5.0, rate) - sampleAt (tempos, 3.0, rate);

    for (const auto style : { PositionStyle::barsAndBeatInBar, PositionStyle::ardour })
        EXPECT_TRUE (strikesEachSixteenthWithin (script, 0, length, style, juce::AudioProcessor::wrapperType_LV2,
                                                 [] (const BlockDrift& block) -> Allowance {
                                                     return { block.tickAndAHalf() + block.ahead,
                                                              1.0 + block.tickAndAHalf()
                                                                  + juce::jmax (0.0, block.drift) };
                                                 },
                                                 { { 2048 }, { 4096 }, { 8192 } }))
            << "position style " << (int) style;
}
