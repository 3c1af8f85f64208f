#include "support/SongScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <utility>

// A host that ramps its tempo reports the beat on the ramp but, for the block that follows, a tempo that is
// not the one its song moves at: the song runs ahead of the reported tempo on a ramp up and behind it on a ramp
// down. Every sixteenth must still be struck once, with its key, between its song time and where the reported
// tempo put it.
using namespace SongGrid;

namespace
{
using RampReport = ScriptedTransport::RampReport;

constexpr double rate = 48000.0;

// How far a block's note may lie from its song time, in samples: towards where the tempo the host reported at
// the block's start took the song, by as far as the host's song ran from there over the block, counted in the
// samples the song itself takes for those beats where it ran ahead (its tempo has fallen by the block's end),
// and late by the whole sample a song that waits for the host waits. Either way, for a host that rounds its
// beat to ticks, by a tick and a half: its report may lie half a tick off its song, and the song carried from
// an earlier one a tick off the report.
::testing::AssertionResult followsTheSong (const SongScript& script, juce::int64 length, PositionStyle style)
{
    return strikesEachSixteenthWithin (
        script, 0, length, style, juce::AudioProcessor::wrapperType_Undefined,
        [style] (const BlockDrift& block) -> Allowance
        {
            const auto rounding = style == PositionStyle::rounded ? block.tickAndAHalf() : 0.0;
            return { rounding + block.ahead, rounding + 1.0 + juce::jmax (0.0, block.drift) };
        });
}

// As followsTheSong allows, and a note's delay later where a song that waits for a host slower than the tempo it
// reports strikes the step at the ramp's end where the host's next tempo comes.
std::function<Allowance (const BlockDrift&)> waitingForTheRampsEnd (PositionStyle style)
{
    return [style] (const BlockDrift& block) -> Allowance
    {
        const auto rounding = style != PositionStyle::exact ? block.tickAndAHalf() : 0.0;
        return { rounding + block.ahead, rounding + 1.0 + noteDelay + juce::jmax (0.0, block.drift) };
    };
}

SongScript rampFrom (double fromBpm, double toBpm, double seconds, RampReport report)
{
    auto script = playFrom (0.0, fromBpm, rate);
    script.at (0, [=] (auto& t) { t.rampTempo (toBpm, (juce::int64) (seconds * rate), report); });
    return script;
}
} // namespace

TEST (SongGrid, ATempoRampStrikesEverySixteenthOnceBetweenItsSongTimeAndTheReportedTempos)
{
    struct Case
    {
        const char* name;
        double fromBpm, toBpm, seconds;
    };

    // From 8 to 60 BPM a second, up and down; a second at the last tempo follows each ramp.
    const Case cases[] {
        { "100 to 180 BPM over 10 s", 100.0, 180.0, 10.0 }, { "70 to 200 BPM over 3.5 s", 70.0, 200.0, 3.5 },
        { "80 to 200 BPM over 2 s", 80.0, 200.0, 2.0 },     { "200 to 80 BPM over 2 s", 200.0, 80.0, 2.0 },
        { "140 to 60 BPM over 10 s", 140.0, 60.0, 10.0 },
    };

    for (const auto& c : cases)
        for (const auto style : { PositionStyle::exact, PositionStyle::summed })
            EXPECT_TRUE (followsTheSong (rampFrom (c.fromBpm, c.toBpm, c.seconds, RampReport::tempoAtBlockStart),
                                         (juce::int64) ((c.seconds + 1.0) * rate), style))
                << c.name << ", position style " << (int) style;
}

