#include "support/AllocationCounter.h"
#include "support/SongScript.h"

#include <gtest/gtest.h>

#include <cmath>

// An LV2 host that, as Ardour 7 does, gives its bar, the beat within the bar (exact, or in ticks as Ardour counts
// it) and its meter but no beat, and only where its transport or tempo changed, its song left the beat its tempo
// gave, or a tempo point lies inside the block, stamped with that point's frame. Each block plays from where the
// host's map puts it: every sixteenth sounds once, with its key, and on its place but for what the host's song
// moved off the tempo it gave within the block.
using namespace SongGrid;

namespace
{
using Tempo = ScriptedTransport::TempoPoint;
using Meter = ScriptedTransport::MeterPoint;

constexpr double rate = 48000.0;

// How far a note due in a block may lie off its song time, either way: by as far as the host's song moved off the
// block's first tempo over the block. A block plays at one tempo, that of its start or, where a tempo point lies
// inside it, the one that takes it from where it started to the point, so that its notes lie off theirs by what
// the host's song moves off that tempo; and by a tick and a half, as the plug-in takes a beat within the bar that
// lies on a tick of 1/1920 beat for one a host rounded (Ardour does), which may lie half a tick off its song,
// and carries its song from an earlier one, which may lie a tick off it.
::testing::AssertionResult followsTheHostsMap (const SongScript& script, juce::int64 from, juce::int64 length)
{
    for (const auto style : { PositionStyle::barsAndBeatInBar, PositionStyle::barsAndTicksInBar })
    {
        auto result = strikesEachSixteenthWithin (script, from, length, style, juce::AudioProcessor::wrapperType_LV2,
                                                  [] (const BlockDrift& block) -> Allowance
                                                  {
                                                      const auto off = juce::jmax (std::abs (block.drift), block.ahead)
                                                          + block.tickAndAHalf();
                                                      return { off, 1.0 + off };
                                                  });
        if (! result)
            return result << (style == PositionStyle::barsAndTicksInBar ? ", the beat in the bar in ticks" : "");
    }

    return ::testing::AssertionSuccess();
}

// The samples the map takes from one beat to another.
juce::int64 samplesBetween (const std::vector<Tempo>& tempos, double from, double to)
{
    return sampleAt (tempos, to, rate) - sampleAt (tempos, from, rate);
}
} // namespace

TEST (SongGrid, AnLv2HostThatGivesTheBeatInTheBarPlaysTempoPointsInsideBlocksWhereItsMapPutsThem)
{
    // Tempo points off every block's edge, as Ardour's fall; starts and a locate inside bars after them.
    const std::vector<Tempo> steps { { 0.0, 110.0 }, { 16.0, 170.0 }, { 24.0, 95.0 } };
    EXPECT_TRUE (followsTheHostsMap (onMap (steps, 0.0), 0, samplesBetween (steps, 0.0, 30.0)));

    const std::vector<Tempo> later { { 0.0, 100.0 }, { 16.0, 180.0 }, { 32.0, 90.0 } };
    for (const auto& [start, end] : { std::pair { 37.0, 43.0 }, std::pair { 22.0, 35.0 } })
        EXPECT_TRUE (followsTheHostsMap (onMap (later, start), 0, samplesBetween (later, start, end)))
            << "start on beat " << start;

    auto locate = onMap (later, 28.0);
    const auto locateAt = samplesBetween (later, 28.0, 33.3);
    locate.at (locateAt, [] (auto& t) { t.locate (38.0); });
    EXPECT_TRUE (followsTheHostsMap (locate, 0, locateAt + samplesBetween (later, 38.0, 43.0)));
}

TEST (SongGrid, AnLv2HostThatGivesTheBeatInTheBarPlaysItsRampsAndAStartInsideOne)
{
    // 100 to 180 BPM and back over 16 beats each, reported at each ramp's first tempo.
    const std::vector<Tempo> ramps { { 0.0, 100.0, true }, { 16.0, 180.0, true }, { 32.0, 100.0 } };
    for (const auto start : { 0.0, 10.0 })
        EXPECT_TRUE (followsTheHostsMap (onMap (ramps, start), 0, samplesBetween (ramps, start, 38.0)))
            << "start on beat " << start;
}

TEST (SongGrid, AnLv2HostThatGivesTheBeatInTheBarPlaysThroughMeterChangesWithoutAJump)
{
    // 4/4, 3/4 from beat 8, 7/8 from 14, 6/8 from 21, 4/4 from 27, each with a tempo step.
    const std::vector<Tempo> tempos {
        { 0.0, 120.0 }, { 8.0, 150.0 }, { 14.0, 90.0 }, { 21.0, 135.0 }, { 27.0, 100.0 }
    };
    const std::vector<Meter> meters { { 0.0, 4, 4 }, { 8.0, 3, 4 }, { 14.0, 7, 8 }, { 21.0, 6, 8 }, { 27.0, 4, 4 } };
    EXPECT_TRUE (followsTheHostsMap (onMap (tempos, 0.0, meters), 0, samplesBetween (tempos, 0.0, 33.0)));
}

TEST (SongGrid, AnLv2HostThatGivesTheBeatInTheBarPlaysEveryPassOfALoopAcrossATempoStepAlike)
{
    // Bars 3 to 5, 100 BPM, 180 from bar 4; the host goes back to the loop's start where its end falls, four
    // times, as Ardour ends a block there.
    const std::vector<Tempo> tempos { { 0.0, 100.0 }, { 12.0, 180.0 } };
    auto loop = onMap (tempos, 8.0);
    const auto pass = samplesBetween (tempos, 8.0, 20.0);
    for (int p = 1; p < 4; ++p)
        loop.at (p * pass, [] (auto& t) { t.locate (8.0); });

    EXPECT_TRUE (followsTheHostsMap (loop, 0, 4 * pass));
}

