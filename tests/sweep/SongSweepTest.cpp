#include "support/SongScript.h"
#include "sweep/Sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

// Seeded random songs through every host family: every sixteenth once, on its own step, within the host's
// resolution and the plug-in's stated limits. A failing case prints the line that replays it alone.
using namespace SongSweep;

namespace
{
// The seeds the tests play for each family, two ranges each of which found faults the other did not;
// kel2_song_sweep_run plays further ones.
std::vector<std::uint64_t> seedsOfTheTests()
{
    std::vector<std::uint64_t> seeds;
    for (const auto& [first, count] : { std::pair<std::uint64_t, std::uint64_t> { 1, 100 }, { 1001, 150 } })
        for (auto seed = first; seed < first + count; ++seed)
            seeds.push_back (seed);
    return seeds;
}

std::vector<Family> familiesOfTheSet()
{
    std::vector<Family> families;
    for (const auto family : allFamilies())
        if (dimensionsOf ("ci", family).has_value())
            families.push_back (family);
    return families;
}

// The judge passes what the plug-in played and finds exactly one fault, of the kind given, in an altered copy of it.
void expectPassesAndFindsOne (Family family, const Song& song, const Performance& played, const Performance& altered,
                              Fault::Kind kind)
{
    const auto verdict = judge (family, song, played);
    EXPECT_TRUE (verdict.faults.empty()) << verdict.describe();
    const auto faults = judge (family, song, altered).faults;
    ASSERT_EQ (faults.size(), 1u);
    EXPECT_EQ (faults.front().kind, kind);
}

// The judge passes what the plug-in played and finds the one step lost where the note-on at index is taken out.
void expectPassesAndFindsTheLost (Family family, const Song& song, const Performance& played, std::size_t index)
{
    auto without = played;
    without.noteOns.erase (without.noteOns.begin() + (std::ptrdiff_t) index);
    expectPassesAndFindsOne (family, song, played, without, Fault::Kind::lost);
}

// A song of one meter played in Ardour's LV2 in buffers of one size.
// Each case, played through its host, passes the judge.
void expectPasses (std::initializer_list<Case> cases)
{
    for (const auto& c : cases)
    {
        const auto outcome = play (c);
        EXPECT_TRUE (outcome.verdict.faults.empty())
            << outcome.verdict.describe() << "\n  " << reproduction (c, outcome.song);
    }
}

struct ArdourSong
{
    const char* what;
    double rate;
    std::vector<Tempo> tempos;
    Meter meter;
    std::vector<Move> moves;
    juce::int64 length;
    int block;
};

void expectArdourPlaysEverySixteenth (const std::vector<ArdourSong>& songs)
{
    for (const auto& c : songs)
    {
        Song song;
        song.rate = c.rate;
        song.length = c.length;
        song.tempos = c.tempos;
        song.meters = { c.meter };
        song.moves = c.moves;
        const auto verdict = judge (Family::ardour, song, perform (Family::ardour, song, { c.block }));
        EXPECT_TRUE (verdict.faults.empty()) << c.what << ": " << verdict.describe();
    }
}
} // namespace

class SongSweepOfFamily : public ::testing::TestWithParam<Family>
{
};

TEST_P (SongSweepOfFamily, PlaysEverySixteenthOnceOnItsStep)
{
    for (const auto seed : seedsOfTheTests())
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

TEST (SongSweep, TheJudgeTakesAStepABlockStruckAheadOfAStopForOneTheSongWouldHaveReached)
{
    // 400 then 30 quarters a minute from beat 4, in blocks of 4096: the block the point lies in plays on at 400 and
    // strikes beats 4.25 and 4.5 before the host stops, short of either. Struck after the stop, either is a fault.
    Song song;
    song.rate = 48000.0;
    song.length = 100000;
    song.tempos = { { 0.0, 400.0 }, { 4.0, 30.0 } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 },
                   { 40000, Move::Kind::stop, 0.0 },
                   { 50000, Move::Kind::playFrom, 8.0 } };
    const auto performance = perform (Family::vst3, song, { 4096 });

    const auto aheadOfTheStop = [&] (const TimedMidi& n)
    { return n.sample > 28800 && n.sample < 40000 && n.message.getNoteNumber() != SongGrid::keyOf (16); };
    ASSERT_EQ (std::count_if (performance.noteOns.begin(), performance.noteOns.end(), aheadOfTheStop), 2);
    auto afterTheStop = performance;
    std::find_if (afterTheStop.noteOns.begin(), afterTheStop.noteOns.end(), aheadOfTheStop)->sample = 45000;
    std::stable_sort (afterTheStop.noteOns.begin(), afterTheStop.noteOns.end(),
                      [] (const TimedMidi& a, const TimedMidi& b) { return a.sample < b.sample; });
    expectPassesAndFindsOne (Family::vst3, song, performance, afterTheStop, Fault::Kind::off);
}

TEST (SongSweep, TheJudgeLeavesFreeABeatsStepAJumpBeforeItsReportRestarts)
{
    // 120 quarters a minute in blocks of one sample, a nudge by 0.9 three samples after beat 4: beat 4's step need not
    // sound, and the block plays off the grid until beat 5, whose step must sound.
    Song song;
    song.rate = 48000.0;
    song.length = 200000;
    song.tempos = { { 0.0, 120.0 } };
    song.meters = { { 0.0, 4, 4 } };
    const auto beat4 = SongGrid::sampleOf (4.0);
    song.moves = { { 0, Move::Kind::playFrom, 0.0 }, { beat4 + 3, Move::Kind::nudge, 0.9 } };
    const auto performance = perform (Family::vst3, song, { 1 });
    auto withoutBeat5 = performance;
    const auto beat5 = std::find_if (
        withoutBeat5.noteOns.begin(), withoutBeat5.noteOns.end(),
        [&] (const TimedMidi& n) { return n.sample > beat4 + 3 && n.message.getNoteNumber() == SongGrid::keyOf (20); });
    ASSERT_NE (beat5, withoutBeat5.noteOns.end());
    withoutBeat5.noteOns.erase (beat5);
    expectPassesAndFindsOne (Family::vst3, song, performance, withoutBeat5, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeLeavesFreeAStepAStopOrAJumpBeforeItsReportDrops)
{
    // 120 quarters a minute in blocks of one sample, a locate to 10.6, or a stop and a play from 10, three samples
    // after beat 4.25: that sixteenth lasted three samples and need not sound. Beat 11's step must.
    Song song;
    song.rate = 48000.0;
    song.length = 200000;
    song.tempos = { { 0.0, 120.0 } };
    song.meters = { { 0.0, 4, 4 } };
    const auto moved = SongGrid::sampleOf (4.25) + 3;
    const std::vector<std::vector<Move>> moves {
        { { 0, Move::Kind::playFrom, 0.0 }, { moved, Move::Kind::locate, 10.6 } },
        { { 0, Move::Kind::playFrom, 0.0 },
          { moved, Move::Kind::stop, 0.0 },
          { moved + 1000, Move::Kind::playFrom, 10.0 } },
    };
    for (const auto& m : moves)
    {
        song.moves = m;
        const auto performance = perform (Family::vst3, song, { 1 });
        auto withoutBeat11 = performance;
        const auto beat11 = std::find_if (
            withoutBeat11.noteOns.begin(), withoutBeat11.noteOns.end(),
            [&] (const TimedMidi& n) { return n.sample > moved && n.message.getNoteNumber() == SongGrid::keyOf (44); });
        ASSERT_NE (beat11, withoutBeat11.noteOns.end());
        withoutBeat11.noteOns.erase (beat11);
        expectPassesAndFindsOne (Family::vst3, song, performance, withoutBeat11, Fault::Kind::lost);
    }
}

TEST (SongSweep, TheJudgeTakesTheStepsAHostsFirstBlockReachedBeforeItStoodAsStruckUntilItRunsThroughThem)
{
    // A transport that says it plays from 3.999 but stands from its first block of 64 samples, which reaches beat 4,
    // through longer blocks, until it rolls on: beat 4 is struck once, in that first block, and beat 4.25 where the
    // host reaches it.
    Song song;
    song.rate = 48000.0;
    song.length = 100000;
    song.tempos = { { 0.0, 120.0 } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 3.999 },
                   { 0, Move::Kind::stand, 0.0 },
                   { 50000, Move::Kind::rollOn, 0.0 } };
    const auto performance = perform (Family::lv2EveryCycle, song, { 64, 500 });
    const auto beat4 = SongGrid::keyOf (16);
    ASSERT_EQ (std::count_if (performance.noteOns.begin(), performance.noteOns.end(),
                              [&] (const TimedMidi& n) { return n.sample < 64 && n.message.getNoteNumber() == beat4; }),
               1);
    auto without = performance;
    const auto next = std::find_if (without.noteOns.begin(), without.noteOns.end(),
                                    [] (const TimedMidi& n)
                                    { return n.sample > 50000 && n.message.getNoteNumber() == SongGrid::keyOf (17); });
    ASSERT_NE (next, without.noteOns.end());
    without.noteOns.erase (next);
    expectPassesAndFindsOne (Family::lv2EveryCycle, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeTakesTheStepsOfABlockBegunWhereTheLastBeganAsStruckAtTheNextBlock)
{
    // A transport that says it plays from beat 0, stands through its first block of 5196 samples and rolls on as the
    // next begins, where that one began: the song stands through that block, and the sixteenth the host reaches in it
    // is struck as the block after begins. The sixteenth after that is due in its place.
    Song song;
    song.rate = 48000.0;
    song.length = 40000;
    song.tempos = { { 0.0, 120.0 } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 }, { 0, Move::Kind::stand, 0.0 }, { 5196, Move::Kind::rollOn, 0.0 } };
    const auto performance = perform (Family::ardour, song, { 8192 });
    auto without = performance;
    const auto next =
        std::find_if (without.noteOns.begin(), without.noteOns.end(),
                      [] (const TimedMidi& n) { return n.message.getNoteNumber() == SongGrid::keyOf (2); });
    ASSERT_NE (next, without.noteOns.end());
    without.noteOns.erase (next);
    expectPassesAndFindsOne (Family::ardour, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeTakesTheStepsAHostRollsOnToBeyondAFirstBlockInAShorterNoteHeldBeforeAsStruckAtTheNextBlock)
{
    // Ardour at 96 kHz in blocks of 16384 says it plays from three quarters into beat 0, in a tempo of 77.42 thirds of
    // a whole note a minute from half a beat in, after 90 quarters a minute, so that its frame shows no note; it stands
    // through its first block and rolls on as the next begins, where that one began. The first block plays at the quarter the
    // plug-in holds, short of the step a sixteenth on and of beat 1, which the host reaches in the block it rolls on
    // in: both are struck as the block after begins. The step after beat 1 is due in its place.
    Song song;
    song.rate = 96000.0;
    song.length = 60000;
    song.tempos = { { 0.0, 90.0 }, { 0.5, 103.2313, false, 4.0 / 3.0 } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.7471 },
                   { 0, Move::Kind::stand, 0.0 },
                   { 16384, Move::Kind::rollOn, 0.0 } };
    const auto performance = perform (Family::ardour, song, { 16384 });
    auto without = performance;
    const auto next =
        std::find_if (without.noteOns.begin(), without.noteOns.end(),
                      [] (const TimedMidi& n) { return n.message.getNoteNumber() == SongGrid::keyOf (5); });
    ASSERT_NE (next, without.noteOns.end());
    without.noteOns.erase (next);
    expectPassesAndFindsOne (Family::ardour, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeAsksNoStepJustBeforeALandingInsideARampFasterThanFourTimesTheTempoTheHostReports)
{
    // At half speed, a ramp from 21.6 to 189.7 quarters a minute over beats 0-16, reported at its first tempo all
    // through, and a locate to beat 11, which the host's frames put a hundred-thousandth of a beat past it, where the
    // song moves six times as fast as that tempo: the landing lies within a sample of beat 11 at the song's pace but
    // not at four times the tempo, the fastest the plug-in may take it for, so beat 11's step need not sound. A step
    // lost after it is still a fault.
    Song song;
    song.rate = 96000.0;
    song.length = 330000;
    song.tempos = { { 0.0, 21.645, true }, { 16.0, 189.678 } };
    song.meters = { { 0.0, 3, 1 } };
    song.speed = 0.5;
    song.moves = { { 0, Move::Kind::playFrom, 0.0 },
                   { 0, Move::Kind::stand, 0.0 },
                   { 50586, Move::Kind::rollOn, 0.0 },
                   { 217893, Move::Kind::locate, 11.0 } };
    const auto performance = perform (Family::vst3, song, { 8191 });
    expectPassesAndFindsTheLost (Family::vst3, song, performance, performance.noteOns.size() / 2);
}

TEST (SongSweep, TheJudgeAsksNoNoteDuePastTheRunsEnd)
{
    // A run that ends three samples after beat 1: its step's note, due five samples after it, falls past the end. The
    // step before it is due within the run.
    Song song;
    song.rate = 48000.0;
    song.length = SongGrid::sampleOf (1.0) + 3;
    song.tempos = { { 0.0, 120.0 } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 } };
    const auto performance = perform (Family::jalv, song, { 500 });
    auto without = performance;
    without.noteOns.pop_back();
    expectPassesAndFindsOne (Family::jalv, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeAsksNoNoteDuePastAMove)
{
    // A host that stops, or locates, three samples after beat 1: the step's note, due five samples after it, falls past
    // the move. The step before it is due before the move.
    for (const auto kind : { Move::Kind::stop, Move::Kind::locate })
    {
        SCOPED_TRACE (kind == Move::Kind::stop ? "stop" : "locate to beat 3");
        Song song;
        song.rate = 48000.0;
        song.length = SongGrid::sampleOf (1.0) + 100;
        song.tempos = { { 0.0, 120.0 } };
        song.meters = { { 0.0, 4, 4 } };
        song.moves = { { 0, Move::Kind::playFrom, 0.0 }, { SongGrid::sampleOf (1.0) + 3, kind, 3.0 } };
        const auto performance = perform (Family::vst3, song, { 500 });
        auto without = performance;
        const auto before =
            std::find_if (without.noteOns.begin(), without.noteOns.end(),
                          [] (const TimedMidi& n) { return n.message.getNoteNumber() == SongGrid::keyOf (3); });
        ASSERT_NE (before, without.noteOns.end());
        without.noteOns.erase (before);
        expectPassesAndFindsOne (Family::vst3, song, performance, without, Fault::Kind::lost);
    }
}

TEST (SongSweep, TheJudgeLetsAStepSoundWhereAHostThatRoundsItsBeatPutsALandingJustPastItOntoIt)
{
    // After a tempo change, a locate to 2.5002 quarter notes, within half a tick of 1/1920 after the step of 2.5: a
    // host that rounds its beat to ticks reports 2.5, and the step may sound as it lands. Where the host is exact, it
    // may not.
    Song song;
    song.rate = 48000.0;
    song.length = 96000;
    song.tempos = { { 0.0, 100.0 }, { 1.0, 120.0 } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 }, { 30000, Move::Kind::locate, 2.5002 } };
    const auto landing = [] (const TimedMidi& n)
    { return n.sample >= 30000 && n.sample < 30010 && n.message.getNoteNumber() == SongGrid::keyOf (10); };

    const auto rounded = perform (Family::vst3Ticks, song, { 512 });
    ASSERT_EQ (std::count_if (rounded.noteOns.begin(), rounded.noteOns.end(), landing), 1);
    EXPECT_TRUE (judge (Family::vst3Ticks, song, rounded).faults.empty())
        << judge (Family::vst3Ticks, song, rounded).describe();

    auto exact = perform (Family::vst3, song, { 512 });
    ASSERT_EQ (std::count_if (exact.noteOns.begin(), exact.noteOns.end(), landing), 0);
    const auto next = std::find_if (exact.noteOns.begin(), exact.noteOns.end(),
                                    [] (const TimedMidi& n) { return n.sample >= 30000; });
    exact.noteOns.insert (next, { 30005, juce::MidiMessage::noteOn (1, SongGrid::keyOf (10), (juce::uint8) 120) });
    const auto faults = judge (Family::vst3, song, exact).faults;
    ASSERT_EQ (faults.size(), 1u);
    EXPECT_EQ (faults.front().kind, Fault::Kind::off);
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

        for (const auto seed : seedsOfTheTests())
        {
            const auto song = songOf (seed, d);
            sizes.insert (blockSizesOf (seed));
            rates.insert (song.rate);
            for (const auto& meter : song.meters)
                meterNotes.insert (meter.denominator);
            if (song.meters.size() > 1)
                drawn.insert ("meter-changes");
            if (changesIntoLongBeats (song.meters))
                drawn.insert ("meter changes into long beats");

            const auto ramps =
                std::any_of (song.tempos.begin(), song.tempos.end(), [] (const Tempo& t) { return t.rampsToNext; });
            if (ramps
                && std::any_of (song.tempos.begin(), song.tempos.end(),
                                [] (const Tempo& t) { return t.note != quartersOfNote (4); }))
                drawn.insert ("ramps with other notes");
            if (changesIntoLongBeats (song.meters) && ramps)
                drawn.insert ("long beats with ramps");
            if (changesIntoLongBeats (song.meters) && ramps && landsInsideARamp (song))
                drawn.insert ("long beats with ramps landed inside");
            if (song.meters.size() > 1 && (song.tempos.size() > 1 || song.tempos.front().note != quartersOfNote (4)))
                drawn.insert ("meter changes with tempo changes");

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
            if (song.speed < 1.0)
                drawn.insert ("speeds below 1");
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
               std::pair { d.ramps && d.tempoNotes.size() > 1, "ramps with other notes" },
               std::pair { d.meterChanges && d.ramps, "long beats with ramps" },
               std::pair { d.meterChanges && d.longBeatsWithRamps && d.ramps, "long beats with ramps landed inside" },
               std::pair { d.meterChanges, "meter changes with tempo changes" },
               std::pair { d.tempoSteps || d.countOnlyPoints, "tempo-steps" },
               std::pair { d.noteOnlyPoints, "note-only-points" }, std::pair { d.meterChanges, "meter-changes" },
               std::pair { d.meterChanges
                               && std::any_of (d.meterNotes.begin(), d.meterNotes.end(), [] (int n) { return n < 4; }),
                           "meter changes into long beats" },
               std::pair { d.laterStarts, "later-starts" }, std::pair { d.placesOffTheGrid, "places-off-the-grid" },
               std::pair { d.locates, "locates" }, std::pair { d.nudges, "nudges" }, std::pair { d.stops, "stops" },
               std::pair { d.loops, "loops" }, std::pair { d.speeds, "speeds" },
               std::pair { d.speeds, "speeds below 1" }, std::pair { d.stands, "stands" } })
            EXPECT_EQ (on, drawn.count (dimension) > 0) << name << ": " << dimension;
    }
}