TEST (SongGrid, ARampReportedAtItsStartTempoStrikesEverySixteenthOnce)
{
    // As Ardour 7 reports a tempo section that ramps, up or down; the steep one moves the song more than three times
    // as far as its first tempo over the last blocks of 8192.
    for (const auto& [fromBpm, toBpm, seconds] :
         { std::tuple { 100.0, 180.0, 10.0 }, std::tuple { 160.0, 100.0, 5.0 }, std::tuple { 60.0, 200.0, 7.0 } })
        for (const auto style : { PositionStyle::exact, PositionStyle::rounded })
            EXPECT_TRUE (followsTheSong (rampFrom (fromBpm, toBpm, seconds, RampReport::tempoAtRampStart),
                                         (juce::int64) ((seconds + 1.0) * rate), style))
                << fromBpm << " to " << toBpm << " BPM, position style " << (int) style;
}

TEST (SongGrid, ASteepRampReportedAtItsFirstTempoStrikesEverySixteenthInItsPlaceInBlocksOfASampleOrTwo)
{
    // From the song's start down to a sixth of its first tempo over 5 beats, and up from that: each block is far
    // shorter than the stretch its host's pace is measured over, and a block at the first tempo runs several samples
    // ahead of the song or behind it by the ramp's end.
    for (const auto& [fromBpm, toBpm] : { std::pair { 200.0, 34.0 }, std::pair { 34.0, 200.0 } })
    {
        const std::vector<ScriptedTransport::TempoPoint> tempos { { 0.0, fromBpm, true }, { 5.0, toBpm } };

        for (const auto style : { PositionStyle::exact, PositionStyle::summed, PositionStyle::rounded })
            EXPECT_TRUE (strikesEachSixteenthWithin (onMap (tempos, 0.0), 0, sampleAt (tempos, 6.0), style,
                                                     juce::AudioProcessor::wrapperType_VST3,
                                                     waitingForTheRampsEnd (style), { { 1 }, { 2 } }))
                << fromBpm << " to " << toBpm << " BPM, position style " << (int) style;
    }
}

TEST (SongGrid, AJumpForwardByAQuarterBeatInARampSkipsTheStepItJumpsOver)
{
    // From halfway between two sixteenths, so that the jump skips one and lands on none.
    ScriptedTransport ramp (rate, 100.0);
    ramp.rampTempo (180.0, 4 * 48000, RampReport::tempoAtBlockStart);
    ramp.locate (6.625);
    const auto jumpAt = ramp.getTimeInSamples();

    for (const auto report : { RampReport::tempoAtBlockStart, RampReport::tempoAtRampStart })
    {
        auto script = rampFrom (100.0, 180.0, 4.0, report);
        script.at (jumpAt, [] (auto& t) { t.locate (t.getPpq() + 0.25); });
        EXPECT_TRUE (followsTheSong (script, 5 * 48000, PositionStyle::exact)) << "report " << (int) report;
    }
}

TEST (SongGrid, AStartInsideARampDownStrikesEverySixteenthOnce)
{
    // 180 BPM, a ramp down to 90 over beats 8 to 16 that the host reports at 180 throughout, then 90: a start where the
    // ramp begins, on a bar line inside it, and on beat 10.
    const std::vector<ScriptedTransport::TempoPoint> tempos { { 0.0, 180.0 }, { 8.0, 180.0, true }, { 16.0, 90.0 } };

    for (const auto start : { 8.0, 12.0, 10.0 })
    {
        const auto script = onMap (tempos, start);

        for (const auto style : { PositionStyle::exact, PositionStyle::rounded })
            EXPECT_TRUE (strikesEachSixteenthWithin (script, 0, sampleAt (tempos, 20.0) - sampleAt (tempos, start),
                                                     style, juce::AudioProcessor::wrapperType_Undefined,
                                                     waitingForTheRampsEnd (style)))
                << "start on beat " << start << ", position style " << (int) style;
    }
}

