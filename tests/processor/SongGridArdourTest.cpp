#include "support/SongScript.h"

#include <gtest/gtest.h>

// An LV2 host that reports as Ardour 7.3 does: at every cycle's start, its beat within the bar counted Ardour's way
// (in a meter of half-note beats the index rounded to the nearest beat, so that 1.5 in 2/2 reads two ways), its tempo
// in the note its map counts (240 eighths a minute being 120 quarters), and a tempo point inside a cycle only where a
// beat falls in the cycle before it. Each sixteenth must sound once, with its key, where Ardour's map puts it.
using namespace SongGrid;

namespace
{
using Tempo = ScriptedTransport::TempoPoint;
using Meter = ScriptedTransport::MeterPoint;

constexpr double rate = 48000.0;

// Ardour rounds the quarter notes into a beat to ticks of 1/1920: the song may lie a tick and a half off. A block in
// which the tempo changes where Ardour writes no point plays at its first tempo: its notes lie off theirs by as far as
// the host's song moved off that tempo over the block.
Allowance inTicksAndDrift (const BlockDrift& block)
{
    const auto off = juce::jmax (std::abs (block.drift), block.ahead) + block.tickAndAHalf();
    return { off, 1.0 + off };
}

::testing::AssertionResult playsArdoursMap (const SongScript& script, juce::int64 from, juce::int64 length,
                                            const std::vector<std::vector<int>>& sizes = gridBlockSizes())
{
    return strikesEachSixteenthWithin (script, from, length, PositionStyle::ardour,
                                       juce::AudioProcessor::wrapperType_LV2, inTicksAndDrift, sizes);
}

// A script that plays the map from its start until beat `until`, stops, and plays again from beat `from`: the host has
// shown the note its tempo counts before the run that is judged.
SongScript againAfterAPass (std::vector<Tempo> tempos, std::vector<Meter> meters, double until, double from)
{
    auto script = onMap (tempos, 0.0, meters);
    const auto end = sampleAt (tempos, until);
    script.at (end, [] (auto& t) { t.stop(); });
    script.at (end + 8192,
               [from] (auto& t)
               {
                   t.locate (from);
                   t.play();
               });
    return script;
}
} // namespace

TEST (SongGrid, ArdoursMetersOfHalfNoteBeatsPlayEverySixteenthOnceInItsPlace)
{
    // 2/2, 4/2, and 3/2 with tempo steps on bar lines, played from the start.
    const std::vector<Tempo> steady { { 0.0, 120.0 } };
    const std::vector<Tempo> steps { { 0.0, 110.0 }, { 12.0, 150.0 }, { 24.0, 95.0 } };

    for (const auto& [tempos, meter, end] :
         { std::tuple { steady, Meter { 0.0, 2, 2 }, 16.0 }, std::tuple { steady, Meter { 0.0, 4, 2 }, 16.0 },
           std::tuple { steps, Meter { 0.0, 3, 2 }, 30.0 } })
        EXPECT_TRUE (playsArdoursMap (onMap (tempos, 0.0, { meter }), 0, sampleAt (tempos, end)))
            << meter.numerator << "/" << meter.denominator;

    // In a song of one tempo, a start on a bar's second quarter, or its fourth, which Ardour reports as the next bar's
    // first; and a locate there while the song rolls.
    for (const auto start : { 5.0, 7.0 })
        EXPECT_TRUE (playsArdoursMap (onMap (steady, start, { { 0.0, 2, 2 } }), 0, sampleAt (steady, 8.0)))
            << "start on beat " << start;

    auto locate = onMap (steady, 0.0, { { 0.0, 2, 2 } });
    const auto locateAt = sampleAt (steady, 3.3);
    locate.at (locateAt, [] (auto& t) { t.locate (9.0); });
    EXPECT_TRUE (playsArdoursMap (locate, 0, locateAt + sampleAt (steady, 4.0)));
}