TEST (SongSweep, TheJudgeLeavesArdoursReadingOfALongBeatFreeAtALocateIntoARampFromTheSongsStart)
{
    // In 2/2, a ramp from 170 down to 34 quarters a minute over the first 16: Ardour reports 170 all through it, so
    // the frame at that tempo no longer tells where in the bar a locate lands, and the LV2 may start a quarter note
    // off until the next half-note beat. A step lost after that is still a fault.
    Song song;
    song.rate = 44100.0;
    song.length = 200000;
    song.tempos = { { 0.0, 170.0, true }, { 16.0, 34.0 } };
    song.meters = { { 0.0, 2, 2 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 }, { 96554, Move::Kind::locate, 9.75 } };
    const auto performance = perform (Family::ardour, song, { 64 });
    auto without = performance;
    without.noteOns.pop_back();
    expectPassesAndFindsOne (Family::ardour, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeAsksNoStepBeforeAStopThatItsBlockMayStrikeOnlyPastIt)
{
    // Through a ramp from 31 to 232 quarters a minute, Ardour reports 31 and the block of 4096 samples before the stop
    // falls behind the song: the step due a thousand samples before the stop, struck as late as the block allows,
    // falls past it. The steps after playing again are still due.
    Song song;
    song.rate = 48000.0;
    song.length = 186584;
    song.tempos = { { 0.0, 31.3397, true }, { 4.0, 231.643, true }, { 7.0, 208.632 }, { 14.0, 268.65 } };
    song.meters = { { 0.0, 10, 8 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 },
                   { 65214, Move::Kind::locate, 0.786431 },
                   { 101975, Move::Kind::stop, 0.0 },
                   { 109951, Move::Kind::playFrom, 8.47622 } };
    const auto performance = perform (Family::ardour, song, { 13, 500, 1, 4096, 77, 2, 8192 });
    auto without = performance;
    without.noteOns.pop_back();
    expectPassesAndFindsOne (Family::ardour, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeTakesAStepPastAnLv2HostsLoopEndStruckBeforeTheWrapForOneTheSongWouldHaveReached)
{
    // Ardour tells no loop: looping 0 to 7 through a ramp down from 46.9 quarters a minute, reported at 46.9 all
    // through it, the block before the loop's end runs ahead and strikes beat 7 a little before Ardour wraps. Struck
    // after the wrap, where the song lies at beat 0, it is a fault.
    Song song;
    song.rate = 96000.0;
    song.length = 347043;
    song.tempos = { { 0.0, 187.585 }, { 6.0, 46.8884, true }, { 11.0, 30.7683 } };
    song.meters = { { 0.0, 3, 1 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 },
                   { 0, Move::Kind::loop, 0.0, 7.0 },
                   { 0, Move::Kind::stand, 0.0 },
                   { 5011, Move::Kind::rollOn, 0.0 },
                   { 52112, Move::Kind::locate, 3.0 } };
    const auto performance = perform (Family::ardour, song, { 480 });
    const auto wrap = 271503;
    const auto beat7 = [&] (const TimedMidi& n)
    { return n.sample > wrap - 480 && n.sample < wrap && n.message.getNoteNumber() == SongGrid::keyOf (28); };
    auto afterTheWrap = performance;
    const auto early = std::find_if (afterTheWrap.noteOns.begin(), afterTheWrap.noteOns.end(), beat7);
    ASSERT_NE (early, afterTheWrap.noteOns.end());
    early->sample = wrap + 100;
    std::stable_sort (afterTheWrap.noteOns.begin(), afterTheWrap.noteOns.end(),
                      [] (const TimedMidi& a, const TimedMidi& b) { return a.sample < b.sample; });
    expectPassesAndFindsOne (Family::ardour, song, performance, afterTheWrap, Fault::Kind::off);
}

TEST (SongSweep, TheJudgeTakesTheStepOnAnLv2HostsLoopEndAsDueWhereTheHostWrapsAtThePaceBeforeIt)
{
    // jalv loops 0 to 4 through a ramp down from 354 to 24 quarters a minute: the block before the loop's end plays at
    // the tempo at its start and strikes beat 4 ahead of the wrap, as early as the ramp slows over that block. At the
    // loop start's pace the song would reach beat 4 later after the wrap than at the ramp's end, further from that
    // note than its block runs ahead. Struck after the wrap, where the song lies at beat 0, it is a fault.
    Song song;
    song.rate = 96000.0;
    song.length = 100000;
    song.tempos = { { 0.0, 354.327, true }, { 4.0, 24.1104 } };
    song.meters = { { 0.0, 6, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 2.0 }, { 0, Move::Kind::loop, 0.0, 4.0 } };
    const auto performance = perform (Family::jalv, song, { 2048 });
    const auto& blocks = performance.blocks;
    const auto wrap = std::find_if (blocks.begin() + 1, blocks.end(),
                                    [] (const HostBlock& b) { return b.ppq < 1.0; });
    ASSERT_NE (wrap, blocks.end());
    const auto beat4 = [&] (const TimedMidi& n)
    {
        return n.sample > wrap->start - 2048 && n.sample < wrap->start
            && n.message.getNoteNumber() == SongGrid::keyOf (16);
    };
    auto afterTheWrap = performance;
    const auto early = std::find_if (afterTheWrap.noteOns.begin(), afterTheWrap.noteOns.end(), beat4);
    ASSERT_NE (early, afterTheWrap.noteOns.end());
    early->sample = wrap->start + 100;
    std::stable_sort (afterTheWrap.noteOns.begin(), afterTheWrap.noteOns.end(),
                      [] (const TimedMidi& a, const TimedMidi& b) { return a.sample < b.sample; });
    expectPassesAndFindsOne (Family::jalv, song, performance, afterTheWrap, Fault::Kind::off);
}

TEST (SongSweep, TheJudgeTakesTheBlockJalvWritesNothingForAfterACycleOfNoFrameWhileItStandsAsTheFirstOfAHold)
{
    // jalv at 0.5 times stands at its start: a block of one sample spans no frame, so it writes nothing for the next
    // block of 4096, which the plug-in plays as a run and strikes beat 0.25 in, 12693 samples before the host rolls on
    // to it; there it is not struck again. Struck in a block jalv wrote a position for, where the plug-in stood, it is
    // a fault.
    Song song;
    song.rate = 48000.0;
    song.length = 40000;
    song.tempos = std::vector<Tempo> { { 0.0, 380.146 } };
    song.meters = { { 0.0, 2, 4 } };
    song.speed = 0.5;
    song.moves = { { 0, Move::Kind::playFrom, 0.0 },
                   { 0, Move::Kind::stand, 0.0 },
                   { 13206, Move::Kind::rollOn, 0.0 } };
    const auto performance = perform (Family::jalv, song, { 13, 500, 1, 4096, 77, 2, 8192 });
    auto inAWrittenBlock = performance;
    const auto early = std::find_if (inAWrittenBlock.noteOns.begin(), inAWrittenBlock.noteOns.end(),
                                     [] (const TimedMidi& n) { return n.message.getNoteNumber() == SongGrid::keyOf (1); });
    ASSERT_NE (early, inAWrittenBlock.noteOns.end());
    ASSERT_LT (early->sample, 13206);
    early->sample = 4700;
    expectPassesAndFindsOne (Family::jalv, song, performance, inAWrittenBlock, Fault::Kind::off);
}

TEST (SongSweep, ArdoursTransportThatRollsOnFromAStandInABufferOfASampleIsFollowedFromThatBuffer)
{
    // Seed 4009 of the CI set, at 0.5 times in buffers of 13 to 8192: Ardour stands at its start and rolls on in a
    // buffer of one sample, its beat still on the tick of 0 in the next buffer but its frame moved on by the sample.
    // Taken for a stand, that buffer loses the sixteenth it passes.
    expectPasses ({ Case { "ci", Family::ardour, 4009, { 13, 500, 1, 4096, 77, 2, 8192 } } });
}

TEST (SongSweep, TheJudgeTakesANoteOnABlocksFirstSampleForOneTheBlockBeforeStruck)
{
    // Seed 3827 of the CI set: an LV2 host loops 0 to 4 through a ramp down it reports at its first tempo, in buffers
    // of 8191 at 96 kHz, and cuts the buffer at the loop's end. The buffer before the wrap runs ahead and strikes beat
    // 4 on its last sample, which sounds on the next buffer's first; beat 0, on the same key, sounds at the landing's
    // report. Each is struck for its own sixteenth, not the first for beat 0 and the second twice.
    expectPasses ({ Case { "ci", Family::lv2EveryCycle, 3827, { 8191 } } });
}

TEST (SongSweep, TheJudgeLandsAStartOnTheLoopsEndWhereTheHostPutsIt)
{
    // Looping 1 to 3 at 130 quarters a minute, whose end lies between samples 66461 and 66462, and playing from 3:
    // Ardour floors the start to the sample before the end and wraps to beat 1 one sample later, so no step from beat
    // 3 on is due. Lost after the wrap, beat 1's step is a fault.
    Song song;
    song.rate = 48000.0;
    song.length = 60000;
    song.tempos = std::vector<Tempo> { { 0.0, 130.0 } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 3.0 }, { 0, Move::Kind::loop, 1.0, 3.0 } };
    const auto performance = perform (Family::ardour, song, { 512 });
    auto without = performance;
    const auto beat1 =
        std::find_if (without.noteOns.begin(), without.noteOns.end(),
                      [] (const TimedMidi& n) { return n.message.getNoteNumber() == SongGrid::keyOf (4); });
    ASSERT_NE (beat1, without.noteOns.end());
    without.noteOns.erase (beat1);
    expectPassesAndFindsOne (Family::ardour, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeLetsTheBlockAHostWrapsInPlayOnAtTheTempoBeforeTheWrap)
{
    // Looping 1 to 3 with 100 quarters a minute up to beat 2 and 200 from there, in blocks of 8192: the block the
    // wrap falls in reports 200, and strikes beat 1.25 in it, where the host's song, moving at 100, reaches it only in
    // the next block: early by as far as the two tempos part over the rest of the block. Lost there, it is a fault.
    Song song;
    song.rate = 48000.0;
    song.length = 120000;
    song.tempos = { { 0.0, 100.0 }, { 2.0, 200.0 } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 1.0 }, { 0, Move::Kind::loop, 1.0, 3.0 } };
    constexpr int block = 8192;
    const auto wrap = SongGrid::sampleOf (1.0, 100.0) + SongGrid::sampleOf (1.0, 200.0);
    const auto inTheWrapsBlock = [wrap] (const TimedMidi& n)
    {
        return n.sample > wrap && n.sample < (wrap / block + 1) * block
            && n.message.getNoteNumber() == SongGrid::keyOf (5);
    };
    for (const auto family : { Family::vst3, Family::vst3Ticks, Family::vst3Summed })
    {
        const auto performance = perform (family, song, { block });
        auto without = performance;
        const auto early = std::find_if (without.noteOns.begin(), without.noteOns.end(), inTheWrapsBlock);
        ASSERT_NE (early, without.noteOns.end()) << nameOf (family);
        without.noteOns.erase (early);
        expectPassesAndFindsOne (family, song, performance, without, Fault::Kind::lost);
    }
}

TEST (SongSweep, TheJudgeGivesASixteenthThatNeedNotSoundOnlyANoteNoneThatMustSoundIsStruckFor)
{
    // In 3/1, 38.3 quarters a minute up to beat 9 and 398 from there, Ardour's LV2 started on beat 8 may read the start
    // a quarter note off until beat 11, and the block of 8191 samples that holds beat 9 allows its notes to lie as
    // far off as the song ran past its tempo. Beat 9's step, free, must not take beat 13's note, which is due.
    Song song;
    song.rate = 48000.0;
    song.length = 125522;
    song.tempos = { { 0.0, 22.3234 }, { 3.0, 38.2792 }, { 9.0, 398.047 } };
    song.meters = { { 0.0, 3, 1 } };
    song.moves = { { 0, Move::Kind::playFrom, 8.0 } };
    const auto performance = perform (Family::ardour, song, { 8191 });
    auto withoutBeat13 = performance;
    const auto beat13 =
        std::find_if (withoutBeat13.noteOns.rbegin(), withoutBeat13.noteOns.rend(),
                      [] (const TimedMidi& n) { return n.message.getNoteNumber() == SongGrid::keyOf (52); });
    ASSERT_NE (beat13, withoutBeat13.noteOns.rend());
    withoutBeat13.noteOns.erase (std::next (beat13).base());
    expectPassesAndFindsOne (Family::ardour, song, performance, withoutBeat13, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeTakesTheNotesOfAKeyThatAFirstBufferStrikesTwiceInTheirOrder)
{
    // 216 quarters a minute counted in sixty-fourths: Ardour's first buffer of 4096 samples plays the count in quarter
    // notes, sixteen times the song's pace, and strikes a key's sixteenth and the one a round of keys later, both
    // early, the second nearer the first's place. Each is struck for its own; one lost is still a fault.
    Song song;
    song.rate = 48000.0;
    song.length = 205360;
    song.tempos = { { 0.0, 216.361, false, 0.0625 } };
    song.meters = { { 0.0, 3, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 } };
    const auto performance = perform (Family::ardour, song, { 4096 });

    const auto firstBufferOfKey = [] (const TimedMidi& n)
    { return n.sample < 4096 && n.message.getNoteNumber() == SongGrid::keyOf (3); };
    ASSERT_EQ (std::count_if (performance.noteOns.begin(), performance.noteOns.end(), firstBufferOfKey), 2);
    auto without = performance;
    without.noteOns.erase (std::find_if (without.noteOns.begin(), without.noteOns.end(), firstBufferOfKey));
    expectPassesAndFindsOne (Family::ardour, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeLetsANoteAStartInsideAChainerStepStrikesOnAnotherKeyTakeNoPlaceInItsBlocksOrder)
{
    // 312.8 quarters a minute counted in thirty-seconds after a step from 268.2, a start on beat 16.5 inside a chainer
    // step, in buffers of 10240: the first buffer plays the count in quarter notes, eight times the song's pace,
    // strikes beat 16's step at the start on its key, and runs ahead, striking that key again for beats 20 and 24
    // before the host stops short of either. Played again from beat 22.25, beat 24's step sounds in its place too.
    // Struck twice there, it is a fault.
    Song song;
    song.rate = 48000.0;
    song.length = 100000;
    song.tempos = { { 0.0, 268.168, false, quartersOfNote (32) }, { 13.0, 312.766, false, quartersOfNote (32) } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 16.5 },
                   { 29821, Move::Kind::stop, 0.0 },
                   { 41327, Move::Kind::playFrom, 22.25 } };
    const auto performance = perform (Family::ardour, song, { 10240 });
    auto twice = performance;
    const auto again = std::find_if (twice.noteOns.begin(), twice.noteOns.end(),
                                     [] (const TimedMidi& n)
                                     { return n.sample > 41327 && n.message.getNoteNumber() == SongGrid::keyOf (96); });
    ASSERT_NE (again, twice.noteOns.end());
    twice.noteOns.insert (std::next (again), { again->sample + 1, again->message });
    expectPassesAndFindsOne (Family::ardour, song, performance, twice, Fault::Kind::twice);
}

TEST (SongSweep, TheJudgeLetsAStartInsideAChainerStepInALongerNoteThanTheOneHeldPlayItsStepsThroughItsFirstBuffer)
{
    // 365 quarters a minute counted in halves after a step from 120, a start on beat 16.67 inside a chainer step, in
    // buffers of 4095 at 44.1 kHz: the first buffer plays the count in quarter notes, half the song's pace, strikes
    // beat 16's step at the start and 16.25's a step later at that pace, after the song has passed beat 17, whose
    // step sounds at the second buffer's start. Lost there, it is a fault.
    Song song;
    song.rate = 44100.0;
    song.length = 20000;
    song.tempos = { { 0.0, 120.0 }, { 8.0, 365.043, false, quartersOfNote (2) } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 16.6738 } };
    const auto performance = perform (Family::ardour, song, { 4095 });
    auto without = performance;
    const auto beat17 =
        std::find_if (without.noteOns.begin(), without.noteOns.end(),
                      [] (const TimedMidi& n) { return n.message.getNoteNumber() == SongGrid::keyOf (68); });
    ASSERT_NE (beat17, without.noteOns.end());
    EXPECT_GE (beat17->sample, 4095);
    without.noteOns.erase (beat17);
    expectPassesAndFindsOne (Family::ardour, song, performance, without, Fault::Kind::lost);

    // The same after meter changes, which keep the frame from showing the note: 182.5 halves a minute in 15/8 after
    // 4/8, from beat 16.17, whose bars of the current meter place it two thirds into a beat.
    expectPasses ({ Case { "ci", Family::ardour, 4112, { 4095 } } });
}

TEST (SongSweep, ArdoursFirstStartInLongBeatsTakesNoReadingBeforeTheSongsStartThatTheRunInTheNoteHeldEndsNearer)
{
    // 4/2 from the song's start, inside a ramp down from 99.09 wholes a minute, at 1.5 times the speed in buffers of
    // 8192: the first buffer plays the count in quarter notes, a quarter of the way the song goes, and ends nearer
    // Ardour's reading a quarter note before the song's start than its own. The song goes on from its own, and the
    // sixteenths the first buffer passed sound at the second buffer's start, not again after a jump back.
    expectPasses ({ Case { "all", Family::ardour, 1338, { 8192 } } });
}

TEST (SongSweep, TheJudgePlacesALandingInTheBarAndMeterTheHostWroteThere)
{
    // 3/4, then 9/16 from beat 3, which Ardour floors to the sample before it at 113.515 quarters a minute and 96 kHz:
    // a locate onto beat 3 lands there, in the bar that starts on beat 3 as Ardour counts it in 3/4, and the LV2 plays
    // from beat 3, not from where the bar count in 9/16 would put it. A step lost after it is still a fault.
    Song song;
    song.rate = 96000.0;
    song.length = 60000;
    song.tempos = { { 0.0, 113.515 } };
    song.meters = { { 0.0, 3, 4 }, { 3.0, 9, 16 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 }, { 20000, Move::Kind::locate, 3.0 } };
    const auto performance = perform (Family::ardour, song, { 480 });
    auto without = performance;
    without.noteOns.pop_back();
    expectPassesAndFindsOne (Family::ardour, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, ArdoursStartInHalfNoteBeatsAfterAMeterChangeFollowsArdoursCountNotTheBeatTheWrapperMakesOfIt)
{
    // 1/2, then 3/2 from beat 4, at 169 quarters a minute: a start on beat 9, a quarter before a bar line, which Ardour
    // rounds to the bar's start. Its frame at the tempo shows a half note where the bars of 3/2 put the song, and the
    // beat the wrapper makes of Ardour's count runs at twice the pace: the song follows Ardour's count, and from the
    // buffer after the reading is told apart every sixteenth lies in its place.
    Song song;
    song.rate = 48000.0;
    song.length = 60000;
    song.tempos = { { 0.0, 169.015 } };
    song.meters = { { 0.0, 1, 2 }, { 4.0, 3, 2 } };
    song.moves = { { 0, Move::Kind::playFrom, 9.0 } };
    const auto verdict = judge (Family::ardour, song, perform (Family::ardour, song, { 2047 }));
    EXPECT_TRUE (verdict.faults.empty()) << verdict.describe();
}

TEST (SongSweep, ArdoursLaterStartAfterMeterChangesPlaysTheNoteItsPositionsShowedNotOneItsFrameSeemsToShow)
{
    // 8/16, 1/4 from beat 6 and 3/4 from beat 9, at 191.6 quarters a minute: after a pass from the start has shown
    // the quarter note, a start on beat 18 lies in bar 9, which in bars of 3/4 is beat 27, where the frame at the tempo
    // makes 18 counts: a dotted quarter note by the frame, in a song of one meter. The first buffer plays the note
    // the positions showed.
    Song song;
    song.rate = 48000.0;
    song.length = 120000;
    song.tempos = { { 0.0, 191.586 } };
    song.meters = { { 0.0, 8, 16 }, { 6.0, 1, 4 }, { 9.0, 3, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 },
                   { 60000, Move::Kind::stop, 0.0 },
                   { 62000, Move::Kind::playFrom, 18.0 } };
    const auto verdict = judge (Family::ardour, song, perform (Family::ardour, song, { 8192 }));
    EXPECT_TRUE (verdict.faults.empty()) << verdict.describe();
}

TEST (SongSweep, ArdoursFirstStartInWholeNoteBeatsInSixtyFourthsIsOnItsGridFromTheSecondBuffer)
{
    // 3/1 at 3461.78 sixty-fourths a minute in buffers of 4096, and 4/1 at 1423.52 at 44.1 kHz in buffers of 8191, from
    // the start: the first buffer plays the count in quarter notes and runs past the beat Ardour's rounded count names,
    // which reads the song a quarter note either way. From the second buffer on every sixteenth is on Ardour's grid.
    struct Start
    {
        int numerator;
        double sixtyFourthsBpm, rate;
        int block;
    };
    for (const auto& start : { Start { 3, 3461.781, 48000.0, 4096 }, Start { 4, 1423.518, 44100.0, 8191 } })
    {
        Song song;
        song.rate = start.rate;
        song.length = 60000;
        song.tempos = { { 0.0, start.sixtyFourthsBpm * quartersOfNote (64), false, quartersOfNote (64) } };
        song.meters = { { 0.0, start.numerator, 1 } };
        song.moves = { { 0, Move::Kind::playFrom, 0.0 } };
        const auto verdict = judge (Family::ardour, song, perform (Family::ardour, song, { start.block }));
        EXPECT_TRUE (verdict.faults.empty()) << start.numerator << "/1: " << verdict.describe();
    }
}

TEST (SongSweep, ArdoursTempoPointInsideABufferPlaysAtItsTempoInQuarterNotesWhateverNoteTheTempoCounts)
{
    // Ardour writes a tempo point inside a buffer where a beat falls before it, stamped with its frame, and writes its
    // tempo there in quarter notes, not in the note its tempo counts, which it writes again from the next buffer on.
    // In 4/16 at 44.1 kHz in buffers of 8192, from 154.03 to 96.84 quarter notes a minute on beat 16, counted in
    // wholes or in halves: the rest of that buffer plays the point's tempo, not four or two times as fast.
    std::vector<ArdourSong> cases;
    for (const auto& [what, note] :
         { std::pair { "in wholes", quartersOfNote (1) }, { "in halves", quartersOfNote (2) } })
        cases.push_back ({ what,
                           44100.0,
                           { { 0.0, 154.0295, false, note }, { 16.0, 96.8353, false, note } },
                           { 0.0, 4, 16 },
                           { { 0, Move::Kind::playFrom, 0.0 } },
                           330000,
                           8192 });
    expectArdourPlaysEverySixteenth (cases);
}

TEST (SongSweep, ArdoursLongBeatKeepsTheReadingNearestItsRunWhereThatRunIsNotTheFirstAtANewTempo)
{
    // Where the reading nearest the song's run shows no note, another, at which the run shows one, is not the song's
    // unless the run is the first at a new tempo: not on a ramp's later runs, which show none and run on far enough to
    // show some note at a reading a quarter note off. A start whose place was a guess takes that other reading on its
    // first run, a quarter note off the song as the guess was, and learns sixty-fourths there; started again before
    // the change, the frame shows quarters at one reading and thirds at another, and the quarter's holds.
    const auto eighth = quartersOfNote (8), thirtySecond = quartersOfNote (32), sixtyFourth = quartersOfNote (64);
    const std::vector<ArdourSong> cases {
        { "2/1 played from the start into a ramp from 2799.61 down to 467.142 thirty-seconds a minute",
          96000.0,
          { { 0.0, 671.618 * eighth, false, eighth },
            { 5.0, 2799.61 * thirtySecond, true, thirtySecond },
            { 16.0, 467.142 * thirtySecond, false, thirtySecond } },
          { 0.0, 2, 1 },
          { { 0, Move::Kind::playFrom, 0.0 } },
          170000,
          64 },
        { "4/1 started after a change from 51.9779 quarters to 661.427 sixty-fourths a minute, then again before it",
          96000.0,
          { { 0.0, 51.9779, false, 1.0 }, { 15.0, 661.427 * sixtyFourth, false, sixtyFourth } },
          { 0.0, 4, 1 },
          { { 0, Move::Kind::playFrom, 17.5 },
            { 78153, Move::Kind::stop, 0.0 },
            { 114724, Move::Kind::playFrom, 6.0 } },
          130000,
          8191 },
    };
    expectArdourPlaysEverySixteenth (cases);
}

TEST (SongSweep, TheJudgeLetsAStartWhoseFrameFitsAnotherReadingInAnotherNoteLoseOnlyTheSixteenthItLiesOn)
{
    // 4/1 at 3473.03 sixty-fourths a minute at 44.1 kHz, started on beat 2 in buffers of 1024: Ardour's rounded index
    // reads beat 4 as well, where the frame makes thirty-seconds, and the first buffer plays that reading. Beat 2's
    // sixteenth need not sound; the next one lost is a fault.
    Song song;
    song.rate = 44100.0;
    song.length = 40000;
    song.tempos = { { 0.0, 3473.03 * quartersOfNote (64), false, quartersOfNote (64) } };
    song.meters = { { 0.0, 4, 1 } };
    song.moves = { { 0, Move::Kind::playFrom, 2.0 } };
    const auto performance = perform (Family::ardour, song, { 1024 });

    auto nextLost = performance;
    const auto next =
        std::find_if (nextLost.noteOns.begin(), nextLost.noteOns.end(),
                      [] (const TimedMidi& n) { return n.message.getNoteNumber() == SongGrid::keyOf (9); });
    ASSERT_NE (next, nextLost.noteOns.end());
    nextLost.noteOns.erase (next);
    expectPassesAndFindsOne (Family::ardour, song, performance, nextLost, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeLetsALaterStartWhoseFrameFitsTheLearntNotesReadingLoseTheSixteenthItReachesInTheNextBuffer)
{
    // Seed 2757 of the CI set: 2/1 at 88.34 wholes, eighths and halves a minute at 96 kHz, in buffers of one sample.
    // After a run in halves the song stops and plays from within a sample before quarter 4, in wholes: the frame fits
    // quarter 2 in halves as well, which the first buffer plays, and the next buffer, which reaches quarter 4, need
    // not strike it.
    expectPasses ({ Case { "ci", Family::ardour, 2757, { 1 } } });
}

TEST (SongSweep, ArdoursSongIsReadFromBeforeATempoChangeOnlyWhereItRanIntoTheLastPositionBeforeIt)
{
    // Seed 1024 of the whole set: 2/16 then 6/2, a ramp down in thirty-seconds into 1135.19 thirty-seconds a minute on
    // beat 4, in buffers of 8192. A nudge inside the ramp lands on a reading of Ardour's half-note beat a quarter note
    // off, which the next position, the first past the ramp's end, corrects. The song ran into neither position from
    // a run it measured, so the next buffer is read from its own run, not from where the nudge landed.
    expectPasses ({ Case { "all", Family::ardour, 1024, { 8192 } } });
}

TEST (SongSweep, ArdoursLongBeatReadFromAGuessThroughARampTakesNoRunFromTheGuessOnceTheIndexMovesOn)
{
    // Ramps Ardour reports at their first tempo, in half-note beats, where a start or a nudge lands on a guess a
    // quarter note off: 3208, a start inside a 5/2 ramp; 3484, a nudge inside a 4/2 ramp; 231, a locate inside a 3/2
    // ramp, in a loop started on a stand. Once Ardour's index moves on, the reading a quarter note off where the song
    // ran on at its ramp's pace is the song, and the run from the guess is no pace to follow. 189, at twice the speed
    // in 3/2 after 1/16, ran from its guess far off where it was going: its pace tells nothing, and the run on is the
    // song's.
    expectPasses ({ Case { "ci", Family::ardour, 3208, { 2047 } }, Case { "ci", Family::ardour, 3484, { 4095 } },
                    Case { "all", Family::ardour, 231, { 2048 } }, Case { "all", Family::ardour, 189, { 4095 } } });
}

TEST (SongSweep, ArdoursFirstRunAtANewTempoIsTheFirstLongEnoughToMeasureIt)
{
    // Seeds of the whole set where a run too short to measure anything follows Ardour's first position at a new count:
    // 335, 5/2 from halves into eighths at 44.1 kHz, a buffer of one sample; 796, 1/2 from quarters into sixty-fourths
    // at 96 kHz and 1.5 times the speed. The run after it is still the first to show the new tempo's note, and the
    // reading at which it shows a note Ardour offers is the song's, not the one nearest the run at the note held
    // before, a quarter note off.
    expectPasses ({ Case { "all", Family::ardour, 335, { 13, 500, 1, 4096, 77, 2, 8192 } },
                    Case { "all", Family::ardour, 796, { 4096 } } });
}

TEST (SongSweep, ArdoursSongThatRanIntoANewCountAtAGuessedNoteIsPlacedFromBeforeThePointOnceItsFirstRunShowsTheNote)
{
    // A buffer of 8192 crosses a point that changes the note and the count in long beats, where Ardour writes no
    // position: 335's second pass, 5/2 from 132.5 halves into 522.8 eighths; 668, 3/1 from 67 wholes into 1352
    // thirty-seconds. Read in the note held before, the new count runs four or thirty-two times too fast, and the
    // reading nearest that run lies a quarter note ahead of the song. Once the first measured run shows the note, the
    // reading the song reaches from before the point, at the old tempo's own note and then at the new, is the song's
    // whatever other reading lies near, and the stretch measured from the reading a quarter off is carried over to it.
    expectPasses ({ Case { "all", Family::ardour, 335, { 13, 500, 1, 4096, 77, 2, 8192 } },
                    Case { "all", Family::ardour, 668, { 13, 500, 1, 4096, 77, 2, 8192 } } });
}

TEST (SongSweep, ANoteStruckPastABuffersEndThatRanAheadAtAGuessedNoteSoundsWhereArdoursSongPassesItsStep)
{
    // Seed 714 of the whole set: 11/16 in thirds, then 5455.67 sixty-fourths a minute from beat 16, at 44.1 kHz in
    // mixed buffers. The buffer of 13 samples after the point plays the new count in thirds, runs past quarter 16.25
    // and strikes it one sample past its end; the next buffer shows the song behind, and the song waits for it. The
    // sixteenth sounds where Ardour's song passes it, not where the song takes up again, 103 samples later.
    expectPasses ({ Case { "all", Family::ardour, 714, { 13, 500, 1, 4096, 77, 2, 8192 } } });
}

TEST (SongSweep, ArdoursSongThatRunsOnAtTheRampsPaceFromAGuessLearnsNoNoteAnotherReadingsRunMeetsByChance)
{
    // Seed 3868 of the CI set: 6/2, a ramp up from 1930.41 sixty-fourths a minute (120.65 quarters), started inside
    // it at 0.75 times the speed in buffers of 480. The start is a guess a quarter note off, and the song runs on at
    // the pace its first run showed, the ramp's. Two buffers on, a half note's run from the reading a quarter note back
    // meets the song within Ardour's rounding: that is chance, and the song goes on in sixty-fourths, not in halves.
    expectPasses ({ Case { "ci", Family::ardour, 3868, { 480 } } });
}

TEST (SongSweep, ASixteenthTheFirstBufferRanPastAtAGuessedNoteSoundsWhereArdoursSongReachesIt)
{
    // A start in a tempo Ardour counts in thirty-seconds: the first buffer, before the note is known, plays eight times
    // too fast and stops a few samples past a sixteenth whose step has yet to start. 3956: 1/1 at 2783.61
    // thirty-seconds a minute from 0, in buffers of 478 to 480, so that Ardour reaches where the song stopped inside a
    // buffer or at its end; 4108: 6/2 started inside a ramp counted in thirty-seconds, in buffers of 2048. The song
    // waits for Ardour; the sixteenth sounds where Ardour's song reaches it, not where the song takes up again.
    expectPasses ({ Case { "ci", Family::ardour, 3956, { 478 } }, Case { "ci", Family::ardour, 3956, { 479 } },
                    Case { "ci", Family::ardour, 3956, { 480 } }, Case { "ci", Family::ardour, 4108, { 2048 } } });
}

TEST (SongSweep, ArdoursLocateWhoseFrameShowedNotesAtSeveralReadingsPlaysTheNoteOfTheReadingItsRunTellsApart)
{
    // Seed 576 of the whole set: 3/1 at 74.8 quarters a minute, then 74.8 thirds from beat 13, at twice the speed in
    // buffers of 8192. A locate onto beat 6 puts the frame on quarters at beat 6 and on thirds at beat 8; the first
    // buffer plays the thirds' reading, and the next run shows the song two quarter notes back, in quarters. The song
    // goes on from there in quarters, not in thirds.
    expectPasses ({ Case { "all", Family::ardour, 576, { 8192 } } });
}

TEST (SongSweep, ArdoursBarsAcrossAMeterChangeTellTheSongAsFarAsAnyNoteANewStretchMayCountTakesIt)
{
    // Starts whose tempo counts another note than the one held before, run across a meter change: 599, a start in 3/2
    // just before 6/2, in wholes where eighths were learnt, at twice the speed; 867, a start in 1/8 into 4/1, in halves
    // where nothing was learnt. Run at the note held, the song reaches neither the bar line nor the bar Ardour gives;
    // at the note its tempo counts it does, and the bars since tell where it is.
    expectPasses ({ Case { "all", Family::ardour, 599, { 8191 } }, Case { "all", Family::ardour, 867, { 8192 } } });
}

TEST (SongSweep, ArdoursRampWhoseStartShowedItsNoteKeepsItPastTheRampWhateverNoteWasLearntBefore)
{
    // Seed 885 of the whole set: 6/2 in wholes at 96 kHz, then a ramp from 5959 down to 2036 sixty-fourths a minute
    // over beats 11 to 15, played through in buffers of 480. The ramp's start shows sixty-fourths before its song runs
    // off that pace; the count it ends at plays in sixty-fourths, not in the wholes learnt before the ramp, which would
    // run the first buffer there sixty-four times too fast.
    expectPasses ({ Case { "all", Family::ardour, 885, { 480 } } });
}

TEST (SongSweep, ArdoursRampPlayedFromItsStartWhoseFirstRunLayNearANoteArdourOffersNoneLearnsTheNoteItsStartCounts)
{
    // Seed 4049 of the CI set: 4/4, a ramp up from 274.776 sixteenths a minute into 624.694 sixteenths on beat 3, at
    // 1.5 times the speed in buffers of 8191, played from the ramp's start and stopped inside it. The ramp's first run
    // lies near four fifteenths of a quarter note a count, then leaves that pace; traced back to the ramp's start, it
    // shows sixteenths. The later start on beat 10.75 plays its first buffer in sixteenths, not as quarters, four times
    // too fast.
    expectPasses ({ Case { "ci", Family::ardour, 4049, { 8191 } } });
}

TEST (SongSweep, ArdoursStartWhoseFrameShowsItsNoteKeepsItThroughAStandAndStrikesWhatTheRollOnReachesAtTheNextBuffer)
{
    // 14/16 at 529.756 sixteenths a minute at 44.1 kHz, started between Ardour's ticks on beat 1.78 in buffers of 8192,
    // where the transport stands until it rolls on at sample 2151: the frame shows sixteenths, the first buffer runs
    // no further than Ardour's song, and the buffer Ardour rolls on in, which begins where the first began, plays
    // sixteenths too; beat 2's step, which the roll on reaches in it, sounds as the next buffer begins.
    Song song;
    song.rate = 44100.0;
    song.length = 40000;
    song.tempos = { { 0.0, 529.756 * quartersOfNote (16), false, quartersOfNote (16) } };
    song.meters = { { 0.0, 14, 16 } };
    song.moves = { { 0, Move::Kind::playFrom, 1.78276 },
                   { 0, Move::Kind::stand, 0.0 },
                   { 2151, Move::Kind::rollOn, 0.0 } };
    const auto verdict = judge (Family::ardour, song, perform (Family::ardour, song, { 8192 }));
    EXPECT_TRUE (verdict.faults.empty()) << verdict.describe();
}

TEST (SongSweep, ArdoursGuessedStartThroughAStandLearnsItsNoteFromTheFirstRunSoThatTheLoopPlaysItsSecondPassInIt)
{
    // 6/16, then 3/1 from beat 1.5, at 1501.36 sixteenths a minute at 44.1 kHz in buffers of 4095, started on beat 2.75
    // in a loop from 2 to 6, where the transport stands until sample 29878. The frame shows no note at any reading of
    // Ardour's rounded index, so the start is a guess; the first run from it shows sixteenths at one reading, a whole
    // number of quarter notes off the song's, and none at the one nearest where the quarter held ran it to. Learnt
    // there, sixteenths play the second pass through the beat the index moves on at.
    Song song;
    song.rate = 44100.0;
    song.length = 155764;
    song.tempos = { { 0.0, 1501.36 * quartersOfNote (16), false, quartersOfNote (16) } };
    song.meters = { { 0.0, 6, 16 }, { 1.5, 3, 1 } };
    song.moves = { { 0, Move::Kind::playFrom, 2.75 },
                   { 0, Move::Kind::loop, 2.0, 6.0 },
                   { 0, Move::Kind::stand, 0.0 },
                   { 29878, Move::Kind::rollOn, 0.0 } };
    const auto verdict = judge (Family::ardour, song, perform (Family::ardour, song, { 4095 }));
    EXPECT_TRUE (verdict.faults.empty()) << verdict.describe();
}

TEST (SongSweep, ArdoursStartIntoSixtyFourthsAfterWholeNotesPlaysItsFirstBufferNoFasterThanAnySongMoves)
{
    // 31.55 quarter notes a minute counted in wholes, then 5792.92 sixty-fourths from beat 4 (362 quarter notes a
    // minute), at 44.1 kHz in buffers of 480: a pass from the start shows whole notes, and a start on beat 6 plays its
    // first buffer at the note held before, as no song moves: 23172 quarter notes a minute, a quarter note in 114
    // samples, shorter than the engine's segment, would strike only some of the sixteenths that buffer reaches.
    Song song;
    song.rate = 44100.0;
    song.length = 80000;
    song.tempos = { { 0.0, 7.88736 * quartersOfNote (1), false, quartersOfNote (1) },
                    { 4.0, 5792.92 * quartersOfNote (64), false, quartersOfNote (64) } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 },
                   { 30000, Move::Kind::stop, 0.0 },
                   { 36000, Move::Kind::playFrom, 6.0 } };
    const auto verdict = judge (Family::ardour, song, perform (Family::ardour, song, { 480 }));
    EXPECT_TRUE (verdict.faults.empty()) << verdict.describe();
}

TEST (SongSweep, ArdoursSongThroughARampInAnotherNoteThanTheQuarterPlaysThatNoteWhereItsPositionsShowNone)
{
    // Ardour reports a ramp at its first tempo, so that the song's pace shows no note through most of it.
    const auto thirtySecond = quartersOfNote (32), sixteenth = quartersOfNote (16), third = quartersOfNote (3);
    const std::vector<ArdourSong> cases {
        // The ramp's start showed the note before its pace left it: a locate past the ramp plays in that note.
        { "a locate out of a ramp in thirty-seconds played from its start",
          96000.0,
          { { 0.0, 80.394, true, thirtySecond },
            { 3.0, 131.581, false, thirtySecond },
            { 7.0, 362.298, false, thirtySecond } },
          { 0.0, 7, 4 },
          { { 0, Move::Kind::playFrom, 0.0 }, { 26634, Move::Kind::locate, 9.5 } },
          60000,
          500 },
        // A start inside the ramp shows no note: the point it ramps to carries its pace on in its note.
        { "the end of a ramp in sixteenths started inside it",
          48000.0,
          { { 0.0, 24.5176, true, sixteenth }, { 16.0, 155.275, false, sixteenth } },
          { 0.0, 4, 4 },
          { { 0, Move::Kind::playFrom, 10.2219 } },
          180000,
          2048 },
        // Ardour's beat in half-note beats reads a locate a quarter off until its index rounds on; the song read anew
        // there carries the ramp's pace on, not the note of the stretch before.
        { "a locate into a ramp in thirty-seconds after a stretch in thirds, in 4/2",
          44100.0,
          { { 0.0, 148.884, true, thirtySecond },
            { 9.0, 44.6686, false, thirtySecond },
            { 22.0, 76.5082, false, third } },
          { 0.0, 4, 2 },
          { { 0, Move::Kind::playFrom, 25.0007 }, { 71474, Move::Kind::locate, 5.0 } },
          150000,
          4095 },
        // A start inside a ramp down shows no note: each pass of a loop back into it starts at the pace the song last
        // ran at there, not at the quarter held before.
        { "each pass of a loop inside a ramp in sixteenths started inside it",
          44100.0,
          { { 0.0, 375.339, true, sixteenth }, { 12.0, 254.202, false, sixteenth } },
          { 0.0, 3, 4 },
          { { 0, Move::Kind::playFrom, 2.75 },
            { 0, Move::Kind::loop, 2.0, 6.0 },
            { 0, Move::Kind::stand, 0.0 },
            { 29878, Move::Kind::rollOn, 0.0 } },
          160000,
          4095 },
    };

    expectArdourPlaysEverySixteenth (cases);
}

TEST (SongSweep, ArdoursRampPlayedFromItsStartShowsItsNoteWhereItsFirstMeasuredRunDriftsOffIt)
{
    // A ramp Ardour reports at its first tempo, steep enough that the song's run up to where its pace is first
    // measured lies off the note its start counts by more than that run may be off: its start counts the note all
    // the same, and the landings after it play in that note.
    const auto eighth = quartersOfNote (8), third = quartersOfNote (3);
    const std::vector<ArdourSong> cases {
        // Each pass of the loop starts at the ramp's start, and so does the play from the loop's end after the stop.
        { "a loop over a ramp down in eighths, stopped and played again from the loop's end",
          44100.0,
          { { 0.0, 385.882, true, eighth }, { 2.0, 143.625, false, eighth }, { 18.0, 383.001, false, third } },
          { 0.0, 4, 8 },
          { { 0, Move::Kind::playFrom, 0.0 },
            { 0, Move::Kind::loop, 0.0, 2.0 },
            { 23566, Move::Kind::stop, 0.0 },
            { 23973, Move::Kind::playFrom, 2.0 },
            { 139614, Move::Kind::locate, 6.0 } },
          185484,
          2048 },
        { "a locate out of a ramp down in thirds",
          44100.0,
          { { 0.0, 109.358, true, third }, { 13.0, 51.2884, false, third } },
          { 0.0, 4, 8 },
          { { 0, Move::Kind::playFrom, 0.0 }, { 74894, Move::Kind::locate, 16.41 } },
          200000,
          8190 },
    };

    expectArdourPlaysEverySixteenth (cases);
}

TEST (SongSweep, ArdoursReadingOfALongBeatToldApartAfterALandingMovesTheSongAndSetsNoPace)
{
    // After tempo or meter changes, a start in a meter of whole- or half-note beats may read Ardour's rounded index a
    // quarter note off the song until the index moves on to the next beat. Its reading there, a quarter note off where
    // the song ran to at its tempo, moves the song; taken for the pace of a block that ran further, it would carry the
    // song on at that pace and read it a quarter note further off at the next buffers.
    struct Case
    {
        const char* what;
        Song song;
        std::vector<int> blocks;
    };
    Case cases[] {
        // The frame at the tempo lies beyond the bar, and tells no reading.
        { "1/1 after 4/4 and a step from 120 to 240 quarters a minute, a start on beat 25", {}, { 8191 } },
        // The bars of 2/2 the host counts lie a quarter note after those it played: the frame at the tempo matches the
        // reading a quarter note off the song.
        { "2/2 after 6/4 and 2/8, a start on beat 9.5", {}, { 8192 } },
        // Ardour rounds the start up to the bar that 1/1 starts, and writes that bar again in 1/1 once the song has
        // crossed its start, where the reading a quarter note on would carry the guess into the longer beat.
        { "1/2 after 11/16, a start on beat 9.65 before 1/1 from beat 10.25", {}, { 8191 } },
    };
    cases[0].song.tempos = { { 0.0, 120.0 }, { 16.0, 240.0 } };
    cases[0].song.meters = { { 0.0, 4, 4 }, { 12.0, 1, 1 } };
    cases[0].song.moves = { { 0, Move::Kind::playFrom, 25.0 } };
    cases[1].song.tempos = { { 0.0, 179.022 } };
    cases[1].song.meters = { { 0.0, 6, 4 }, { 6.0, 2, 8 }, { 7.0, 2, 2 } };
    cases[1].song.moves = { { 0, Move::Kind::playFrom, 9.5 } };
    cases[2].song.rate = 44100.0;
    cases[2].song.tempos = { { 0.0, 120.0 } };
    cases[2].song.meters = { { 0.0, 11, 16 }, { 8.25, 1, 2 }, { 10.25, 1, 1 } };
    cases[2].song.moves = { { 0, Move::Kind::playFrom, 9.65 } };

    for (auto& [what, song, blocks] : cases)
    {
        song.length = 60000;
        const auto verdict = judge (Family::ardour, song, perform (Family::ardour, song, blocks));
        EXPECT_TRUE (verdict.faults.empty()) << what << ": " << verdict.describe();
    }
}

TEST (SongSweep, TheJudgeLetsTheLastBufferPlayArdoursReadingOfALongBeatThatTheSongLeavesInIt)
{
    // In 2/2, after a ramp from 24.3 to 60.55 quarters a minute, a start on beat 21 may read a quarter note off until
    // beat 22, and the buffer the song reaches it in still plays that reading: where the run ends inside that buffer,
    // no buffer after it is held to the song.
    Song song;
    song.rate = 48000.0;
    song.length = 49000;
    song.tempos = { { 0.0, 24.3008, true }, { 2.0, 60.5527 } };
    song.meters = { { 0.0, 2, 2 } };
    song.moves = { { 0, Move::Kind::playFrom, 21.0 } };
    const auto verdict = judge (Family::ardour, song, perform (Family::ardour, song, { 8192 }));
    EXPECT_TRUE (verdict.faults.empty()) << verdict.describe();
}

TEST (SongSweep, TheJudgeLetsTheBuffersBeforeAStretchOfAnotherNoteShowsItPlayTheNoteHeldBefore)
{
    // 316 sixteenths a minute, then 1497 sixty-fourths from beat 4, in buffers of 2048: the step to a tempo in another
    // note lies on the buffer's start, where Ardour writes the new count only, and the buffer plays it in sixteenths,
    // four times the pace, striking beat 4.25's sixteenth early. A step lost after it is still a fault.
    Song song;
    song.rate = 48000.0;
    song.length = 200000;
    song.tempos = { { 0.0, 79.0056, false, 0.25 }, { 4.0, 93.5416, false, 0.0625 } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.1335 } };
    const auto performance = perform (Family::ardour, song, { 2048 });
    auto without = performance;
    without.noteOns.pop_back();
    expectPassesAndFindsOne (Family::ardour, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, ArdoursSongThatRanPastATempoChangeIntoAnotherCountWaitsThereWhateverNoteTheCountMayMean)
{
    // 262.6 quarters a minute counted in thirds, then 30.6 counted in thirty-seconds from beat 25, three samples into
    // a buffer of 4095 at which Ardour writes only the first count: that buffer plays on in thirds and strikes beat
    // 25.25's sixteenth early. The next one's count, read in thirds, is too slow a pace for the song, but its note is
    // unknown: the song waits there for Ardour's, and the sixteenth is not struck again.
    Song song;
    song.rate = 48000.0;
    song.length = 40000;
    song.tempos = { { 0.0, 262.637, false, quartersOfNote (3) }, { 25.0, 30.6121, false, quartersOfNote (32) } };
    song.meters = { { 0.0, 3, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 25.0 - 4098.0 * 262.637 / 60.0 / 48000.0 } };
    const auto verdict = judge (Family::ardour, song, perform (Family::ardour, song, { 4095 }));
    EXPECT_TRUE (verdict.faults.empty()) << verdict.describe();
}

TEST (SongSweep, TheJudgeLetsTheBuffersAfterALocateIntoAStretchOfAnotherNoteBeforeItShowedItPlayTheNoteHeldBefore)
{
    // 37.6 wholes a minute, then 73 halves from beat 14, in buffers of 500: a start just before the point runs a
    // buffer into the halves, which plays them as wholes, and a locate to beat 20.46 lands in them before the
    // positions showed the note: the buffer there plays the wholes too, striking beat 20.5's sixteenth early. A step
    // lost after it is still a fault.
    Song song;
    song.rate = 48000.0;
    song.length = 40000;
    song.tempos = { { 0.0, 150.434, false, quartersOfNote (1) }, { 14.0, 145.991, false, quartersOfNote (2) } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 13.9 }, { 2500, Move::Kind::locate, 20.4596 } };
    const auto performance = perform (Family::ardour, song, { 500 });
    auto without = performance;
    without.noteOns.pop_back();
    expectPassesAndFindsOne (Family::ardour, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeTakesTheStepsAFirstBufferInANoteHeldBeforeRanAheadToAsStruckThroughAStand)
{
    // 672 sixty-fourths a minute in 6/4, on a transport that says it plays but stands at its start until sample 40451:
    // the first buffer plays the count in quarter notes and runs sixteen times the song's pace ahead, striking the
    // sixteenths it reaches, and the song then waits for Ardour's to get there. Those are not struck again; a step
    // lost after it is still a fault.
    Song song;
    song.rate = 48000.0;
    song.length = 202426;
    song.tempos = { { 0.0, 41.9931, false, 0.0625 } };
    song.meters = { { 0.0, 6, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 },
                   { 0, Move::Kind::stand, 0.0 },
                   { 40451, Move::Kind::rollOn, 0.0 } };
    const auto performance = perform (Family::ardour, song, { 4096 });
    auto without = performance;
    without.noteOns.pop_back();
    expectPassesAndFindsOne (Family::ardour, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeTakesTheStepsABlockBegunWhereTheLastBeganReachesPastAFirstBufferAtItsNoteAsStruckNext)
{
    // 529.756 sixteenths a minute in 14/16, from 1.78276 quarter notes on a transport that says it plays but stands
    // there through its first buffer of 2151 samples and rolls on as the next begins, where that one began: the frame
    // shows sixteenths, so the first buffer runs at the song's pace, not at the count in quarter notes as far as it
    // might, and the sixteenth on beat 2, which the host reaches in the second buffer, is struck as the third begins. A
    // step lost after it is still a fault.
    Song song;
    song.rate = 44100.0;
    song.length = 40000;
    song.tempos = { { 0.0, 529.756 * quartersOfNote (16), false, quartersOfNote (16) } };
    song.meters = { { 0.0, 14, 16 } };
    song.moves = { { 0, Move::Kind::playFrom, 1.78276 },
                   { 0, Move::Kind::stand, 0.0 },
                   { 2151, Move::Kind::rollOn, 0.0 } };
    const auto performance = perform (Family::ardour, song, { 8192 });
    auto without = performance;
    without.noteOns.pop_back();
    expectPassesAndFindsOne (Family::ardour, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeTakesTheStepsAFirstBufferRanAheadToThroughAStandAsStruckUntilARampDownGetsThere)
{
    // 2598 thirty-seconds a minute ramping down from the start, on a transport that says it plays but stands at its
    // start until sample 5321: the first buffer plays the count in quarter notes past beat 4, and the host's song,
    // slowing, gets there later than at the ramp's first tempo. Beat 4's step is not struck again; a step lost after
    // it is still a fault.
    Song song;
    song.rate = 44100.0;
    song.length = 60000;
    song.tempos = { { 0.0, 324.759, true, quartersOfNote (32) }, { 4.0, 298.225, false, quartersOfNote (32) } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 }, { 0, Move::Kind::stand, 0.0 }, { 5321, Move::Kind::rollOn, 0.0 } };
    const auto performance = perform (Family::ardour, song, { 4095 });
    auto without = performance;
    without.noteOns.pop_back();
    expectPassesAndFindsOne (Family::ardour, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeLetsAFirstBufferInANoteHeldBeforeStrikeTheSixteenthsItReachesWhereverTheSongPutsThem)
{
    // 3149.83 thirty-seconds a minute in 9/8, then 414.65 from beat 2, at 4096-sample buffers at 44.1 kHz: the first
    // buffer plays the count in quarter notes and strikes twenty sixteenths, up to beat 4.75, which the song, slower
    // past beat 2, reaches only some 150000 samples later; a loop over beats 0-3 and a nudge past beat 2.5 leave some
    // of them never reached. A step lost among them is still a fault.
    struct Case
    {
        const char* what;
        std::vector<Move> moves;
    };
    for (const auto& c : { Case { "played through", { { 0, Move::Kind::playFrom, 0.0 } } },
                           Case { "looped and nudged",
                                  { { 0, Move::Kind::playFrom, 0.0 },
                                    { 0, Move::Kind::loop, 0.0, 3.0 },
                                    { 35434, Move::Kind::nudge, 0.414344 } } } })
    {
        SCOPED_TRACE (c.what);
        Song song;
        song.rate = 44100.0;
        song.length = 197627;
        song.tempos = { { 0.0, 393.728, false, quartersOfNote (32) }, { 2.0, 51.8312, false, quartersOfNote (32) } };
        song.meters = { { 0.0, 9, 8 } };
        song.moves = c.moves;
        const auto performance = perform (Family::ardour, song, { 4096 });
        expectPassesAndFindsTheLost (Family::ardour, song, performance, performance.noteOns.size() / 2);
    }
}

TEST (SongSweep, TheJudgeLetsTheFirstBufferOfACountThatARunInItsNoteCrossedIntoPlayTheNoteHeldBefore)
{
    // Ardour at 44.1 kHz in buffers of 8192: wholes learnt from a start on beat 9, then a stop and a play from beat
    // 1.89 in halves, whose first buffer runs across the point at beat 2 into another count of halves. That run shows
    // no note, so the buffer after the point plays the count in the wholes held and strikes beat 2.25's and 2.5's
    // sixteenths early. A step lost after it is still a fault.
    Song song;
    song.rate = 44100.0;
    song.length = 169975;
    song.tempos = { { 0.0, 56.1879, false, quartersOfNote (2) },
                    { 2.0, 72.5699, false, quartersOfNote (2) },
                    { 9.0, 92.7401, false, quartersOfNote (1) },
                    { 14.0, 110.222, false, quartersOfNote (1) } };
    song.meters = { { 0.0, 11, 16 }, { 8.25, 6, 2 } };
    song.moves = { { 0, Move::Kind::playFrom, 9.0 },
                   { 0, Move::Kind::stand, 0.0 },
                   { 25528, Move::Kind::rollOn, 0.0 },
                   { 43499, Move::Kind::stop, 0.0 },
                   { 60125, Move::Kind::playFrom, 1.88572 } };
    const auto performance = perform (Family::ardour, song, { 8192 });
    auto without = performance;
    without.noteOns.pop_back();
    expectPassesAndFindsOne (Family::ardour, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeLetsAStartAfterAStopInARampThatShowedNoNotePlayTheNoteHeldBeforeNotItsLastPace)
{
    // Ardour at 96 kHz in buffers of 8191, a ramp from 279.932 eighths a minute started inside, on beat 8, where no
    // run shows the note, then stopped and played again from the ramp's start: the stop ends the run through the
    // ramp, so the first buffer plays the count in the quarter held before, not at the pace the song last ran at, and
    // strikes beat 0.25's sixteenth early. A step struck twice later is still a fault.
    Song song;
    song.rate = 96000.0;
    song.length = 266290;
    song.tempos = { { 0.0, 139.966, true, quartersOfNote (8) }, { 16.0, 167.416, false, quartersOfNote (8) } };
    song.meters = { { 0.0, 10, 8 }, { 15.0, 3, 8 } };
    song.moves = { { 0, Move::Kind::playFrom, 8.0 },
                   { 107177, Move::Kind::stop, 0.0 },
                   { 126096, Move::Kind::playFrom, 0.0 } };
    const auto performance = perform (Family::ardour, song, { 8191 });
    auto twice = performance;
    twice.noteOns.insert (twice.noteOns.end() - 1, twice.noteOns.back());
    expectPassesAndFindsOne (Family::ardour, song, performance, twice, Fault::Kind::twice);
}

TEST (SongSweep, TheJudgeLetsALandingPastTheLastRampsEndPlayTheNoteHeldBeforeLikeAnyOtherLanding)
{
    // Ardour at 96 kHz in buffers of 8192, a ramp from 3115.26 thirty-seconds a minute down to 736.66 from beat 11,
    // the last tempo point, started on beat 9.5, where no run shows the note, and nudged past beat 11: the buffer
    // after the landing plays the count in the quarter held before and strikes four sixteenths early, as any landing
    // into a stretch whose note is not shown does, although it lands past the ramp it was started in. A step struck
    // twice later is still a fault.
    Song song;
    song.rate = 96000.0;
    song.length = 200000;
    song.tempos = { { 0.0, 389.408, true, quartersOfNote (32) }, { 11.0, 92.0826, false, quartersOfNote (32) } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 9.5 }, { 74399, Move::Kind::nudge, 0.345834 } };
    const auto performance = perform (Family::ardour, song, { 8192 });
    auto twice = performance;
    twice.noteOns.insert (twice.noteOns.end() - 2, *(twice.noteOns.end() - 2));
    expectPassesAndFindsOne (Family::ardour, song, performance, twice, Fault::Kind::twice);
}

TEST (SongSweep, TheJudgeLetsTheBlockInWhichArdourRollsOnFromAStandAtItsStartPlayTheNoteHeldBefore)
{
    // A fresh plug-in in Ardour at 44.1 kHz in buffers of 8192, 38.51 wholes a minute, the transport standing at its
    // start before it rolls: the block it rolls in begins where the stand did and plays the count in the quarter held
    // before, so the sixteenth it passes sounds at the next buffer's start, late by up to that block, as after any
    // start in a note not shown yet. A step struck twice later is still a fault.
    Song song;
    song.rate = 44100.0;
    song.length = 60000;
    song.tempos = { { 0.0, 154.0295, false, quartersOfNote (1) } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 },
                   { 0, Move::Kind::stand, 0.0 },
                   { 12772, Move::Kind::rollOn, 0.0 } };
    const auto performance = perform (Family::ardour, song, { 8192 });
    auto twice = performance;
    twice.noteOns.insert (twice.noteOns.end() - 2, *(twice.noteOns.end() - 2));
    expectPassesAndFindsOne (Family::ardour, song, performance, twice, Fault::Kind::twice);
}

TEST (SongSweep, TheJudgeLetsAFirstBlockOnARampDownRunAheadAsFarAsTheHostsSongTakesAlongItsMapToCatchUp)
{
    // An LV2 host started on beat 3 of a ramp from 242.5 down to 141.9 quarters a minute over the first 4, which it
    // reports at 242.5: the first block of 8192 samples plays at that tempo and strikes beat 3.75 four thousand samples
    // early, and the host's song, still slowing, takes longer to catch up than at the tempo it has at the end of the
    // last block. A step lost is still a fault.
    Song song;
    song.rate = 44100.0;
    song.length = 8192 + 5871;
    song.tempos = { { 0.0, 242.502, true }, { 4.0, 141.898 } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 3.0 } };
    const auto performance = perform (Family::lv2EveryCycle, song, { 8192 });
    expectPassesAndFindsTheLost (Family::lv2EveryCycle, song, performance, 1);
}

TEST (SongSweep, TheJudgeHoldsAnLv2HostAtASpeedToTheTempoThePlugInIsTold)
{
    // jalv at a speed, in blocks of 4096: 240 quarters a minute, 204 from beat 2.79, just after a block's start, which
    // jalv writes only at the next block, so the block the point falls in strikes beat 3 early by as far as the two
    // tempos part over the rest of it in the plug-in's samples, 327 at 1.25 times. Every other block plays the tempo
    // it is told: a note a sixty-fourth late there is a fault.
    constexpr int block = 4096;
    Song song;
    song.rate = 44100.0;
    song.length = 88200;
    song.tempos = std::vector<Tempo> { { 0.0, 240.0 }, { 2.79, 204.0 } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 } };
    for (const auto speed : { 0.75, 1.25 })
    {
        song.speed = speed;
        const auto played = asPlayedBy (Family::jalv, song, { block });
        const auto performance = perform (Family::jalv, played, { block });
        const auto context = "at speed " + std::to_string (speed);
        EXPECT_TRUE (judge (Family::jalv, played, performance).faults.empty())
            << context << ": " << judge (Family::jalv, played, performance).describe();

        auto late = performance;
        const auto sixtyFourth = (juce::int64) (song.rate * 60.0 / song.tempos.back().bpm / 16.0 / speed);
        late.noteOns[late.noteOns.size() * 3 / 4].sample += sixtyFourth;
        std::vector<Fault::Kind> found;
        for (const auto& fault : judge (Family::jalv, played, late).faults)
            found.push_back (fault.kind);
        std::sort (found.begin(), found.end());
        EXPECT_EQ (found, (std::vector { Fault::Kind::lost, Fault::Kind::off })) << context;
    }
}

TEST (SongSweep, JalvsTransportStoppedInTheCycleALocateStandsStaysStopped)
{
    // 120 quarters a minute in blocks of 512: a locate to beat 8 while rolling stands a cycle, a stop within it, and a
    // play from beat 2 three samples after the cycle would have rolled on. The transport never plays on beat 8, so no
    // step there is due: every sixteenth from beat 2 sounds once.
    constexpr int block = 512;
    constexpr juce::int64 locate = 10000;
    Song song;
    song.rate = 48000.0;
    song.length = 40000;
    song.tempos = { { 0.0, 120.0 } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 },
                   { locate, Move::Kind::locate, 8.0 },
                   { locate + 100, Move::Kind::stop, 0.0 },
                   { locate + block + 3, Move::Kind::playFrom, 2.0 } };
    const auto played = asPlayedBy (Family::jalv, song, { block });
    const auto performance = perform (Family::jalv, played, { block });
    EXPECT_TRUE (std::none_of (performance.blocks.begin(), performance.blocks.end(),
                               [] (const HostBlock& b) { return b.playing && b.ppq >= 8.0; }));
    const auto verdict = judge (Family::jalv, played, performance);
    EXPECT_TRUE (verdict.faults.empty()) << verdict.describe();
}