TEST (SongGrid, ALocateIntoASteepRampStrikesEverySixteenthOnce)
{
    // A ramp over beats 8 to 16 that the host reports at its first tempo throughout, down to a quarter of it or up to
    // four times it, and a locate into it from beat 1: where it lands the song moves far off that tempo, and at long
    // blocks it has shown no pace there yet.
    constexpr double locateFrom = 1.0;

    for (const auto& [fromBpm, toBpm] : { std::pair { 200.0, 50.0 }, std::pair { 50.0, 200.0 } })
        for (const auto landing : { 10.3, 13.7 })
        {
            const std::vector<ScriptedTransport::TempoPoint> tempos { { 0.0, fromBpm },
                                                                      { 8.0, fromBpm, true },
                                                                      { 16.0, toBpm } };
            auto script = onMap (tempos, 0.0);
            const auto locateAt = sampleAt (tempos, locateFrom);
            script.at (locateAt, [landing] (auto& t) { t.locate (landing); });
            const auto length = locateAt + sampleAt (tempos, 18.0) - sampleAt (tempos, landing);

            for (const auto style : { PositionStyle::exact, PositionStyle::rounded, PositionStyle::summed })
                EXPECT_TRUE (strikesEachSixteenthWithin (script, locateAt, length, style,
                                                         juce::AudioProcessor::wrapperType_VST3,
                                                         waitingForTheRampsEnd (style), { { 4096 }, { 8192 } }))
                    << fromBpm << " to " << toBpm << " BPM, a locate to " << landing << ", position style "
                    << (int) style;
        }
}

TEST (SongGrid, ALocateOntoASixteenthWhereARampRunsFarAboveItsReportedTempoStrikesThatSixteenth)
{
    // A ramp over beats 8 to 16 that the host reports at its first tempo, up to four times it, and locates onto the
    // sixteenths of its steep end: the host lands on the sample nearest each, up to half a sample of the song's pace
    // past it, which at the reported tempo spans up to two samples.
    constexpr double locateFrom = 1.0;
    const std::vector<ScriptedTransport::TempoPoint> tempos { { 0.0, 50.0 }, { 8.0, 50.0, true }, { 16.0, 200.0 } };

    for (auto landing = 14.0; landing < 16.0; landing += 0.25)
    {
        auto script = onMap (tempos, 0.0);
        const auto locateAt = sampleAt (tempos, locateFrom);
        script.at (locateAt, [landing] (auto& t) { t.locate (landing); });
        const auto length = locateAt + sampleAt (tempos, 18.0) - sampleAt (tempos, landing);

        for (const auto style : { PositionStyle::exact, PositionStyle::summed })
            EXPECT_TRUE (strikesEachSixteenthWithin (script, locateAt, length, style,
                                                     juce::AudioProcessor::wrapperType_VST3,
                                                     waitingForTheRampsEnd (style), { { 480 }, { 4096 } }))
                << "a locate to " << landing << ", position style " << (int) style;
    }
}

TEST (SongGrid, AStopAndAPlayAgainOnABeatInsideARampUpStrikeEverySixteenthOnce)
{
    // 90 BPM, a ramp up to 180 over beats 8 to 16 that the host reports at 90 throughout, then 180: the song runs
    // behind the host, and the steps the host passed before it stopped must not be lost where it plays again.
    const std::vector<ScriptedTransport::TempoPoint> tempos { { 0.0, 90.0 }, { 8.0, 90.0, true }, { 16.0, 180.0 } };
    constexpr juce::int64 stands = 20000;

    for (const auto stopAt : { 9.0, 10.0, 12.0, 14.0 })
    {
        auto script = onMap (tempos, 0.0);
        const auto at = sampleAt (tempos, stopAt);
        script.at (at, [] (auto& t) { t.stop(); });
        script.at (at + stands, [] (auto& t) { t.play(); });

        for (const auto& [style, format] :
             { std::pair { PositionStyle::exact, juce::AudioProcessor::wrapperType_VST3 },
               std::pair { PositionStyle::rounded, juce::AudioProcessor::wrapperType_VST3 },
               std::pair { PositionStyle::ardour, juce::AudioProcessor::wrapperType_LV2 } })
            EXPECT_TRUE (strikesEachSixteenthWithin (script, 0, sampleAt (tempos, 20.0) + stands, style, format,
                                                     waitingForTheRampsEnd (style), { { 512 }, { 4096 }, { 8192 } }))
                << "stop on beat " << stopAt << ", position style " << (int) style;
    }
}

