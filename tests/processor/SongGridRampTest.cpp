#include "support/SongScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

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
struct Allowance
{
    juce::int64 blockStart;
    double early, late;
};

std::vector<Allowance> allowancesOf (const SongScript& script, juce::int64 length, const std::vector<int>& sizes,
                                     PositionStyle style)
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
        const auto reported = host.getPosition()->getBpm().orFallback (script.bpm);
        const auto samplesPerBeat = 60.0 * script.sampleRate / reported;
        const auto from = host.getPpq();
        host.advance ((int) (end - starts[b]));

        const auto drift = (host.getPpq() - from) * samplesPerBeat - (double) (end - starts[b]);
        const auto ahead = juce::jmax (0.0, -drift) / samplesPerBeat * 60.0 * script.sampleRate / host.getBpm();
        const auto rounding = style == PositionStyle::rounded ? 1.5 / 1920.0 * samplesPerBeat : 0.0;
        allowances.push_back ({ starts[b], rounding + ahead, rounding + 1.0 + juce::jmax (0.0, drift) });
    }

    return allowances;
}

::testing::AssertionResult followsTheSong (const SongScript& script, juce::int64 length, PositionStyle style)
{
    // A song that runs ahead of its host near the end strikes a step the host reaches only after it: the notes
    // are judged against a song that goes on a little past the end, and every note due before the end is played.
    const auto expected = script.expected (length + (juce::int64) script.sampleRate / 10);
    const auto dueBeforeEnd = (size_t) std::count_if (expected.begin(), expected.end(),
                                                      [length] (const auto& e) { return e.sample < length; });

    for (const auto& sizes : gridBlockSizes())
    {
        const auto played = notesPlayed (script, length, sizes, style);
        const auto allowances = allowancesOf (script, length, sizes, style);

        for (size_t i = 0; i < std::max (dueBeforeEnd, played.size()); ++i)
        {
            if (i >= played.size() || i >= expected.size())
                return ::testing::AssertionFailure() << dueBeforeEnd << " notes expected, " << played.size()
                                                     << " played, " << describeBlockSizes (sizes);

            // A song that ran ahead in an earlier block may have struck the step there.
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
    // As Ardour 7 reports a tempo section that ramps, up or down.
    for (const auto& [fromBpm, toBpm, seconds] :
         { std::tuple { 100.0, 180.0, 10.0 }, std::tuple { 160.0, 100.0, 5.0 } })
        for (const auto style : { PositionStyle::exact, PositionStyle::rounded })
            EXPECT_TRUE (followsTheSong (rampFrom (fromBpm, toBpm, seconds, RampReport::tempoAtRampStart),
                                         (juce::int64) ((seconds + 1.0) * rate), style))
                << fromBpm << " to " << toBpm << " BPM, position style " << (int) style;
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