TEST (SongSweep, AnLv2HostAtASpeedAboveOneLandsItsLoopsWrapOnTheLoopStart)
{
    // Looping 0 to 1 at 101 quarters a minute, whose end lies on frame 28515, at twice the speed in blocks of a
    // sample: the block that reaches the end runs a frame past it. A host that tells no loop begins the next cycle
    // on the loop start, where its step is due; a frame on, that step would lie less than a sample before it at the
    // song's pace, but more at the tempo the plug-in is told where a ramp is told at its first tempo.
    Song song;
    song.rate = 48000.0;
    song.length = 30000;
    song.speed = 2.0;
    song.tempos = std::vector<Tempo> { { 0.0, 101.0 } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 }, { 0, Move::Kind::loop, 0.0, 1.0 } };
    for (const auto family : { Family::lv2EveryCycle, Family::jalv })
    {
        const auto played = asPlayedBy (family, song, { 1 });
        const auto blocks = perform (family, played, { 1 }).blocks;
        const auto wrap = std::adjacent_find (
            blocks.begin(), blocks.end(), [] (const HostBlock& a, const HostBlock& b) { return b.frame < a.frame; });
        ASSERT_NE (wrap, blocks.end()) << nameOf (family);
        EXPECT_EQ (wrap[1].frame, 0) << nameOf (family);
    }
}

