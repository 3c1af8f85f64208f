#include "sweep/Sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

// Seeded random songs through every host family: every sixteenth once, on its own step, within the host's
// resolution and the plug-in's stated limits. A failing case prints the line that replays it alone.
using namespace SongSweep;

namespace
{
// The seeds the tests play for each family; kel2_song_sweep_run plays further ones.
constexpr std::uint64_t firstSeed = 1, seedsPerFamily = 100;

std::vector<Family> familiesOfTheSet()
{
    std::vector<Family> families;
    for (const auto family : allFamilies())
        if (dimensionsOf ("ci", family).has_value())
            families.push_back (family);
    return families;
}
} // namespace

class SongSweepOfFamily : public ::testing::TestWithParam<Family>
{
};

TEST_P (SongSweepOfFamily, PlaysEverySixteenthOnceOnItsStep)
{
    for (auto seed = firstSeed; seed < firstSeed + seedsPerFamily; ++seed)
    {
        const Case sweepCase { "ci", GetParam(), seed, blockSizesOf (seed) };
        const auto outcome = play (sweepCase);
        EXPECT_TRUE (outcome.verdict.faults.empty())
            << outcome.verdict.describe() << "\n  " << reproduction (sweepCase, outcome.song);
    }
}

INSTANTIATE_TEST_SUITE_P (SongSweep, SongSweepOfFamily, ::testing::ValuesIn (familiesOfTheSet()),
                          [] (const auto& param)
                          {
                              auto name = std::string (nameOf (param.param));
                              std::replace (name.begin(), name.end(), '-', '_');
                              return name;
                          });

TEST (SongSweep, TheJudgeFindsEachFaultInAPerformance)
{
    // A song the plug-in plays right, played again with one of its notes lost, doubled, on the next step's key, or a
    // thirty-second note late.
    const Case sweepCase { "base", Family::vst3, 3, { 512 } };
    const auto song = songOf (sweepCase.seed, *dimensionsOf (sweepCase.set, sweepCase.family));
    const auto performance = perform (sweepCase.family, song, sweepCase.blockSizes);
    ASSERT_TRUE (judge (sweepCase.family, song, performance).faults.empty()) << reproduction (sweepCase, song);
    ASSERT_GT (performance.noteOns.size(), 8u);

    const auto middle = performance.noteOns.size() / 2;
    const auto& note = performance.noteOns[middle];
    const auto thirtySecond = (juce::int64) (song.rate * 60.0 / song.tempos.front().bpm / 8.0);
    const auto onKey = [&note] (int key)
    { return juce::MidiMessage::noteOn (note.message.getChannel(), key, note.message.getVelocity()); };

    struct Mistake
    {
        const char* name;
        std::function<void (NoteList&)> make;
        std::vector<Fault::Kind> found;
    };
    const Mistake mistakes[] {
        { "lost", [&] (NoteList& n) { n.erase (n.begin() + (long) middle); }, { Fault::Kind::lost } },
        { "twice",
          [&] (NoteList& n) {
              n.insert (n.begin() + (long) middle + 1, { note.sample + 1, note.message });
          },
          { Fault::Kind::twice } },
        { "on the next step's key",
          [&] (NoteList& n) { n[middle].message = onKey (note.message.getNoteNumber() + 2); },
          { Fault::Kind::lost, Fault::Kind::off } },
        { "late", [&] (NoteList& n) { n[middle].sample += thirtySecond; }, { Fault::Kind::lost, Fault::Kind::off } },
    };

    for (const auto& mistake : mistakes)
    {
        auto wrong = performance;
        mistake.make (wrong.noteOns);
        std::vector<Fault::Kind> found;
        for (const auto& fault : judge (sweepCase.family, song, wrong).faults)
            found.push_back (fault.kind);
        std::sort (found.begin(), found.end());
        EXPECT_EQ (found, mistake.found) << mistake.name;
    }
}