TEST (SongGrid, ASteepRampOfArdoursMapStrikesEverySixteenthOnceAtEveryBuffer)
{
    // Ramps over 16 beats, from the start or from beat 8, which Ardour reports at their first tempo throughout.
    struct Ramp
    {
        double fromBpm, toBpm, fromBeat;
    };

    for (const auto& ramp : { Ramp { 60.0, 200.0, 0.0 }, Ramp { 60.0, 200.0, 8.0 }, Ramp { 200.0, 60.0, 8.0 } })
    {
        std::vector<ScriptedTransport::TempoPoint> tempos { { 0.0, ramp.fromBpm, ramp.fromBeat == 0.0 } };
        if (ramp.fromBeat > 0.0)
            tempos.push_back ({ ramp.fromBeat, ramp.fromBpm, true });
        tempos.push_back ({ ramp.fromBeat + 16.0, ramp.toBpm });
        const auto script = onMap (tempos, 0.0);

        for (const auto& [style, format] :
             { std::pair { PositionStyle::rounded, juce::AudioProcessor::wrapperType_VST3 },
               std::pair { PositionStyle::ardour, juce::AudioProcessor::wrapperType_LV2 } })
            EXPECT_TRUE (strikesEachSixteenthWithin (script, 0, sampleAt (tempos, ramp.fromBeat + 20.0), style, format,
                                                     waitingForTheRampsEnd (style),
                                                     { { 256 }, { 1024 }, { 4096 }, { 8192 } }))
                << ramp.fromBpm << " to " << ramp.toBpm << " BPM from beat " << ramp.fromBeat << ", position style "
                << (int) style;
    }
}

TEST (SongGrid, ARampBeyondFourTimesItsFirstTempoStrikesEverySixteenthOnceAtEveryBuffer)
{
    // Ramps over 8 beats from beat 4 to eight times their first tempo and down to an eighth of it, which the host
    // reports at their first tempo throughout: a block moves the song far beyond any pace the last one showed.
    struct Ramp
    {
        double fromBpm, toBpm;
    };

    for (const auto& ramp : { Ramp { 30.0, 240.0 }, Ramp { 320.0, 40.0 } })
    {
        const std::vector<ScriptedTransport::TempoPoint> tempos { { 0.0, ramp.fromBpm },
                                                                  { 4.0, ramp.fromBpm, true },
                                                                  { 12.0, ramp.toBpm } };
        const auto script = onMap (tempos, 0.0);

        for (const auto& [style, format] :
             { std::pair { PositionStyle::exact, juce::AudioProcessor::wrapperType_VST3 },
               std::pair { PositionStyle::rounded, juce::AudioProcessor::wrapperType_VST3 },
               std::pair { PositionStyle::ardour, juce::AudioProcessor::wrapperType_LV2 } })
            EXPECT_TRUE (strikesEachSixteenthWithin (script, 0, sampleAt (tempos, 14.0), style, format,
                                                     waitingForTheRampsEnd (style),
                                                     { { 77 }, { 512 }, { 4096 }, { 8192 } }))
                << ramp.fromBpm << " to " << ramp.toBpm << " BPM, position style " << (int) style;
    }
}

TEST (SongGrid, ARampBeyondFourTimesItsFirstTempoInBuffersOfChangingSizesStrikesEverySixteenthOnce)
{
    // From the song's start to over seven times its first tempo in 4 beats, which the host reports at its first tempo
    // throughout, in buffers that change size from one to the next: a long buffer follows short ones whose moves show
    // little of how fast the ramp's pace changes over it.
    const std::vector<ScriptedTransport::TempoPoint> tempos { { 0.0, 31.34, true }, { 4.0, 231.64 } };

    for (const auto style : { PositionStyle::exact, PositionStyle::summed })
        EXPECT_TRUE (strikesEachSixteenthWithin (onMap (tempos, 0.0), 0, sampleAt (tempos, 6.0), style,
                                                 juce::AudioProcessor::wrapperType_VST3, waitingForTheRampsEnd (style),
                                                 { { 13, 500, 1, 4096, 77, 2, 8192 } }))
            << "position style " << (int) style;
}