TEST (SongSweep, QtractorsStartsAfterATempoChangeAreFollowedFromItsNextBeatWithinTheLongestCycle)
{
    // Qtractor changes tempo on a bar line. After the change its frame at its tempo no longer places a start within
    // the beat it gives, and the song lies somewhere in that beat until the next one is written. From there every
    // sixteenth sounds once, in cycles of changing sizes within the longest of its place: the song's pace shows from
    // that beat on, not from the start, and each beat is stamped up to the cycle it fell in late. A beat stamped after
    // the change, with several beats to a cycle, went on from the bar line at the new tempo. A sixteenth lost after
    // the next beat, three quarters into the run, is still a fault.
    struct Case
    {
        const char* name;
        std::vector<Tempo> tempos;
        Meter meter;
        double rate;
        juce::int64 length;
        std::vector<Move> moves;
        std::vector<int> blocks;
    };

    using K = Move::Kind;
    const std::vector<int> changing { 13, 500, 1, 4096, 77, 2, 8192 };
    for (const auto& c : { Case { "4/4, inside a beat",
                                  { { 0.0, 185.103 }, { 12.0, 299.402 }, { 24.0, 40.7488 } },
                                  { 0.0, 4, 4 },
                                  48000.0,
                                  209436,
                                  { { 0, K::playFrom, 14.25 } },
                                  changing },
                           Case { "5/2, inside a half",
                                  { { 0.0, 254.017 }, { 10.0, 81.7921 } },
                                  { 0.0, 5, 2 },
                                  96000.0,
                                  324535,
                                  { { 0, K::playFrom, 11.75 } },
                                  changing },
                           Case { "2/16, through the change",
                                  { { 0.0, 242.502 }, { 4.0, 141.898 } },
                                  { 0.0, 2, 16 },
                                  44100.0,
                                  134023,
                                  { { 0, K::playFrom, 0.0 }, { 0, K::stand, 0.0 }, { 23603, K::rollOn, 0.0 } },
                                  { 8192 } },
                           Case { "6/4, starts after stops",
                                  { { 0.0, 35.2468 }, { 12.0, 166.827 } },
                                  { 0.0, 6, 4 },
                                  48000.0,
                                  215256,
                                  { { 0, K::playFrom, 0.0 },
                                    { 23531, K::stop, 0.0 },
                                    { 37937, K::playFrom, 4.0 },
                                    { 67806, K::stop, 0.0 },
                                    { 88537, K::playFrom, 24.75 },
                                    { 117921, K::stop, 0.0 },
                                    { 132425, K::playFrom, 20.5 } },
                                  { 4095 } } })
    {
        Song song;
        song.rate = c.rate;
        song.length = c.length;
        song.tempos = c.tempos;
        song.meters = { c.meter };
        song.moves = c.moves;

        const auto performance = perform (Family::qtractor, song, c.blocks);
        const auto verdict = judge (Family::qtractor, song, performance);
        EXPECT_TRUE (verdict.faults.empty()) << c.name << ": " << verdict.describe();

        auto without = performance;
        without.noteOns.erase (std::find_if (without.noteOns.begin(), without.noteOns.end(),
                                             [&] (const TimedMidi& n) { return n.sample >= c.length * 3 / 4; }));
        EXPECT_EQ (judge (Family::qtractor, song, without).faults.size(), 1u) << c.name;
    }
}

