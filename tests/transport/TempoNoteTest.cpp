#include "transport/TempoNote.h"

#include "transport/HostResolution.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

TEST (TempoNote, ALandingInsideARampThatShowedNoNotePlaysAtThePaceTheSongLastRanAtThere)
{
    // Ardour at 48 kHz in blocks of 4096, a ramp down it reports at its first tempo, 1500 sixteenths a minute, started
    // inside: its song runs at shares of a note of that tempo no note gives, falling block by block, until a loop
    // wraps back into the ramp. The pass after the wrap starts at the last share, not at the quarter held before.
    constexpr double rate = 48000.0, bpm = 1500.0;
    constexpr juce::int64 block = 4096;
    constexpr double firstShare = 0.235, fallPerBlock = 0.003;
    constexpr int blocks = 8;

    TempoNote tempoNote;
    auto song = 2.75;
    tempoNote.took (0, song, bpm, false, false, rate, std::nullopt);

    auto share = firstShare;
    for (int b = 1; b <= blocks; ++b)
    {
        share = firstShare - fallPerBlock * b;
        song += (double) block * bpm / 60.0 / rate * share;
        tempoNote.took (b * block, song, bpm, true, true, rate, std::nullopt);
    }

    tempoNote.took (2 * block, 2.0, bpm, false, false, rate, std::nullopt);
    EXPECT_NEAR (tempoNote.quartersPerNote (bpm), share, 1.0e-9);
}

TEST (TempoNote, ANoteAStartsFrameShowedHoldsWhereTheTransportStandsAtItsStartBeforeItRolls)
{
    // Ardour at 48 kHz started at 1.75 quarter notes in a tempo of 484.194 sixteenths a minute, whose frame shows
    // sixteenths, then standing there for two blocks: the stretches its stand begins, at the same tempo and before any
    // run measured the note, play on in sixteenths, not at the quarter held before any was shown.
    constexpr double rate = 48000.0, bpm = 484.194, start = 1.75;
    constexpr juce::int64 frame = 41636;

    TempoNote tempoNote;
    tempoNote.took (frame, start, bpm, false, false, rate, 0.25);
    for (int stand = 0; stand < 2; ++stand)
    {
        tempoNote.took (frame, start, bpm, false, false, rate, std::nullopt);
        EXPECT_DOUBLE_EQ (tempoNote.quartersPerNote (bpm), 0.25) << stand;
    }
}

TEST (TempoNote, ARampsEndIntoANewCountPlaysInTheNoteThePaceOfTheMoveIntoItShowsWithinThatMovesError)
{
    // Ardour at 44.1 kHz, started on beat 7 of a ramp it reports at its first tempo, 622.507 sixty-fourths a minute,
    // whose song first moves near sixteenths of that count and then speeds up; the ramp ends at 3320.932
    // sixty-fourths, 207.56 quarter notes a minute, which Ardour writes as frames run on. The new count plays in
    // sixty-fourths, not at the sixteenths the first run seemed to show, four times too fast: in blocks of 8192 the
    // move into the count, in which the ramp ended, shows them, where the ramp's last move before lies 4 % below; in
    // blocks of 1024, a move 2 % below, as the ramp speeds on over it, within what a move that short may be off.
    struct Case
    {
        juce::int64 block;
        int rampBlocks;
        double lastRampBpm, intoTheCountBpm;
    };
    constexpr double rate = 44100.0, count = 622.507, endCount = 3320.932, firstBpm = 157.5;
    for (const auto& c : { Case { 8192, 5, 198.68, 206.59 }, Case { 1024, 44, 203.5, 203.5 } })
    {
        TempoNote tempoNote;
        auto song = 7.0;
        tempoNote.took (0, song, count, false, false, rate, std::nullopt);
        for (int b = 1; b <= c.rampBlocks; ++b)
        {
            song +=
                (double) c.block * (firstBpm + (c.lastRampBpm - firstBpm) * (b - 1) / (c.rampBlocks - 1)) / 60.0 / rate;
            tempoNote.took (b * c.block, song, count, true, true, rate, std::nullopt);
        }

        song += (double) c.block * c.intoTheCountBpm / 60.0 / rate;
        tempoNote.took ((c.rampBlocks + 1) * c.block, song, endCount, true, true, rate, std::nullopt);
        EXPECT_DOUBLE_EQ (tempoNote.quartersPerNote (endCount), 0.0625) << c.block;
    }
}

TEST (TempoNote, ACountAfterAPointWrittenInQuarterNotesPlaysInTheNoteThePaceFromThePointShows)
{
    // Ardour at 44.1 kHz in blocks of 8192, started inside a ramp it reports at its first tempo, 370.028 sixteenths a
    // minute, that ends on beat 7 inside a block; Ardour writes that point in quarter notes, 302.159 a minute, and the
    // next block the same tempo counted in sixteenths. The new count plays in sixteenths, as the move from the point
    // shows, not at the quarter held before any note was shown, four times too fast.
    constexpr double rate = 44100.0, rampCount = 370.028, pointBpm = 302.159, count = 1208.636;
    constexpr juce::int64 block = 8192, intoBlock = 7002;
    constexpr std::array<double, 4> rampSongs { 3.967708, 4.653646, 5.405729, 6.157812 };

    TempoNote tempoNote;
    tempoNote.took (2 * block, rampSongs[0], rampCount, false, false, rate, std::nullopt);
    for (size_t b = 1; b < rampSongs.size(); ++b)
        tempoNote.took ((juce::int64) (b + 2) * block, rampSongs[b], rampCount, true, true, rate, std::nullopt);

    const auto pointFrame = 5 * block + intoBlock;
    tempoNote.took (pointFrame, 7.0, pointBpm, true, true, rate, std::nullopt);
    const auto afterPoint = (double) (6 * block - pointFrame) * pointBpm / 60.0 / rate;
    tempoNote.took (6 * block, 7.0 + afterPoint, count, true, true, rate, std::nullopt);
    EXPECT_DOUBLE_EQ (tempoNote.quartersPerNote (count), 0.25);
}