TEST (SongGrid, ArdoursTempoThatCountsAnotherNoteThanTheQuarterPlaysOnItsGrid)
{
    // 6/8 at 240 eighths a minute, 340 from bar 6; 4/4 at 60 halves a minute, 85 from beat 16; 3/4 at 80 dotted
    // quarters, 100 from beat 12. The map's tempos are in quarter notes.
    struct Song
    {
        const char* name;
        std::vector<Tempo> tempos;
        Meter meter;
    };
    const Song songs[] {
        { "eighths", { { 0.0, 120.0, false, 0.5 }, { 15.0, 170.0, false, 0.5 } }, { 0.0, 6, 8 } },
        { "halves", { { 0.0, 120.0, false, 2.0 }, { 16.0, 170.0, false, 2.0 } }, { 0.0, 4, 4 } },
        { "dotted quarters", { { 0.0, 120.0, false, 1.5 }, { 12.0, 150.0, false, 1.5 } }, { 0.0, 3, 4 } },
    };

    // A first start shows the note within the first few thousand samples, before the next sixteenth falls due at
    // buffers of up to 1024; from a later start on, every buffer plays at the note it showed.
    const std::vector<std::vector<int>> upTo1024 { { 1 }, { 64 }, { 512 }, { 1024 } };

    for (const auto& song : songs)
    {
        const auto length = sampleAt (song.tempos, 24.0);
        EXPECT_TRUE (playsArdoursMap (onMap (song.tempos, 0.0, { song.meter }), 0, length, upTo1024)) << song.name;
        EXPECT_TRUE (playsArdoursMap (onMap (song.tempos, 21.0, { song.meter }), 0,
                                      length - sampleAt (song.tempos, 21.0), upTo1024))
            << song.name << ", a first start on beat 21";

        // At larger buffers a first start plays its first buffer in quarter notes, before the host's next position
        // shows the note: a sixteenth that buffer reaches early or passes sounds by the second's start, and from the
        // second's end on every one lies in its place.
        for (const auto block : { 2048, 4096, 8192 })
            EXPECT_TRUE (playsArdoursMap (onMap (song.tempos, 0.0, { song.meter }), 2 * block, length, { { block } }))
                << song.name << ", a first start at buffers of " << block;

        const auto again = againAfterAPass (song.tempos, { song.meter }, 2.0, 0.0);
        const auto restart = sampleAt (song.tempos, 2.0) + 8192;
        EXPECT_TRUE (playsArdoursMap (again, restart, restart + length)) << song.name << ", played again";

        const auto at21 = againAfterAPass (song.tempos, { song.meter }, 2.0, 21.0);
        EXPECT_TRUE (playsArdoursMap (at21, restart, restart + length - sampleAt (song.tempos, 21.0)))
            << song.name << ", a later start on beat 21";
    }
}

TEST (SongGrid, ArdoursTempoPointInsideACycleHoldsFromItsFrameWhereArdourWritesIt)
{
    // At 400 BPM a beat falls in a cycle of 8192 before a tempo point on the next beat, where Ardour writes the point
    // stamped with its frame: the sixteenths after it within the cycle lie where the map puts them.
    const std::vector<Tempo> tempos { { 0.0, 400.0 }, { 17.0, 200.0 } };
    EXPECT_TRUE (playsArdoursMap (onMap (tempos, 0.0, { { 0.0, 4, 4 } }), 0, sampleAt (tempos, 24.0), { { 8192 } }));
}

TEST (SongGrid, ArdoursTempoStepThatItWritesNoPointForKeepsTheReadingOfALongBeatThatTheStepAllows)
{
    // In 4/1 Ardour writes no point for a step on a beat of the meter that begins the cycle's beats: the next cycle
    // reads four ways a quarter note apart, and the song, run on at the old tempo, lies nearer the reading a quarter
    // note on. Only the song's own lies between where the old tempo and the new would have taken it.
    for (const auto& [from, to] : { std::pair { 400.0, 30.0 }, std::pair { 30.0, 400.0 } })
    {
        const std::vector<Tempo> tempos { { 0.0, from }, { 4.0, to } };
        EXPECT_TRUE (playsArdoursMap (onMap (tempos, 0.0, { { 0.0, 4, 1 } }), 0, sampleAt (tempos, 8.0)))
            << from << " to " << to << " BPM";
    }
}