TEST (SongSweep, TheJudgeHoldsAStandUntilTheHostRollsOnToWhereTheSongGotTo)
{
    // A transport that says it plays from beat 4 but stands there for half a second: the song's first block strikes
    // beat 4's step once, and the host's frames reach no further through the blocks it stands for.
    Song song;
    song.rate = 96000.0;
    song.tempos = { { 0.0, 31.3234 } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 4.0 },
                   { 0, Move::Kind::stand, 0.0 },
                   { 51891, Move::Kind::rollOn, 0.0 } };
    song.length = 4 * 96000;

    for (const auto family : { Family::vst3, Family::lv2EveryCycle })
    {
        const std::vector<int> blocks { 13, 500, 1, 4096, 77, 2, 8192 };
        const auto verdict = judge (family, song, perform (family, song, blocks));
        EXPECT_TRUE (verdict.faults.empty()) << nameOf (family) << ": " << verdict.describe();
    }
}

TEST (SongSweep, TheTestsSeedsDrawEveryDimensionTheirSetHolds)
{
    // A sweep whose seeds never draw a ramp or a loop judges none: every note, meter, rate and switch the set holds for
    // a family is drawn by some seed the tests play, and so is every block size.
    for (const auto family : familiesOfTheSet())
    {
        const auto d = *dimensionsOf ("ci", family);
        std::set<int> meterNotes, tempoNotes;
        std::set<double> rates;
        std::set<std::vector<int>> sizes;
        std::set<std::string> drawn;

        for (auto seed = firstSeed; seed < firstSeed + seedsPerFamily; ++seed)
        {
            const auto song = songOf (seed, d);
            sizes.insert (blockSizesOf (seed));
            rates.insert (song.rate);
            for (const auto& meter : song.meters)
                meterNotes.insert (meter.denominator);
            if (song.meters.size() > 1)
                drawn.insert ("meter-changes");

            for (size_t i = 0; i < song.tempos.size(); ++i)
            {
                const auto& t = song.tempos[i];
                tempoNotes.insert ((int) std::lround (4.0 / t.note));
                if (t.rampsToNext)
                    drawn.insert (song.tempos[i + 1].bpm > t.bpm ? "ramps up" : "ramps down");
                if (i == 0 || song.tempos[i - 1].rampsToNext)
                    continue;
                const auto& before = song.tempos[i - 1];
                if (std::abs (t.bpm / t.note - before.bpm / before.note) < 1.0e-9 * t.bpm)
                    drawn.insert ("note-only-points");
                else
                    drawn.insert ("tempo-steps");
            }

            if (song.speed != 1.0)
                drawn.insert ("speeds");
            for (const auto& move : song.moves)
            {
                static const char* const kinds[] { "locates", "nudges", "stops",  "later-starts",
                                                   "loops",   "stands", "stands", "plays" };
                const auto laterStart = &move == &song.moves.front() && move.ppq > 0.0;
                if (move.kind != Move::Kind::playFrom || laterStart)
                    drawn.insert (kinds[(int) move.kind]);
                const auto onTheGrid = std::floor (move.ppq * 4.0) == move.ppq * 4.0;
                if ((move.kind == Move::Kind::playFrom || move.kind == Move::Kind::locate) && ! onTheGrid)
                    drawn.insert ("places-off-the-grid");
            }
        }

        const auto name = nameOf (family);
        EXPECT_EQ (meterNotes, std::set<int> (d.meterNotes.begin(), d.meterNotes.end())) << name;
        EXPECT_EQ (tempoNotes, std::set<int> (d.tempoNotes.begin(), d.tempoNotes.end())) << name;
        EXPECT_EQ (rates, std::set<double> (d.rates.begin(), d.rates.end())) << name;
        EXPECT_EQ (sizes.size(), allBlockSizes().size()) << name;

        for (const auto& [on, dimension] :
             { std::pair { d.ramps, "ramps up" }, std::pair { d.ramps, "ramps down" },
               std::pair { d.tempoSteps || d.countOnlyPoints, "tempo-steps" },
               std::pair { d.noteOnlyPoints, "note-only-points" }, std::pair { d.meterChanges, "meter-changes" },
               std::pair { d.laterStarts, "later-starts" }, std::pair { d.placesOffTheGrid, "places-off-the-grid" },
               std::pair { d.locates, "locates" }, std::pair { d.nudges, "nudges" }, std::pair { d.stops, "stops" },
               std::pair { d.loops, "loops" }, std::pair { d.speeds, "speeds" }, std::pair { d.stands, "stands" } })
            EXPECT_EQ (on, drawn.count (dimension) > 0) << name << ": " << dimension;
    }
}