TEST (TempoNote, ARampPlayedFromItsStartShowsItsNoteHoweverFarItsFirstMeasuredRunDrifts)
{
    // Ardour at 44.1 kHz in blocks of 2048, a ramp it reports at its first tempo, 771.764 eighths a minute, falling
    // linearly in quarter notes to 287.251 eighths at beat 2, played from its start: its first measured run lies 5 %
    // below eighths, farther than that run may be off, as the ramp falls over it. Its start counts eighths all the
    // same: a wrap back onto the ramp's start and a locate past its end into a stretch of another count play them.
    constexpr double rate = 44100.0, count = 771.764, endCount = 287.251, eighth = 0.5, rampEnd = 2.0;
    constexpr juce::int64 block = 2048;
    constexpr int blocks = 9, stepsABlock = 64;

    TempoNote tempoNote;
    auto song = 0.0;
    tempoNote.took (0, song, count, false, false, rate, std::nullopt);
    for (int b = 1; b <= blocks; ++b)
    {
        for (int step = 0; step < stepsABlock; ++step)
            song += (double) block / stepsABlock * eighth * (count + (endCount - count) * song / rampEnd) / 60.0 / rate;
        tempoNote.took (b * block, std::round (song * 1920.0) / 1920.0, count, true, true, rate, std::nullopt);
    }

    struct Landing
    {
        const char* what;
        double song, bpm;
    };
    for (const auto& landing : { Landing { "a wrap back onto the ramp's start", 0.0, count },
                                 Landing { "a locate past the ramp's end", 6.0, 400.0 } })
    {
        auto landed = tempoNote;
        landed.took (3 * block, landing.song, landing.bpm, false, false, rate, std::nullopt);
        EXPECT_DOUBLE_EQ (landed.quartersPerNote (landing.bpm), eighth) << landing.what;
    }
}

TEST (TempoNote, AStartInsideARampWhoseFirstRunLayNearANoteArdourOffersNoTempoLeavesTheNoteHeldBeforeForTheNextTempo)
{
    // Ardour at 96 kHz in blocks of 4096, started inside a ramp down it reports at its first tempo, 448.6 eighths a
    // minute: the first run moves at four elevenths of a quarter note a note of that tempo, a note Ardour offers none,
    // and the runs after it fall off that pace. A locate into a tempo of 378.08 plays at the quarter held before, not
    // at four elevenths of it.
    constexpr double rate = 96000.0, bpm = 448.6, nextBpm = 378.08;
    constexpr juce::int64 block = 4096;
    constexpr std::array<double, 4> runs { 0.11615, 0.10990, 0.10365, 0.09792 };

    TempoNote tempoNote;
    auto song = 0.67448;
    juce::int64 frame = 19899;
    tempoNote.took (frame, song, bpm, false, false, rate, std::nullopt);
    for (const auto run : runs)
    {
        song += run;
        frame += block;
        tempoNote.took (frame, song, bpm, true, true, rate, std::nullopt);
    }

    tempoNote.took (678307, 8.12083, nextBpm, false, false, rate, std::nullopt);
    EXPECT_DOUBLE_EQ (tempoNote.quartersPerNote (nextBpm), 1.0);
}

TEST (TempoNote, ARampPlayedFromItsStartWhoseFirstRunLayNearANoteArdourOffersNoneShowsTheNoteItsStartCounts)
{
    // Ardour at 48 kHz in blocks of 12287, a ramp it reports at its first tempo, 274.776 sixteenths a minute, rising
    // linearly in quarter notes to 156.173 quarters at beat 3, played from its start: its first run moves at four
    // fifteenths of a quarter note a count, a note Ardour offers none, as the ramp speeds up over it, and the runs
    // after it leave that pace. Its start counts sixteenths all the same: after a stop, a start into a stretch of
    // 624.694 sixteenths plays them, not the quarter held before any note was shown.
    constexpr double rate = 48000.0, count = 274.776, firstQuarters = 68.694, endQuarters = 156.173, rampEnd = 3.0;
    constexpr double nextCount = 624.694, sixteenth = 0.25;
    constexpr juce::int64 block = 12287;
    constexpr int blocks = 3;

    // A ramp linear in quarter notes speeds up as e to the time: the song it reached, on Ardour's ticks.
    const auto perSample = firstQuarters / 60.0 / rate, rise = (endQuarters / firstQuarters - 1.0) / rampEnd;
    const auto songAt = [&] (juce::int64 frame)
    {
        const auto song = std::expm1 (perSample * rise * (double) frame) / rise;
        return std::round (song * HostResolution::ticksPerBeat) / HostResolution::ticksPerBeat;
    };

    TempoNote tempoNote;
    tempoNote.took (0, 0.0, count, false, false, rate, std::nullopt);
    for (int b = 1; b <= blocks; ++b)
        tempoNote.took (b * block, songAt (b * block), count, true, true, rate, std::nullopt);

    tempoNote.stopped();
    tempoNote.took (224035, 10.75, nextCount, false, false, rate, std::nullopt);
    EXPECT_DOUBLE_EQ (tempoNote.quartersPerNote (nextCount), sixteenth);
}
