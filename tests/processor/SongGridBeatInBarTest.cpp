#include "support/SongScript.h"

#include <gtest/gtest.h>

#include <algorithm>

// An LV2 host that, as Ardour 7 does, gives its bar, the beat within the bar and its meter but no beat, and only
// where its transport or tempo changed, its song left the beat its tempo gave, or a tempo point lies inside the
// block, stamped with that point's frame. Each block plays at the tempo the host gave for its start, from where
// the host's map puts it: every sixteenth sounds once, with its key, and on its place but for what the host's
// song moved off that tempo within the block.
using namespace SongGrid;

namespace
{
using Tempo = ScriptedTransport::TempoPoint;
using Meter = ScriptedTransport::MeterPoint;

constexpr double rate = 48000.0;
constexpr auto style = PositionStyle::barsAndBeatInBar;

// How far a note due in a block may lie off its song time, either way: by as far as the host's song moved off the
// block's first tempo over the block. A block plays at one tempo, that of its start or, where a tempo point lies
// inside it, the one that takes it from where it started to the point, so that its notes lie off theirs by what
// the host's song moves off that tempo; and by a tick and a half, as the plug-in takes a beat within the bar that
// lies on a tick of 1/1920 beat for one a host rounded (Ardour does), which may lie half a tick off its song,
// and carries its song from an earlier one, which may lie a tick off it.
struct Allowance
{
    juce::int64 blockStart;
    double early, late;
};

std::vector<Allowance> allowancesOf (const SongScript& script, juce::int64 length, const std::vector<int>& sizes)
{
    const auto starts = script.session (style).blockStarts (length, sizes);
    ScriptedTransport host (script.sampleRate, script.bpm);
    auto change = script.changes.begin();
    std::vector<Allowance> allowances;

    for (size_t b = 0; b < starts.size(); ++b)
    {
        for (; change != script.changes.end() && change->first <= starts[b]; ++change)
            change->second (host);

        const auto end = b + 1 < starts.size() ? starts[b + 1] : length;
        const auto samplesPerBeat = 60.0 * script.sampleRate / host.getReportedBpm();
        const auto from = host.getPpq();
        host.advance ((int) (end - starts[b]));

        const auto drift = (host.getPpq() - from) * samplesPerBeat - (double) (end - starts[b]);
        const auto ahead = juce::jmax (0.0, -drift) / samplesPerBeat * 60.0 * script.sampleRate / host.getBpm();
        const auto off = juce::jmax (std::abs (drift), ahead) + 1.5 / 1920.0 * samplesPerBeat;
        allowances.push_back ({ starts[b], off, 1.0 + off });
    }

    return allowances;
}

::testing::AssertionResult followsTheHostsMap (const SongScript& script, juce::int64 from, juce::int64 length)
{
    // A song that runs ahead near the end strikes a step the host reaches only after it.
    auto expected = script.expected (length + (juce::int64) rate / 10);
    expected.erase (
        std::remove_if (expected.begin(), expected.end(), [from] (const auto& e) { return e.sample < from; }),
        expected.end());
    const auto dueBeforeEnd = (size_t) std::count_if (expected.begin(), expected.end(),
                                                      [length] (const auto& e) { return e.sample < length; });

    for (const auto& sizes : gridBlockSizes())
    {
        auto played = notesPlayed (script, length, sizes, style, juce::AudioProcessor::wrapperType_LV2);
        played.erase (std::remove_if (played.begin(), played.end(), [from] (const auto& e) { return e.sample < from; }),
                      played.end());
        const auto allowances = allowancesOf (script, length, sizes);

        for (size_t i = 0; i < std::max (dueBeforeEnd, played.size()); ++i)
        {
            if (i >= played.size() || i >= expected.size())
                return ::testing::AssertionFailure() << dueBeforeEnd << " notes expected, " << played.size()
                                                     << " played, " << describeBlockSizes (sizes);

            const auto due = expected[i].sample;
            const auto blockOf = [&] (juce::int64 sample)
            {
                return std::prev (std::upper_bound (allowances.begin(), allowances.end(), sample,
                                                    [] (auto s, const Allowance& a) { return s < a.blockStart; }));
            };
            const auto block = blockOf (due - noteDelay);
            auto early = 0.0;
            for (auto b = blockOf (std::min (due, played[i].sample) - noteDelay); b <= block; ++b)
                early = juce::jmax (early, b->early);
            const auto off = (double) (played[i].sample - due);

            if (played[i].message.getNoteNumber() != expected[i].message.getNoteNumber() || off < -(reportSlack + early)
                || off > reportSlack + block->late)
                return ::testing::AssertionFailure()
                    << "note " << i << ": key " << expected[i].message.getNoteNumber() << " due at " << due << " ("
                    << -early << " to +" << block->late << "), key " << played[i].message.getNoteNumber()
                    << " played at " << played[i].sample << ", " << describeBlockSizes (sizes);
        }
    }

    return ::testing::AssertionSuccess();
}

// A song on a map, played from ppq on at sample 0.
SongScript onMap (std::vector<Tempo> tempos, double ppq, std::vector<Meter> meters = { { 0.0, 4, 4 } })
{
    SongScript script { rate, tempos.front().bpm, {} };
    script.at (0,
               [=] (auto& t)
               {
                   t.setTempoMap (tempos);
                   t.setMeterMap (meters);
                   t.locate (ppq);
                   t.play();
               });
    return script;
}

// The samples the map takes from one beat to another.
juce::int64 samplesBetween (const std::vector<Tempo>& tempos, double from, double to)
{
    ScriptedTransport map (rate);
    map.setTempoMap (tempos);
    map.locate (to);
    const auto end = map.getTimeInSamples();
    map.locate (from);
    return end - map.getTimeInSamples();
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
    const std::vector<Tempo> tempos { { 0.0, 120.0 }, { 8.0, 150.0 }, { 14.0, 90.0 }, { 21.0, 135.0 }, { 27.0, 100.0 } };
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