TEST (SongGrid, AnLv2HostThatChangesItsMeterWhereItWritesNoPositionCountsTheBarsOfEachMeter)
{
    // The host writes a position only at tempo points: 7/8 from beat 8, and 2/8 and then 5/8 as well, without one,
    // and a tempo step that falls inside a block later on. The song neither jumps at the step nor plays another
    // sixteenth's key after it. Two changes the bars since cannot tell apart from one: 3/16 and 7/16, whose bars as
    // one change's put the step a sixteenth off, and 2/16 between two meters whose bars are as long.
    const std::vector<Tempo> tempos { { 0.0, 128.0 }, { 23.4295, 109.0 } };
    const std::vector<Meter> oneChange { { 0.0, 4, 4 }, { 8.0, 7, 8 } };
    const std::vector<Meter> twoChanges { { 0.0, 4, 4 }, { 8.0, 2, 8 }, { 10.0, 5, 8 } };
    const std::vector<Meter> sixteenthApart { { 0.0, 4, 4 }, { 12.0, 3, 16 }, { 13.5, 7, 16 } };
    const std::vector<Meter> barsAsLong { { 0.0, 4, 4 }, { 12.0, 2, 16 }, { 12.5, 8, 8 } };

    for (const auto& meters : { oneChange, twoChanges, sixteenthApart, barsAsLong })
        EXPECT_TRUE (followsTheHostsMap (onMap (tempos, 0.0, meters), 0, samplesBetween (tempos, 0.0, 28.0)))
            << meters.size() - 1 << " meter changes to " << meters.back().numerator << "/" << meters.back().denominator;
}

TEST (SongGrid, AnLv2HostWhoseFramesRunOnThroughARampItReportsAtItsFirstTempoMovesItsSongOn)
{
    // Started inside a ramp up (70 to 113 BPM, reported at 70) or down (177 to 166), the host's song runs off the
    // tempo it gives from the first block on; its frames show it ran on, and no sixteenth is lost or doubled.
    const std::vector<Tempo> up { { 0.0, 70.0, true }, { 6.73663, 113.0 } };
    const std::vector<Tempo> down { { 0.0, 177.0, true }, { 3.39366, 166.0 } };

    EXPECT_TRUE (followsTheHostsMap (onMap (up, 4.0), 0, samplesBetween (up, 4.0, 12.0))) << "up";
    EXPECT_TRUE (followsTheHostsMap (onMap (down, 2.0), 0, samplesBetween (down, 2.0, 8.0))) << "down";
}

TEST (SongGrid, AnLv2SongThatLagsARampCatchesUpAtATempoPointNoFurtherThanTheHostGoes)
{
    // A ramp up reported at its first tempo has the song lag the host by a tenth of a beat when the ramp ends early
    // in a block: the block catches up with the host at the point, and goes on from there no faster than the host's
    // song goes to the block's end.
    const std::vector<Tempo> ramp { { 0.0, 142.0, true }, { 7.63935, 187.0 } };
    EXPECT_TRUE (followsTheHostsMap (onMap (ramp, 4.0), 0, samplesBetween (ramp, 4.0, 12.0)));
}

TEST (SongGrid, AnLv2HostsTempoPointInsideABlockHoldsFromItsFrame)
{
    // Steps of the tempo and no ramp: each sixteenth, also one after a point within the point's block, lies where
    // the host's map puts it, whatever the block's size; only a host that counts in ticks may put it a tick and a
    // half off. From 62 to 187 BPM early in a block of 8192, three sixteenths follow the point within it.
    const std::vector<Tempo> steps { { 0.0, 110.0 }, { 16.0, 170.0 }, { 24.0, 95.0 } };
    const std::vector<Tempo> threefold { { 0.0, 62.0 }, { 11.5493, 187.0 } };

    for (const auto& [tempos, start, end] :
         { std::tuple { steps, 0.0, 30.0 }, std::tuple { steps, 22.0, 30.0 }, std::tuple { threefold, 7.0, 16.0 } })
        for (const auto style : { PositionStyle::barsAndBeatInBar, PositionStyle::barsAndTicksInBar })
            EXPECT_TRUE (strikesEachSixteenthWithin (onMap (tempos, start), 0, samplesBetween (tempos, start, end),
                                                     style, juce::AudioProcessor::wrapperType_LV2,
                                                     [] (const BlockDrift& block) -> Allowance
                                                     {
                                                         const auto ticks = block.tickAndAHalf();
                                                         return { ticks, 1.0 + ticks };
                                                     }))
                << "from beat " << start << ", position style " << (int) style;
}

TEST (SongGrid, ABlockPlayedInTwoPartsAtATempoPointAllocatesNothing)
{
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocations cannot be counted here";

    // A tempo point inside every fourth block of 512.
    std::vector<Tempo> tempos { { 0.0, 120.0 } };
    for (auto point = 1.1; point < 120.0; point += 1.0)
        tempos.push_back ({ point, tempos.size() % 2 == 0 ? 120.0 : 130.0 });

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
    Vuvedo2AudioProcessor p;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ScriptedTransport transport (rate);
    transport.setPositionStyle (PositionStyle::barsAndBeatInBar);
    transport.setTempoMap (tempos);
    transport.play();
    p.setPlayHead (&transport);
    p.prepareToPlay (rate, 512);

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (64 * 1024);
    const auto play = [&] (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            midi.clear();
            transport.beginBlock (512);
            p.processBlock (audio, midi);
            transport.advance (512);
        }
    };

    // Once through a few points first, so that every list has grown.
    play (100);
    ScopedAllocationCounter counter;
    play (400);
    EXPECT_EQ (counter.getCount(), 0);
}