TEST (SongGrid, AnLv2HostsRampFarBeyondItsFirstTempoIsFollowedThroughItsBars)
{
    // An LV2 host that gives its bar and the beat within it at every block, and a ramp from the song's start to eight
    // times its first tempo or down to an eighth of it that it reports at that first tempo throughout: the bars move
    // the song far beyond the bounds of that tempo, but never far beyond the pace they have shown.
    for (const auto& [fromBpm, toBpm] : { std::pair { 40.0, 320.0 }, std::pair { 320.0, 40.0 } })
    {
        const std::vector<ScriptedTransport::TempoPoint> tempos { { 0.0, fromBpm, true }, { 8.0, toBpm } };
        EXPECT_TRUE (strikesEachSixteenthWithin (onMap (tempos, 0.0), 0, sampleAt (tempos, 10.0),
                                                 PositionStyle::barsAndBeatInBar, juce::AudioProcessor::wrapperType_LV2,
                                                 waitingForTheRampsEnd (PositionStyle::barsAndBeatInBar),
                                                 { { 77 }, { 512 }, { 4096 } }))
            << fromBpm << " to " << toBpm << " BPM";
    }
}

TEST (SongGrid, ARampOfArdoursMapInAMeterOfEighthNoteBeatsStrikesEverySixteenthOnceInBuffersOfASample)
{
    // Ardour counts the quarter notes into an eighth-note beat, which the wrapper reads as a share of the beat: half as
    // far into it. Just past a bar line of 1/8 both readings lie within a tick of a song that ran a little behind
    // Ardour's through a ramp up it reports at its first tempo, and the wrapper's must not be taken for it.
    for (const auto& [fromBpm, toBpm] : { std::pair { 60.0, 200.0 }, std::pair { 100.0, 140.0 } })
    {
        const std::vector<ScriptedTransport::TempoPoint> tempos { { 0.0, fromBpm, true }, { 8.0, toBpm } };
        auto script = onMap (tempos, 0.0, { { 0.0, 1, 8 } });
        script.at (0, [] (auto& t) { t.setRampShape (ScriptedTransport::RampShape::linearInQuarterNotes); });

        ScriptedTransport map (rate);
        map.setTempoMap (tempos);
        map.setRampShape (ScriptedTransport::RampShape::linearInQuarterNotes);
        map.locate (8.0);

        EXPECT_TRUE (strikesEachSixteenthWithin (script, 0, map.getTimeInSamples(), PositionStyle::ardour,
                                                 juce::AudioProcessor::wrapperType_LV2,
                                                 waitingForTheRampsEnd (PositionStyle::ardour), { { 1 }, { 2 } }))
            << fromBpm << " to " << toBpm << " BPM";
    }
}

TEST (SongGrid, AnLv2HostStartedInsideARampFarBeyondItsFirstTempoIsFollowedThroughItsBarsFromItsFirstBlocks)
{
    // An LV2 host that gives its bar and the beat within it at every block, started on beat 6 of a ramp from 40 to 320
    // BPM over the first 8 that it reports at 40 throughout: there the song moves more than six times as far as that
    // tempo takes it, and its first blocks after the start move it on, not jump it.
    const std::vector<ScriptedTransport::TempoPoint> tempos { { 0.0, 40.0, true }, { 8.0, 320.0 } };
    EXPECT_TRUE (strikesEachSixteenthWithin (onMap (tempos, 6.0), 0, sampleAt (tempos, 10.0) - sampleAt (tempos, 6.0),
                                             PositionStyle::barsAndBeatInBar, juce::AudioProcessor::wrapperType_LV2,
                                             waitingForTheRampsEnd (PositionStyle::barsAndBeatInBar),
                                             { { 1 }, { 77 }, { 512 }, { 4096 } }));
}