TEST (SongGrid, ArdoursMeterChangeIntoLongBeatsReadsTheFirstBarFromTheBarsBefore)
{
    // Into 2/1 and 3/2 from a meter of short bars, played through from the start: the first report of the new bar reads
    // four or two ways, and only the bars before it tell which; the reading they cannot tell is no song of theirs.
    const std::vector<Tempo> tempos { { 0.0, 224.0 } };
    const std::vector<Meter> intoWholes { { 0.0, 10, 16 }, { 5.0, 2, 8 }, { 6.0, 2, 1 } };
    const std::vector<Meter> intoHalves { { 0.0, 3, 8 }, { 3.0, 3, 2 } };

    for (const auto& meters : { intoWholes, intoHalves })
        EXPECT_TRUE (playsArdoursMap (onMap (tempos, 0.0, meters), 0, sampleAt (tempos, 16.0)))
            << "into " << meters.back().numerator << "/" << meters.back().denominator;
}

TEST (SongGrid, ArdoursStartAfterATempoChangeInLongBeatsIsInPlaceFromTheBufferAfterItsCountGoesBack)
{
    // In 5/2 after a tempo change, a start half a beat into a bar's third beat may read a quarter note off until the
    // song reaches that beat's end, where Ardour's count, rounded to ticks, goes back to the next beat's start half a
    // tick before the song does. In buffers of one and three samples, that beat's step is struck in its place.
    const std::vector<Tempo> tempos { { 0.0, 25.0 }, { 7.0, 175.0 } };
    const auto start = sampleAt (tempos, 15.0);
    EXPECT_TRUE (playsArdoursMap (onMap (tempos, 15.0, { { 0.0, 5, 2 } }), sampleAt (tempos, 16.0) - start,
                                  sampleAt (tempos, 18.0) - start, { { 1 }, { 3 } }));
}

TEST (SongGrid, ArdoursTempoStepInAMeterOfSixteenthNoteBeatsIsFollowedFromTheNextBuffer)
{
    // In 8/16, Ardour's beat within the bar is a sixteenth's index and the quarter notes into it, which the wrapper
    // makes a beat a quarter of the way into that sixteenth: 64 quarters a minute, then 273 from beat 2, in buffers of
    // 4095 samples, where that beat lies within the old tempo's reach of the song after the step's buffer. The buffer
    // after the step plays from where Ardour puts its song.
    const std::vector<Tempo> tempos { { 0.0, 64.1378 }, { 2.0, 273.267 } };
    EXPECT_TRUE (playsArdoursMap (onMap (tempos, 0.0, { { 0.0, 8, 16 } }), 0, sampleAt (tempos, 4.0), { { 4095 } }));
}

TEST (SongGrid, AnLv2HostThatWritesEveryCycleFollowsALocateForwardByLessThanACycleFromItsNextPosition)
{
    // A locate forward by 100 or 400 samples at blocks of 512, and by 1000 at 4096, at 120 BPM: the LV2 plays what a
    // host that gives its beat has played, from the locate on.
    for (const auto& [block, by] : { std::pair { 512, 100 }, std::pair { 512, 400 }, std::pair { 4096, 1000 } })
    {
        auto script = onMap ({ { 0.0, 120.0 } }, 0.0, { { 0.0, 4, 4 } });
        const juce::int64 at = 30 * block;
        script.at (at, [by = by] (auto& t) { t.locate (t.getPpq() + by / 24000.0); });
        const auto length = at + 4 * 24000;

        EXPECT_TRUE (sameEvents (
            notesPlayed (script, length, { block }, PositionStyle::exact),
            notesPlayed (script, length, { block }, PositionStyle::ardour, juce::AudioProcessor::wrapperType_LV2),
            reportSlack))
            << "by " << by << " at blocks of " << block;
    }
}