TEST (SongSweep, TheJudgeLeavesFreeQtractorsBeatAStartAfterATempoChangeLiesInUntilTheNextIsWritten)
{
    // 3/2, 44.5 quarters a minute and 301.6 from bar 2: a start on beat 21 lies in the half note from 20, which is
    // all Qtractor gives, and the frame at the tempo cannot place it there. A sixteenth lost after the next half is
    // still a fault.
    Song song;
    song.rate = 48000.0;
    song.length = 80000;
    song.tempos = { { 0.0, 44.4689 }, { 12.0, 301.559 } };
    song.meters = { { 0.0, 3, 2 } };
    song.moves = { { 0, Move::Kind::playFrom, 21.0 } };
    const auto performance = perform (Family::qtractor, song, { 77 });
    auto without = performance;
    without.noteOns.pop_back();
    expectPassesAndFindsOne (Family::qtractor, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeLeavesFreeQtractorsSixteenthsUntilItsBeatsShowTheNoteItsTempoCounts)
{
    // Qtractor gives only its tempo's count: until its beats show the note, the song runs at the count in the note
    // held before, from a start on the song's start (sixteenths, run four times too fast) and through a point that
    // changes only the note (halves to wholes, in buffers longer than a quarter of a beat). A landing a hair short of
    // a beat, after a tempo change, lies on that beat, as Qtractor's map puts each beat on a whole frame. A nudge at
    // the cycle that would write the beat showing the note has Qtractor write the nudge instead, and the wait starts
    // again where it lands. A sixteenth lost after the beats show the note, three quarters into the run, is still a
    // fault.
    struct Case
    {
        const char* name;
        std::vector<Tempo> tempos;
        Meter meter;
        double rate;
        juce::int64 length;
        std::vector<Move> moves;
        int block;
    };

    using K = Move::Kind;
    for (const auto& c : { Case { "4/4 in sixteenths, from the start",
                                  { { 0.0, 118.623, false, 0.25 } },
                                  { 0.0, 4, 4 },
                                  48000.0,
                                  174459,
                                  { { 0, K::playFrom, 0.0 } },
                                  7 },
                           Case { "1/4, halves to wholes",
                                  { { 0.0, 163.667, false, 2.0 }, { 3.0, 327.333, false, 4.0 } },
                                  { 0.0, 1, 4 },
                                  48000.0,
                                  200000,
                                  { { 0, K::playFrom, 0.0 } },
                                  8192 },
                           Case { "11/8 in eighths, a locate onto a beat after a tempo change",
                                  { { 0.0, 102.358, false, 0.5 }, { 16.0, 103.044, false, 0.5 } },
                                  { 0.0, 11, 8 },
                                  44100.0,
                                  198295,
                                  { { 0, K::playFrom, 5.99003 },
                                    { 26726, K::locate, 24.0 },
                                    { 101128, K::stop, 0.0 },
                                    { 113501, K::playFrom, 18.75 } },
                                  1024 },
                           Case { "5/8 in wholes, a nudge back at the cycle that would write the beat showing the note",
                                  { { 0.0, 116.416074, false, 4.0 } },
                                  { 0.0, 5, 8 },
                                  48000.0,
                                  120000,
                                  { { 0, K::playFrom, 23.0 }, { 40669, K::nudge, -0.501469227 } },
                                  4095 } })
    {
        Song song;
        song.rate = c.rate;
        song.length = c.length;
        song.tempos = c.tempos;
        song.meters = { c.meter };
        song.moves = c.moves;

        const auto performance = perform (Family::qtractor, song, { c.block });
        auto without = performance;
        without.noteOns.erase (std::find_if (without.noteOns.begin(), without.noteOns.end(),
                                             [&] (const TimedMidi& n) { return n.sample >= c.length * 3 / 4; }));
        SCOPED_TRACE (c.name);
        expectPassesAndFindsOne (Family::qtractor, song, performance, without, Fault::Kind::lost);
    }
}

TEST (SongSweep, TheJudgeLeavesFreeQtractorsSixteenthsInANoteNotShownFromAStartPastTheFirstBarToABeatPastAMeterChange)
{
    // 5/16, 3/1 from quarter 2.5, 116.9 halves a minute at 96 kHz in buffers of 8192: a start on quarter 1.57, in the
    // second bar, whose place in its bar is a guess, so the pace is measured again from the bar line of 3/1, and the
    // first beat of a whole note past it shows the note. A sixteenth lost after it is still a fault.
    Song song;
    song.rate = 96000.0;
    song.length = 200000;
    song.tempos = { { 0.0, 233.707, false, 2.0 } };
    song.meters = { { 0.0, 5, 16 }, { 2.5, 3, 1 } };
    song.moves = { { 0, Move::Kind::playFrom, 1.57355 } };
    const auto performance = perform (Family::qtractor, song, { 8192 });
    auto without = performance;
    without.noteOns.erase (std::find_if (without.noteOns.begin(), without.noteOns.end(),
                                         [&] (const TimedMidi& n) { return n.sample >= song.length * 7 / 8; }));
    expectPassesAndFindsOne (Family::qtractor, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, QtractorsSongThroughMeterChangesIsFollowedInCyclesOfSeveralBeatsAndFromAStartPastThem)
{
    // Songs of one tempo that change meter, each with what it guards: a beat of a new meter stamped late in a cycle
    // of 4095 or more samples lies behind where the song ran to; the beat Qtractor writes next after one counted below
    // none begins the next bar; a start before a meter change waits for Qtractor's next beat where the bars since
    // place it, not where Qtractor's count does; a start past a meter change is placed at the next bar's first beat,
    // which the bars since that start place anywhere within a bar of where the song ran to, a move whatever pace it
    // shows; where that beat is counted below none, the frames count the beats to the next, in cycles shorter than a
    // beat, and the pace is measured from there, also where that beat was stamped late in a cycle of nearly a beat and
    // the next early in a short one (4/4 to 5/4 in buffers that change size); a stop on a beat beyond the bar stops the
    // song.
    expectPasses ({ Case { "base+meter-changes", Family::qtractor, 9, { 4095 } },
                    Case { "base+meter-changes", Family::qtractor, 82, { 8191 } },
                    Case { "base+meter-changes", Family::qtractor, 74, { 2048 } },
                    Case { "base+meter-changes+later-starts", Family::qtractor, 23, { 64 } },
                    Case { "base+meter-changes+later-starts", Family::qtractor, 10, { 77 } },
                    Case { "base+meter-changes+later-starts", Family::qtractor, 62, { 500 } },
                    Case { "base+meter-changes+later-starts", Family::qtractor, 73, { 64 } },
                    Case { "base+meter-changes+later-starts", Family::qtractor, 52, { 64 } },
                    Case { "base+meter-changes+stops", Family::qtractor, 99, { 4095 } },
                    Case { "base+meter-changes+later-starts+locates+stops", Family::qtractor, 1117, { 512 } },
                    Case { "base+meter-changes+later-starts+locates+stops", Family::qtractor, 1022, { 8191 } },
                    Case { "base+meter-changes+loops", Family::qtractor, 222, { 13, 500, 1, 4096, 77, 2, 8192 } } });
}

TEST (SongSweep, TheJudgeLeavesFreeTheBarOfAQtractorStartPastAMeterChangeUntilItWritesABarsFirstBeatAfterTheOneBefore)
{
    // 6/4 and 4/4 from quarter 12 at 44.5 quarters a minute: a start on quarter 27, the fourth beat of bar 5, which
    // Qtractor counts as its eighth. Bar 6's first beat, written right after it, tells where the song lies; a sixteenth
    // lost after it is still a fault.
    Song song;
    song.rate = 48000.0;
    song.length = 229644;
    song.tempos = { { 0.0, 44.4689 } };
    song.meters = { { 0.0, 6, 4 }, { 12.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 27.0 } };
    const auto performance = perform (Family::qtractor, song, { 77 });
    auto without = performance;
    without.noteOns.pop_back();
    expectPassesAndFindsOne (Family::qtractor, song, performance, without, Fault::Kind::lost);
}

TEST (SongSweep, TheJudgeLeavesFreeWhatAQtractorSongBehindItsStampedBeatsHasNotReachedWhereItsLoopWraps)
{
    // 4/16, 4/4 from quarter 1 and 12/16 from 13 at 238.4 quarters a minute, looped from quarter 8 to 14 and started on
    // 8.93, past the first meter change: the start is placed on its beat, and the song runs behind Qtractor's beats by
    // up to a buffer of 8192. Qtractor tells no loop, and its wrap reaches the plug-in as a move back before the song
    // got to the last sixteenth short of the loop end. A sixteenth lost in the next pass is still a fault.
    Song song;
    song.rate = 48000.0;
    song.length = 219540;
    song.tempos = { { 0.0, 238.364205 } };
    song.meters = { { 0.0, 4, 16 }, { 1.0, 4, 4 }, { 13.0, 12, 16 } };
    song.moves = { { 0, Move::Kind::playFrom, 8.92967067 }, { 0, Move::Kind::loop, 8.0, 14.0 } };
    const auto performance = perform (Family::qtractor, song, { 8192 });
    const auto inTheNextPass = std::find_if (performance.noteOns.begin(), performance.noteOns.end(),
                                             [] (const TimedMidi& n) { return n.sample >= 80000; });
    expectPassesAndFindsTheLost (Family::qtractor, song, performance,
                                 (std::size_t) (inTheNextPass - performance.noteOns.begin()));
}

TEST (SongSweep, QtractorsSongThroughMeterChangesInAnotherNoteIsFollowedOnceItsBeatsShowTheNote)
{
    // Songs that change meter and count another note than the quarter, each with what it guards: the pace from the
    // song's start goes on across a meter change at the first beat (1/16 to 3/1 in thirty-seconds); from a beat whose
    // place a start guessed, which the next bar's first beat shows to have been right (5/8 to 2/2 in wholes, 6/8 to
    // 2/2 in wholes); from bar line to bar line where Qtractor counts each bar's first beat below none, the beats it
    // counts later in the bar not read (3/1 to 13/16 in thirty-seconds, 6/8 to 1/16 to 3/8 in thirty-seconds); and
    // the bars since the last beat place the song wherever a guessed note took it (10/8 to 1/2 to 2/1 in wholes, 4/1
    // to 15/16 in halves). The judge waits for the note in the beats of the bar the wait comes to (a start in 2/4
    // before a bar of one half-note beat, in wholes then eighths), and past a beat Qtractor counts below none, which it
    // does not write, up to that bar's end (a locate onto 2/16 before bars of 8/8, in sixteenths). A start on a tempo
    // point's bar line past a meter change, which lands a hair short of it on the frame Qtractor puts both on, lies in
    // that bar, whose beats, read beyond it, place nothing until the next bar line (4/1 to 2/8 in wholes). A song
    // that ran behind at a held note catches up in the buffer Qtractor writes the beat showing the note in, within two
    // buffers of that beat at its own pace (6/4 to 11/8 in wholes, at 77 samples).
    expectPasses ({ Case { "all", Family::qtractor, 48, { 7 } }, Case { "all", Family::qtractor, 1130, { 77 } },
                    Case { "all", Family::qtractor, 110, { 1000 } }, Case { "all", Family::qtractor, 7, { 2048 } },
                    Case { "all", Family::qtractor, 20, { 512 } },
                    Case { "all", Family::qtractor, 19, { 13, 500, 1, 4096, 77, 2, 8192 } },
                    Case { "all", Family::qtractor, 1017, { 77 } }, Case { "all", Family::qtractor, 1138, { 500 } },
                    Case { "all", Family::qtractor, 63, { 13, 500, 1, 4096, 77, 2, 8192 } },
                    Case { "all", Family::qtractor, 866, { 480 } }, Case { "all", Family::qtractor, 479, { 77 } } });
}

TEST (SongSweep, QtractorsNoteChangedAloneAndItsUnreadBeatsAreFollowedOnceItsBeatsShowTheNote)
{
    // Qtractor may change the note alone, so that a count whose note its beats showed may count another after a
    // landing or another count: 1195.6 a minute in sixteenths, then in thirty-seconds from quarter 16 (6/4 to 1/2),
    // started in the first and played from and located into the second; 73.74 a minute in halves, started there and
    // located back to 73.74 in eighths, then to 106.26 in eighths and run on into the 73.74 (13/16 to 11/16). And a
    // song waiting for the next bar's first beat, which Qtractor counts below none, waits past a beat of the bar before
    // it that cannot be placed (1/1 to 5/16 in eighths, started past the change, in buffers longer than a beat).
    expectPasses ({ Case { "ci", Family::qtractor, 3457, { 2047 } }, Case { "ci", Family::qtractor, 3455, { 1024 } },
                    Case { "ci", Family::qtractor, 3434, { 2047 } } });
}

TEST (SongSweep, QtractorsStartWhoseFrameLiesOnItsBeatOnlyByTheBarsOfTheLastMeterMeasuresNoPaceFromThere)
{
    // 7/16, 1/1 from quarter 1.75, at 258.6 quarters a minute: a start on quarter 4, 2.25 into a bar of one beat, whose
    // frame lies on the bar's start as the bars of 1/1 alone count it. The next bar's first beat shows the beat before
    // to have been its bar's last, as every beat of 1/1 is, but the start's place was the frame's, not the beat's:
    // the pace is measured from the next beat, and the note held stays.
    Song song;
    song.rate = 48000.0;
    song.length = 26924;
    song.tempos = { { 0.0, 258.558 } };
    song.meters = { { 0.0, 7, 16 }, { 1.75, 1, 1 }, { 9.75, 5, 2 } };
    song.moves = { { 0, Move::Kind::playFrom, 4.0 } };
    const auto performance = perform (Family::qtractor, song, { 2048 });
    const auto verdict = judge (Family::qtractor, song, performance);
    EXPECT_TRUE (verdict.faults.empty()) << verdict.describe();
}

TEST (SongSweep, TheJudgeLeavesFreeQtractorsSixteenthsInANoteNotShownUntilBarLinesItCountsBelowNoneShowIt)
{
    // Where Qtractor counts a bar's first beat below none, the note its tempo counts shows only from bar line to bar
    // line: through a tempo point on such a bar line, played from the start (9/8 after 10/16 and 1/8, in sixteenths),
    // and after a start past a meter change, from the bar line that places its bar (2/2 after 6/4 and 3/16, in
    // halves). A sixteenth lost after it is still a fault.
    for (const auto& c :
         { Case { "all", Family::qtractor, 1078, { 7 } }, Case { "all", Family::qtractor, 257, { 256 } } })
    {
        SCOPED_TRACE (c.seed);
        const auto drawn = songOf (c.seed, *dimensionsOf (c.set, c.family));
        const auto song = asPlayedBy (c.family, drawn, c.blockSizes);
        const auto played = perform (c.family, song, buffersAsPlayedBy (c.family, drawn, c.blockSizes));
        auto without = played;
        without.noteOns.erase (without.noteOns.end() - 3);
        expectPassesAndFindsOne (c.family, song, played, without, Fault::Kind::lost);
    }
}

TEST (SongSweep, TheJudgeEndsAMeasureOfQtractorsNoteOnlyOnABeatItWrites)
{
    // 5/16, 3/1 from quarter 2.5, at 116.85 halves a minute, started on quarter 1.57 in buffers of 8192: the beats from
    // the start cannot show the note before the change, and Qtractor writes no beat inside the 3/1 bar's first whole
    // note, so that the note shows at its second beat, on quarter 6.5. A sixteenth lost after that is still a fault.
    Song song;
    song.rate = 96000.0;
    song.length = 480000;
    song.tempos = { { 0.0, 233.707, false, quartersOfNote (2) } };
    song.meters = { { 0.0, 5, 16 }, { 2.5, 3, 1 } };
    song.moves = { { 0, Move::Kind::playFrom, 1.57355 } };
    const auto performance = perform (Family::qtractor, song, { 8192 });
    expectPassesAndFindsTheLost (Family::qtractor, song, performance, performance.noteOns.size() - 3);
}

TEST (SongSweep, TheJudgeLetsAVst3HostsBlocksPlayAtItsTempoAloneOrTimesTheSpeedItsFramesShow)
{
    // A VST3 host tells no speed: its first block plays at its tempo alone, and the later ones at its tempo times the
    // speed its frames show. At 0.75 times, a transport that says it plays but stands at its start: the first block
    // runs ahead at the tempo alone, and the song waits there for the host, not striking again what it reached. At
    // 1.25 times, a step from 322.7 to 284.7 quarters a minute inside a block of 4096: the block strikes the sixteenth
    // after it early by as far as the two tempos part over it at the speed. A step lost is still a fault.
    struct Case
    {
        const char* name;
        double speed;
        std::vector<Tempo> tempos;
        std::vector<Move> moves;
    };
    for (const auto& c :
         { Case {
               "standing at its start at 0.75 times",
               0.75,
               { { 0.0, 324.759 } },
               { { 0, Move::Kind::playFrom, 0.0 }, { 0, Move::Kind::stand, 0.0 }, { 5321, Move::Kind::rollOn, 0.0 } } },
           Case { "through a tempo step at 1.25 times",
                  1.25,
                  { { 0.0, 322.731 }, { 18.0, 284.689 } },
                  { { 0, Move::Kind::playFrom, 10.5 } } } })
    {
        SCOPED_TRACE (c.name);
        Song song;
        song.rate = 44100.0;
        song.length = 60000;
        song.speed = c.speed;
        song.tempos = c.tempos;
        song.meters = { { 0.0, 4, 4 } };
        song.moves = c.moves;
        const auto performance = perform (Family::vst3, song, { 4096 });
        expectPassesAndFindsTheLost (Family::vst3, song, performance, performance.noteOns.size() / 2);
    }
}

TEST (SongSweep, TheJudgeLetsAVst3HostsFirstBuffersAtASpeedBelowOneSoundAgainWhatTheyPlayedAhead)
{
    // At half speed, 213 quarters a minute in blocks of 4096, a VST3 host's first frames move as nudges back would: the
    // first buffers play at the tempo alone, and the sixteenth they reach ahead of the host sounds again where the
    // host's song gets to it. From the buffer in which three moves in a row show the speed, a step lost is still a
    // fault.
    Song song;
    song.rate = 44100.0;
    song.length = 60000;
    song.speed = 0.5;
    song.tempos = { { 0.0, 212.987 } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 } };
    const auto performance = perform (Family::vst3, song, { 4096 });
    expectPassesAndFindsTheLost (Family::vst3, song, performance, performance.noteOns.size() / 2);
}

TEST (SongSweep, AVst3HostsLoopInsideARampItReportsAtItsFirstTempoStrikesEveryPassAlike)
{
    // Ramps reported at their first tempo all through, each with a loop inside it, played in blocks of one size: the
    // blocks play at the pace the host's song showed, off its tempo.
    struct Looped
    {
        const char* name;
        double rate;
        std::vector<Tempo> tempos;
        Meter meter;
        double loopStart, loopEnd;
        juce::int64 length;
        int block;
    };
    const Looped songs[] {
        // 55.49 down to 53.50 quarters a minute over beats 0-11, a loop 0-3 in blocks of 256: a block runs on to a hair
        // short of the loop end, within a wrap's tolerance, while the host, a few samples behind it, has yet to wrap.
        // The song waits for it there and wraps where it reaches the loop end, not at once as if it had wrapped
        // already.
        { "a loop whose end a block runs on to within a hair of",
          96000.0,
          { { 0.0, 55.488137, true, 2.0 }, { 11.0, 53.504978, false, 2.0 } },
          { 0.0, 1, 2 },
          0.0,
          3.0,
          348741,
          256 },
        // 255.66 down to 37.17 quarters a minute over beats 0-5, a loop 0-3: the block the host wraps in plays at the
        // pace the song showed near the loop end, 169 quarters a minute, up to the loop end and at the host's tempo
        // from there, not so slowly that the loop start's next sixteenth falls in the next block.
        { "a loop over the ramp's start, wrapping inside blocks of 8192",
          96000.0,
          { { 0.0, 255.663836, true }, { 5.0, 37.169749 } },
          { 0.0, 2, 1 },
          0.0,
          3.0,
          266000,
          8192 },
    };

    for (const auto& looped : songs)
    {
        Song song;
        song.rate = looped.rate;
        song.length = looped.length;
        song.tempos = looped.tempos;
        song.meters = { looped.meter };
        song.moves = { { 0, Move::Kind::playFrom, looped.loopStart },
                       { 0, Move::Kind::loop, looped.loopStart, looped.loopEnd } };
        for (const auto family : { Family::vst3, Family::vst3Ticks, Family::vst3Summed })
        {
            const auto verdict = judge (family, song, perform (family, song, { looped.block }));
            EXPECT_TRUE (verdict.faults.empty())
                << looped.name << ", " << nameOf (family) << ": " << verdict.describe();
        }
    }
}

TEST (SongSweep, AVst3HostsLocateIntoARampFarBeyondTheTempoItReportsMovesOnFromTheLanding)
{
    // 23.35 up to 311.47 quarters a minute over beats 0-11 in 14/16, reported at its first tempo all through, and a
    // locate to beat 4.62 in blocks of 2047: the host's song then moves nine times as fast as its tempo says while its
    // frames run on by the block. The block after the landing moves on from it, not a jump that drops beat 4.75's step.
    Song song;
    song.rate = 48000.0;
    song.length = 60000;
    song.tempos = { { 0.0, 23.345319, true, 0.25 }, { 11.0, 311.472806, false, 0.25 } };
    song.meters = { { 0.0, 14, 16 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 }, { 35902, Move::Kind::locate, 4.61774 } };
    for (const auto family : { Family::vst3, Family::vst3Ticks, Family::vst3Summed })
    {
        const auto verdict = judge (family, song, perform (family, song, { 2047 }));
        EXPECT_TRUE (verdict.faults.empty()) << nameOf (family) << ": " << verdict.describe();
    }
}

TEST (SongSweep, TheJudgeAsksNoStepOfABlockWhoseSongRunsPastFourTimesTheTempoBeforeAnyPaceShows)
{
    // 26.23 up to 232.27 quarters a minute over beats 0-13 in 3/1, reported at its first tempo all through, played from
    // beat 8 in a loop 8-14, in blocks of 8191: at the start, and at each wrap back into the ramp, the song runs seven
    // times as fast as the tempo reported, which to the plug-in is a jump. The steps it passes there need not sound; a
    // step lost after the pace shows is still a fault.
    Song song;
    song.rate = 48000.0;
    song.length = 146571;
    song.tempos = { { 0.0, 26.2293, true, 0.25 }, { 13.0, 232.266, false, 0.25 } };
    song.meters = { { 0.0, 3, 1 } };
    song.moves = { { 0, Move::Kind::playFrom, 8.0 }, { 0, Move::Kind::loop, 8.0, 14.0 } };
    for (const auto family : { Family::vst3, Family::vst3Ticks, Family::vst3Summed })
    {
        SCOPED_TRACE (nameOf (family));
        const auto performance = perform (family, song, { 8191 });
        expectPassesAndFindsTheLost (family, song, performance, performance.noteOns.size() / 4);
    }
}

TEST (SongSweep, AVst3HostsRampAtASpeedKeepsThePaceItsSongShowedWhereItsFramesShowTheSpeedAnew)
{
    // At 1.25 times, a ramp from 177.4 up to 399.7 quarters a minute over beats 7-13, reported at its first tempo all
    // through, in blocks of changing sizes: the speed its frames show is measured again now and then by a share of a
    // frame, which changes no tempo the host reports, and the long blocks through the ramp go on at the pace its song
    // showed rather than fall behind at its tempo and lose the sixteenths they pass.
    Song song;
    song.rate = 48000.0;
    song.length = 130000;
    song.speed = 1.25;
    song.tempos = { { 0.0, 321.454 }, { 7.0, 177.387, true }, { 13.0, 399.681 } };
    song.meters = { { 0.0, 5, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 15.6325 }, { 61495, Move::Kind::locate, 5.0 } };
    for (const auto family : { Family::vst3, Family::vst3Ticks, Family::vst3Summed })
    {
        const auto verdict = judge (family, song, perform (family, song, { 13, 500, 1, 4096, 77, 2, 8192 }));
        EXPECT_TRUE (verdict.faults.empty()) << nameOf (family) << ": " << verdict.describe();
    }
}

TEST (SongSweep, AVst3HostsSpeedShowsFromAStartInsideARampFarBeyondTheTempoItReports)
{
    // Ramps reported at their first tempo all through, each started inside where its song moves six to eight times as
    // fast as that tempo says: the frames' first moves show the speed all the same, and every later block plays at the
    // pace of the song, not as a jump that passes the sixteenths between.
    struct Case
    {
        const char* name;
        double rate, speed;
        std::vector<Tempo> tempos;
        Meter meter;
        double from;
        juce::int64 length;
        int block;
    };
    for (const auto& c : { Case { "at twice the speed, 28.7 up to 318.3 quarters a minute over beats 0-12",
                                  96000.0,
                                  2.0,
                                  { { 0.0, 28.7301, true }, { 12.0, 318.311 } },
                                  { 0.0, 3, 4 },
                                  5.0,
                                  120000,
                                  500 },
                           Case { "at half the speed, 26.5 up to 241.2 quarters a minute over beats 0-6",
                                  96000.0,
                                  0.5,
                                  { { 0.0, 26.4657, true }, { 6.0, 241.2 } },
                                  { 0.0, 13, 16 },
                                  4.0,
                                  240000,
                                  1024 },
                           Case { "at 0.75 times, 35.2 up to 369.2 quarters a minute over beats 0-11",
                                  44100.0,
                                  0.75,
                                  { { 0.0, 35.2042, true }, { 11.0, 369.17 } },
                                  { 0.0, 8, 8 },
                                  9.0,
                                  120000,
                                  2047 } })
    {
        Song song;
        song.rate = c.rate;
        song.length = c.length;
        song.speed = c.speed;
        song.tempos = c.tempos;
        song.meters = { c.meter };
        song.moves = { { 0, Move::Kind::playFrom, c.from } };
        for (const auto family : { Family::vst3, Family::vst3Ticks, Family::vst3Summed })
        {
            const auto verdict = judge (family, song, perform (family, song, { c.block }));
            EXPECT_TRUE (verdict.faults.empty()) << c.name << ", " << nameOf (family) << ": " << verdict.describe();
        }
    }
}

TEST (SongSweep, TheJudgeLetsAFirstStartInsideAStepAtAVst3SpeedPlayItsStepsOffTheGridUntilTheTempoAloneReachesTheBeat)
{
    // At twice the speed, 193.4 quarters a minute, a start on beat 15.6 in blocks of 4096: the first block plays at the
    // tempo alone, a step apart from the start, and strikes its second step after the song has reached beat 16 but
    // before the plug-in's own clock has. From beat 16 on, a step lost is still a fault.
    Song song;
    song.rate = 48000.0;
    song.length = 60000;
    song.speed = 2.0;
    song.tempos = { { 0.0, 193.36 } };
    song.meters = { { 0.0, 4, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 15.6 } };
    for (const auto family : { Family::vst3, Family::vst3Ticks, Family::vst3Summed })
    {
        SCOPED_TRACE (nameOf (family));
        const auto performance = perform (family, song, { 4096 });
        expectPassesAndFindsTheLost (family, song, performance, performance.noteOns.size() / 2);
    }
}

TEST (SongSweep, AnLv2HostAtASpeedThatStampsATempoPointInItsCyclesLastFrameHoldsItThereRatherThanJump)
{
    // At 1.5 times, 390 quarters a minute counted in whole notes, then the same count in eighths from beat 9, in blocks
    // of 77 at 96 kHz: the point lies in the last of the host's frames in its cycle, which in the plug-in's samples
    // rounds to the block's end. The block plays up to the point, not a jump that reads the song anew from the bars of
    // the current meter and puts every later step on another's key.
    Song song;
    song.rate = 96000.0;
    song.length = 120000;
    song.speed = 1.5;
    song.tempos = { { 0.0, 389.949, false, 4.0 }, { 9.0, 48.7436, false, 0.5 } };
    song.meters = { { 0.0, 2, 16 }, { 0.5, 3, 1 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 } };
    const auto verdict = judge (Family::lv2EveryCycle, song, perform (Family::lv2EveryCycle, song, { 77 }));
    EXPECT_TRUE (verdict.faults.empty()) << verdict.describe();
}

TEST (SongSweep, AnLv2HostsNudgeForwardInTheBlockAfterAMeterChangeIsHeardFromTheBlocksStartNotAsAPointInIt)
{
    // 172 quarters a minute, 5/8 and then 6/4 from beat 2.5, in blocks of 4096: the block after the one that crossed
    // into 6/4 begins with a nudge forward by a tenth of a beat, whose frame lies inside that block. Its meter is not
    // the last position's, but off its bar's start it is no meter change the host stamped there: the song lands at
    // the block's start, not a block's part later.
    Song song;
    song.rate = 48000.0;
    song.length = 80000;
    song.tempos = { { 0.0, 172.019, false, 2.0 } };
    song.meters = { { 0.0, 5, 8 }, { 2.5, 6, 4 } };
    song.moves = { { 0, Move::Kind::playFrom, 0.0 }, { 45056, Move::Kind::nudge, 0.1 } };
    const auto verdict = judge (Family::lv2EveryCycle, song, perform (Family::lv2EveryCycle, song, { 4096 }));
    EXPECT_TRUE (verdict.faults.empty()) << verdict.describe();
}
