#include "transport/HostBarReading.h"
#include "transport/HostResolution.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A position as the patched wrapper makes it of an LV2 host's bar and beat within the bar, in 6/8.
juce::AudioPlayHead::PositionInfo sixEight (juce::int64 bar, double barBeat, double bpm, juce::int64 frame)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (true);
    info.setBpm (bpm);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 6, 8 });
    info.setTimeInSamples (frame);
    info.setBarCount (bar);
    info.setPpqPositionOfLastBarStart ((double) bar * 3.0);
    info.setPpqPosition ((double) bar * 3.0 + barBeat * 0.5);
    return info;
}

// A position as the patched wrapper makes it of Ardour's in the first bar of a meter of whole-note beats: the beat
// index rounded, and the quarter notes into it within a quarter, sent as a float.
juce::AudioPlayHead::PositionInfo ardourInWholeNotes (int numerator, double bpm, double song, juce::int64 frame)
{
    constexpr double quartersPerBeat = 4.0;
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (true);
    info.setBpm ((double) (float) bpm);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, 1 });
    info.setTimeInSamples (frame);
    info.setBarCount (0);
    info.setPpqPositionOfLastBarStart (0.0);
    info.setPpqPosition (quartersPerBeat
                         * (std::round (song / quartersPerBeat) + (double) (float) (song - std::floor (song))));
    return info;
}

// A position as the patched wrapper makes it of Ardour's in a song of one meter of beats longer than a quarter: the
// quarter notes from the song's start in whole ticks, the beat index rounded to the nearest beat, the quarter notes
// past a whole quarter, and the tempo sent as a float.
juce::AudioPlayHead::PositionInfo ardourInLongBeats (int numerator, int denominator, double bpm, double song,
                                                     juce::int64 frame)
{
    const auto perBeat = 4.0 / denominator;
    const auto onTick = std::round (song / HostResolution::tick) * HostResolution::tick;
    const auto beats = (juce::int64) std::floor (onTick / perBeat + 0.5);
    const auto bar = beats / numerator;
    const auto barStart = (double) bar * numerator * perBeat;
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (true);
    info.setBpm ((double) (float) bpm);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, denominator });
    info.setTimeInSamples (frame);
    info.setBarCount (bar);
    info.setPpqPositionOfLastBarStart (barStart);
    info.setPpqPosition (barStart
                         + perBeat * ((double) (beats % numerator) + (double) (float) (onTick - std::floor (onTick))));
    return info;
}
} // namespace

TEST (HostBarReading, ReadsAHostThatIsArdourByItsPathArdoursWayUntilItsCountShowsTheVocabulary)
{
    // Read as Ardour counts, 1.25 in 6/8 is a quarter note into the second eighth: 0.75 quarters into the bar. 1.75
    // is no count of Ardour's, whose quarter notes into an eighth end at a half: from it on, the host counts eighths,
    // 1.25 being 0.625 quarters into the bar, and its 240 a minute are eighths.
    HostBarReading reading;
    reading.countLikeArdour();

    struct Step
    {
        double barBeat, intoBar, quarterBpm;
    };
    for (const auto& [barBeat, intoBar, quarterBpm] :
         { Step { 1.25, 0.75, 240.0 }, Step { 1.75, 0.875, 120.0 }, Step { 1.25, 0.625, 120.0 } })
    {
        const auto report = reading.reportOf (sixEight (2, barBeat, 240.0, 48000), false);
        ASSERT_TRUE (report.has_value()) << barBeat;
        EXPECT_NEAR (reading.placeOf (*report, std::nullopt, 48000.0).intoBar, intoBar, 1.0e-9) << barBeat;
        EXPECT_DOUBLE_EQ (reading.quarterBpm (*report), quarterBpm) << barBeat;
    }

    // A host not known by its path counts in the vocabulary from the first position on.
    HostBarReading vocabulary;
    const auto report = vocabulary.reportOf (sixEight (2, 1.25, 240.0, 48000), false);
    ASSERT_TRUE (report.has_value());
    EXPECT_NEAR (vocabulary.placeOf (*report, std::nullopt, 48000.0).intoBar, 0.625, 1.0e-9);
    EXPECT_DOUBLE_EQ (vocabulary.quarterBpm (*report), 120.0);
}

TEST (HostBarReading, ReadsAHostWhoseCountGoesBackWithinTheBarAsItsFramesMoveOnArdoursWay)
{
    // Ardour in 2/2 at 120 quarter notes a minute, not known by its path, writing at every cycle of 1024 samples: its
    // count starts the second beat's quarters again from 1.0 at the bar's third quarter, which no count in the LV2
    // time vocabulary does while its frames move on. From there on each place is Ardour's.
    constexpr double rate = 48000.0, quartersPerCycle = 1024.0 * 120.0 / 60.0 / rate;
    HostBarReading reading;

    for (int cycle = 0; cycle * quartersPerCycle < 6.0; ++cycle)
    {
        const auto song = std::round (cycle * quartersPerCycle * 1920.0) / 1920.0;
        const auto beats = (juce::int64) std::floor (song / 2.0 + 0.5);
        const auto bar = beats / 2;
        const auto barBeat = (double) (beats % 2) + (song - std::floor (song));

        juce::AudioPlayHead::PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 2, 2 });
        info.setTimeInSamples (cycle * 1024);
        info.setBarCount (bar);
        info.setPpqPositionOfLastBarStart ((double) bar * 4.0);
        info.setPpqPosition ((double) bar * 4.0 + barBeat * 2.0);

        const auto report = reading.reportOf (info, false);
        ASSERT_TRUE (report.has_value()) << "cycle " << cycle;
        const auto ranOn = cycle > 0;
        const auto place = reading.placeOf (*report, ranOn ? std::optional<double> (song) : std::nullopt, rate);
        reading.took (*report, place, ranOn, ranOn, rate);

        if (song >= 2.0)
        {
            ASSERT_NEAR (place.song, song, 1.0e-9) << "cycle " << cycle;
        }
    }
}

TEST (HostBarReading, AReportAfterMeterChangesAndATempoChangeInsideTheLastBlockLiesWhereItsBarsOrItsBeatPutIt)
{
    // jalv writes a tempo change at the first cycle after it, and the song ran at the old tempo through the block the
    // change fell in. The bars since the last report place the song where they tell it, however far that block ran
    // it ahead; where two meter changes came between, the beat within the bar still tells where in its sixteenth the
    // song lies, and a reading of the bars a sixteenth off is none.
    struct Bars
    {
        int numerator, denominator;
        juce::int64 bar, frame;
        // The quarter notes of the song where the bar starts and where the song lies, and the tempo in the meter's
        // notes.
        double barStart, song, bpm;
    };
    struct Case
    {
        const char* what;
        double rate;
        Bars before, now;
        juce::int64 blockStart;
    };
    const auto stepAt = [] (double rate, juce::int64 frame, double bpm, double ppq, double newBpm)
    { return ppq + ((double) frame - ppq * 60.0 * rate / bpm) * newBpm / 60.0 / rate; };
    const auto afterEighteen = [] (juce::int64 frame)
    { return 18.0 + ((double) frame - 116985.0 - 11.0 * 60.0 * 48000.0 / 291.278) * 284.129 / 60.0 / 48000.0; };
    const Case cases[] {
        { "1/2 at 389.445 quarters, 4/1 from beat 4, and 21.6331 quarters from beat 5 inside the last block",
          44100.0,
          { 1, 2, 0, 0, 0.0, 0.0, 389.445 / 2.0 },
          { 4, 1, 2, 36864, 4.0, stepAt (44100.0, 36864, 389.445, 5.0, 21.6331), 21.6331 / 4.0 },
          32768 },
        { "4/4 at 291.278 quarters, 3/16 from beat 12, 7/16 from 13.5, and 284.129 quarters from 18 inside the last "
          "block",
          48000.0,
          { 4, 4, 1, 116985, 4.0, 7.0, 291.278 },
          { 7, 16, 7, 231659, 17.0, afterEighteen (231659), 284.129 * 4.0 },
          223468 },
    };

    // A position as the patched wrapper makes it of the host's bar and beat within the bar.
    const auto position = [] (const Bars& b)
    {
        const auto perBar = b.numerator * 4.0 / b.denominator;
        juce::AudioPlayHead::PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (b.bpm);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { b.numerator, b.denominator });
        info.setTimeInSamples (b.frame);
        info.setBarCount (b.bar);
        info.setPpqPositionOfLastBarStart ((double) b.bar * perBar);
        info.setPpqPosition ((double) b.bar * perBar + b.song - b.barStart);
        return info;
    };

    for (const auto& c : cases)
    {
        HostBarReading reading;
        const auto first = reading.reportOf (position (c.before), false);
        ASSERT_TRUE (first.has_value()) << c.what;
        const auto place = reading.placeOf (*first, std::nullopt, c.rate);
        ASSERT_NEAR (place.song, c.before.song, 1.0e-9) << c.what;
        reading.took (*first, place, false, false, c.rate);

        const auto report = reading.reportOf (position (c.now), false);
        ASSERT_TRUE (report.has_value()) << c.what;
        const auto ranTo =
            c.before.song + (double) (c.now.frame - c.before.frame) * reading.quarterBpm (*first) / 60.0 / c.rate;
        EXPECT_NEAR (reading.placeOf (*report, ranTo, c.rate, c.blockStart).song, c.now.song, 1.0e-6) << c.what;
    }
}

TEST (HostBarReading, PlacesArdoursStartHalfABeatBeforeABarLineWithinTheRoundingOfItsFrameAndItsFloatTempo)
{
    // Ardour rounds a place half a beat into a bar's last whole- or half-note beat to the next bar's start, and gives
    // the sample at or before it and its tempo as a float: the place the frame makes at that tempo lies a sample and
    // the float's share of the frame before the bar's half beat. 4/1 at 22.0777 quarters a minute on beat 14, and
    // 2/2 at 100.7 an hour in on beat 6003, each a little more than a sample before its place.
    struct Start
    {
        int numerator, denominator;
        double bpm;
        juce::int64 frame;
        double place;
    };
    for (const auto& start :
         { Start { 4, 1, 22.077691048873216, 1826277, 14.0 }, Start { 2, 2, 100.7, 171684607, 6003.0 } })
    {
        const auto quartersPerBar = start.numerator * 4.0 / start.denominator;
        const auto bar = (juce::int64) std::ceil (start.place / quartersPerBar);

        juce::AudioPlayHead::PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm ((double) (float) start.bpm);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { start.numerator, start.denominator });
        info.setTimeInSamples (start.frame);
        info.setBarCount (bar);
        info.setPpqPositionOfLastBarStart ((double) bar * quartersPerBar);
        info.setPpqPosition ((double) bar * quartersPerBar);

        HostBarReading reading;
        reading.countLikeArdour();
        const auto report = reading.reportOf (info, false);
        ASSERT_TRUE (report.has_value()) << start.place;
        EXPECT_NEAR (reading.placeOf (*report, std::nullopt, 48000.0).song, start.place, 1.0e-9) << start.place;
    }
}

TEST (HostBarReading, ShowsTheNoteOfAFirstStartWhosePlaceArdoursCountRoundsToATick)
{
    // A fresh start inside a song of one tempo in eighths, in 3/2 and 3/1, between Ardour's ticks: the count lies up
    // to half a tick off the place the frame makes in eighths, a larger share of it than the frame's own rounding.
    // The reading that place shows eighths at holds, not the one a quarter note on, and so does the note.
    struct Start
    {
        int numerator, denominator;
        double eighthsBpm, rate;
        juce::int64 frame;
    };
    for (const auto& start : { Start { 3, 2, 234.0373, 96000.0, 249910 }, Start { 3, 1, 708.7667, 44100.0, 83611 } })
    {
        const auto song = (double) start.frame * start.eighthsBpm / 2.0 / 60.0 / start.rate;
        HostBarReading reading;
        reading.countLikeArdour();
        const auto report = reading.reportOf (
            ardourInLongBeats (start.numerator, start.denominator, start.eighthsBpm, song, start.frame), false);
        ASSERT_TRUE (report.has_value()) << start.numerator << "/" << start.denominator;
        const auto place = reading.placeOf (*report, std::nullopt, start.rate);
        EXPECT_NEAR (place.song, song, HostResolution::halfTick) << start.numerator << "/" << start.denominator;

        reading.took (*report, place, false, false, start.rate);
        EXPECT_NEAR (reading.quarterBpm (*report), start.eighthsBpm / 2.0, 1.0e-3)
            << start.numerator << "/" << start.denominator;
    }
}

TEST (HostBarReading, TakesTheReadingAtWhichArdoursFirstRunShowsANoteWhereTheSongRanAtAGuessedOne)
{
    // Ardour from its song's start in a meter of whole-note beats, its tempo counting sixty-fourths: the first block
    // plays the count as quarter notes and runs sixteen times as far as the song, beyond every reading of Ardour's
    // count, which lie a quarter note apart either way of the rounded index. The song lies at the reading whose run
    // from the start shows a note, not at the one nearest where the first block ran to, and that run shows
    // sixty-fourths.
    struct Start
    {
        int numerator;
        double sixtyFourthsBpm, rate;
        juce::int64 block;
    };
    for (const auto& start : { Start { 4, 1423.518, 44100.0, 8191 }, Start { 3, 3461.781, 48000.0, 4096 } })
    {
        HostBarReading reading;
        reading.countLikeArdour();
        const auto first =
            reading.reportOf (ardourInWholeNotes (start.numerator, start.sixtyFourthsBpm, 0.0, 0), false);
        ASSERT_TRUE (first.has_value()) << start.numerator;
        reading.took (*first, reading.placeOf (*first, std::nullopt, start.rate), false, false, start.rate);

        const auto ranTo = (double) start.block * reading.quarterBpm (*first) / 60.0 / start.rate;
        const auto song = (double) start.block * start.sixtyFourthsBpm / 16.0 / 60.0 / start.rate;
        const auto second =
            reading.reportOf (ardourInWholeNotes (start.numerator, start.sixtyFourthsBpm, song, start.block), false);
        ASSERT_TRUE (second.has_value()) << start.numerator;
        const auto place = reading.placeOf (*second, ranTo, start.rate);
        EXPECT_NEAR (place.song, song, HostResolution::tick) << start.numerator;

        reading.took (*second, place, true, true, start.rate);
        EXPECT_NEAR (reading.quarterBpm (*second), start.sixtyFourthsBpm / 16.0, 1.0e-3) << start.numerator;
    }
}

TEST (HostBarReading, TakesTheReadingAtWhichTheFrameShowsANoteOnTheFirstRunFromAStartItShowedSeveralAt)
{
    // Ardour started where its rounded index makes the frame show notes at two readings: half a beat into 4/1 in
    // sixty-fourths, sixty-fourths at 2 quarter notes as thirty-seconds at 4, where the start takes 4; and on beat 2 of
    // 3/1 in thirds, thirds at 8 as quarter notes at 6, where the start takes 6, the note held before any was shown. A
    // block on, the frame shows a note only at the reading the song ran to from the start, which holds, in the note it
    // shows, and shows no run from the reading taken. Ardour rounds its count to ticks, a share of the song far above
    // the frame's.
    struct Start
    {
        int numerator;
        double bpm, quartersPerNote, rate, start;
        juce::int64 block;
    };
    for (const auto& c :
         { Start { 4, 3473.03, 0.0625, 44100.0, 2.0, 1024 }, Start { 3, 69.3825, 4.0 / 3.0, 96000.0, 8.0, 8192 } })
    {
        const auto perSample = c.bpm * c.quartersPerNote / 60.0 / c.rate;
        const auto onATick = [] (double song)
        { return std::round (song / HostResolution::tick) * HostResolution::tick; };
        const auto startFrame = (juce::int64) std::ceil (c.start / perSample);
        HostBarReading reading;
        reading.countLikeArdour();
        const auto first = reading.reportOf (ardourInWholeNotes (c.numerator, c.bpm, c.start, startFrame), false);
        ASSERT_TRUE (first.has_value()) << c.numerator;
        const auto guess = reading.placeOf (*first, std::nullopt, c.rate);
        ASSERT_TRUE (guess.notesOpen) << c.numerator;
        reading.took (*first, guess, false, false, c.rate);

        const auto frame = startFrame + c.block;
        const auto song = (double) frame * perSample;
        const auto second = reading.reportOf (ardourInWholeNotes (c.numerator, c.bpm, onATick (song), frame), false);
        ASSERT_TRUE (second.has_value()) << c.numerator;
        const auto ranTo = guess.song + (double) c.block * reading.quarterBpm (*first) / 60.0 / c.rate;
        const auto place = reading.placeOf (*second, ranTo, c.rate);
        EXPECT_NEAR (place.song, song, HostResolution::tick) << c.numerator;
        EXPECT_FALSE (reading.since (*second, place).has_value()) << c.numerator;

        reading.took (*second, place, false, true, c.rate);
        EXPECT_NEAR (reading.quarterBpm (*second), c.bpm * c.quartersPerNote, 1.0e-3) << c.numerator;
    }
}

TEST (HostBarReading, PlacesALandingInWholeNoteBeatsAtTheOneReadingItsFrameShowsANoteAtThoughArdoursCountIsOnATick)
{
    // Ardour lands nearly half a beat into the second beat of 3/1, its tempo counting sixteenths, and rounds its count
    // to the tick after the song: the frame shows sixteenths at one reading only, within that rounding's share, far
    // above the frame's. The song lies there, in sixteenths, not at the reading the rounded index gives most plainly.
    constexpr double rate = 44100.0, bpm = 394.5122;
    constexpr juce::int64 frame = 159667;
    const auto song = (double) frame * (double) (float) bpm / 4.0 / 60.0 / rate;
    HostBarReading reading;
    reading.countLikeArdour();
    const auto report = reading.reportOf (
        ardourInWholeNotes (3, bpm, std::round (song / HostResolution::tick) * HostResolution::tick, frame), false);
    ASSERT_TRUE (report.has_value());
    const auto place = reading.placeOf (*report, std::nullopt, rate);
    EXPECT_NEAR (place.song, song, HostResolution::tick);

    reading.took (*report, place, false, false, rate);
    EXPECT_NEAR (reading.quarterBpm (*report), bpm / 4.0, 1.0e-3);
}

TEST (HostBarReading, PlacesAFirstStartAtTheReadingItsFrameShowsANoteArdourOffersAtNotAtOneItFitsInADottedNote)
{
    // A fresh start on quarter 6 of 3/1, the tempo counting wholes: Ardour's rounded index reads quarter 9 too, where
    // the frame fits dotted wholes, which Ardour's map never counts. The song lies at quarter 6, in wholes, from the
    // first buffer.
    constexpr double rate = 96000.0, wholesBpm = 26.56524, song = 6.0;
    const auto frame = (juce::int64) std::round (song / (wholesBpm * 4.0) * 60.0 * rate);
    HostBarReading reading;
    reading.countLikeArdour();
    const auto report = reading.reportOf (ardourInLongBeats (3, 1, wholesBpm, song, frame), false);
    ASSERT_TRUE (report.has_value());
    const auto place = reading.placeOf (*report, std::nullopt, rate);
    EXPECT_NEAR (place.song, song, HostResolution::halfTick);

    reading.took (*report, place, false, false, rate);
    EXPECT_NEAR (reading.quarterBpm (*report), wholesBpm * 4.0, 1.0e-3);
}

TEST (HostBarReading, KeepsTheReadingsItsStartShowedNotesAtOpenUntilArdoursTicksTellThemApart)
{
    // Ardour started half a beat into 2/1, its tempo counting thirty-seconds: the index rounds to beat 1, and the frame
    // shows thirty-seconds at 2 quarter notes as it shows sixteenths at 4. Over blocks of a sample or a few, Ardour's
    // count, in whole ticks, moves by a tick or none: the first runs tell neither reading from the other, nor show the
    // song's own, until the song has run far enough for the ticks to tell. From there the song lies at 2's run, in
    // thirty-seconds.
    constexpr double rate = 96000.0, bpm = 1866.759;
    const auto songAt = [] (juce::int64 frame) { return (double) frame * bpm / 8.0 / 60.0 / rate; };
    const auto countedAt = [&] (juce::int64 frame)
    { return std::round (songAt (frame) * HostResolution::ticksPerBeat) / HostResolution::ticksPerBeat; };
    const auto startFrame = (juce::int64) std::floor (2.0 * 8.0 / bpm * 60.0 * rate);
    constexpr juce::int64 runFor = 64;

    for (const juce::int64 block : { 1, 7 })
    {
        HostBarReading reading;
        reading.countLikeArdour();
        const auto first = reading.reportOf (ardourInWholeNotes (2, bpm, countedAt (startFrame), startFrame), false);
        ASSERT_TRUE (first.has_value());
        auto place = reading.placeOf (*first, std::nullopt, rate);
        ASSERT_TRUE (place.notesOpen);
        reading.took (*first, place, false, false, rate);

        auto frame = startFrame;
        auto report = first;
        while (frame < startFrame + runFor)
        {
            frame += block;
            report = reading.reportOf (ardourInWholeNotes (2, bpm, countedAt (frame), frame), false);
            ASSERT_TRUE (report.has_value()) << "blocks of " << block << ", frame " << frame;
            const auto ranTo = place.song + (double) block * reading.quarterBpm (*report) / 60.0 / rate;
            place = reading.placeOf (*report, ranTo, rate);
            reading.took (*report, place, reading.since (*report, place).has_value(), true, rate);
        }

        EXPECT_NEAR (place.song, songAt (frame), HostResolution::tick) << "blocks of " << block;
        EXPECT_NEAR (reading.quarterBpm (*report), bpm / 8.0, 1.0e-3) << "blocks of " << block;
    }
}

TEST (HostBarReading, TellsTheReadingsApartOnceTheRunDoesWhereTheFrameShowsTheNoteLearntAtOneAndAnotherAtOthers)
{
    // Ardour's count of 88.3399 learnt in halves from a song in 4/4; a start on the second whole-note beat of 2/1 in a
    // song whose tempo counts the same in wholes. The frame puts the note learnt at 2 quarter notes, and shows dotted
    // halves at 3 and wholes at 4 as well: the start takes 2, and a run of a sample cannot tell them apart. A block on,
    // the frame shows a note only at the reading the song ran to from 4, in wholes.
    constexpr double rate = 96000.0, bpm = 88.3399;
    HostBarReading reading;
    reading.countLikeArdour();
    const auto learn = [&] (juce::int64 frame, std::optional<double> ranTo)
    {
        const auto report =
            reading.reportOf (ardourInLongBeats (4, 4, bpm, (double) frame * bpm * 2.0 / 60.0 / rate, frame), false);
        ASSERT_TRUE (report.has_value());
        reading.took (*report, reading.placeOf (*report, ranTo, rate), ranTo.has_value(), ranTo.has_value(), rate);
    };
    learn (0, std::nullopt);
    learn (48000, 48000.0 * bpm / 60.0 / rate);
    reading.stopped();

    constexpr juce::int64 start = 65202;
    const auto wholes = [&] (juce::int64 frame) { return (double) frame * bpm * 4.0 / 60.0 / rate; };
    std::optional<double> ranTo;
    auto last = start;
    for (const auto frame : { start, start + 1, start + 1 + 1024 })
    {
        const auto report = reading.reportOf (ardourInLongBeats (2, 1, bpm, wholes (frame), frame), false);
        ASSERT_TRUE (report.has_value()) << frame;
        if (ranTo.has_value())
            *ranTo += (double) (frame - last) * reading.quarterBpm (*report) / 60.0 / rate;
        const auto place = reading.placeOf (*report, ranTo, rate);
        if (frame == start)
        {
            ASSERT_NEAR (place.song, 2.0, HostResolution::tick);
            ASSERT_NEAR (reading.quarterBpm (*report), bpm * 2.0, 1.0e-3);
        }
        reading.took (*report, place, ranTo.has_value(), ranTo.has_value(), rate);
        ranTo = place.song;
        last = frame;
    }
    EXPECT_NEAR (*ranTo, wholes (last), HostResolution::tick);
}

TEST (HostBarReading, TakesTheReadingTheSongReachesFromBeforeATempoChangeIntoANoteItGuessedOnceItsRunShowsTheNote)
{
    // 2/2 at 120 quarter notes a minute, then 581.46 sixty-fourths from a point inside a buffer of 8192 samples, which
    // Ardour writes at the next buffer's start: the song lies in the second quarter note of a half-note beat, where
    // Ardour's rounded index reads it a quarter note on as well, and only that reading lies where the note held
    // before would have taken the song. A buffer on, the run from there shows sixty-fourths, at which the song reaches
    // the reading a quarter note back from before the change.
    constexpr double rate = 48000.0, quarters = 120.0, sixtyFourths = 581.46;
    constexpr juce::int64 block = 8192, point = 33460;
    const auto songAt = [&] (juce::int64 frame)
    {
        const auto before = (double) juce::jmin (frame, point) * quarters / 60.0 / rate;
        return before + (double) juce::jmax (juce::int64 {}, frame - point) * sixtyFourths / 16.0 / 60.0 / rate;
    };

    HostBarReading reading;
    reading.countLikeArdour();
    std::optional<double> ranTo;
    for (juce::int64 frame = 0; frame <= 6 * block; frame += block)
    {
        const auto report = reading.reportOf (
            ardourInLongBeats (2, 2, frame <= point ? quarters : sixtyFourths, songAt (frame), frame), false);
        ASSERT_TRUE (report.has_value()) << frame;
        const auto place = reading.placeOf (*report, ranTo, rate);
        if (frame == 6 * block)
        {
            EXPECT_NEAR (place.song, songAt (frame), HostResolution::tick);
        }

        reading.took (*report, place, ranTo.has_value(), ranTo.has_value(), rate);
        ranTo = place.song + (double) block * reading.quarterBpm (*report) / 60.0 / rate;
    }
}

TEST (HostBarReading, KeepsTheReadingNearestWhereArdoursSongRanToWhereOneLiesThereThoughAnotherShowsANote)
{
    // Ardour in 4/1 from its song's start inside a ramp up it reports at its first tempo, 120 quarter notes a minute:
    // 60000 samples on the song has gone 2.75 quarter notes where the tempo takes it 2.5, a pace no note gives. The
    // reading a quarter note on would show dotted quarters, but the song ran to the one nearest.
    constexpr double rate = 48000.0, bpm = 120.0, song = 2.75;
    constexpr juce::int64 frame = 60000;
    HostBarReading reading;
    reading.countLikeArdour();
    const auto first = reading.reportOf (ardourInWholeNotes (4, bpm, 0.0, 0), false);
    ASSERT_TRUE (first.has_value());
    reading.took (*first, reading.placeOf (*first, std::nullopt, rate), false, false, rate);

    const auto second = reading.reportOf (ardourInWholeNotes (4, bpm, song, frame), false);
    ASSERT_TRUE (second.has_value());
    const auto ranTo = (double) frame * bpm / 60.0 / rate;
    EXPECT_NEAR (reading.placeOf (*second, ranTo, rate).song, song, HostResolution::tick);
}

TEST (HostBarReading, TakesNoReadingBeforeTheSongsStartThoughTheRunInTheNoteHeldEndsNearerItThanTheSongsOwn)
{
    // Ardour in 4/2 from its song's start inside a ramp down from 99.09 wholes a minute, which it reports all through:
    // 12288 samples on at 96 kHz the song has gone 0.81 quarter notes, a pace no note gives, where the quarter held
    // takes it 0.21. The reading a quarter note back lies nearer that run, but before the song's start.
    constexpr double rate = 96000.0, bpm = 99.0892, song = 0.81146;
    constexpr juce::int64 frame = 12288;
    HostBarReading reading;
    reading.countLikeArdour();
    const auto first = reading.reportOf (ardourInLongBeats (4, 2, bpm, 0.0, 0), false);
    ASSERT_TRUE (first.has_value());
    reading.took (*first, reading.placeOf (*first, std::nullopt, rate), false, false, rate);

    const auto second = reading.reportOf (ardourInLongBeats (4, 2, bpm, song, frame), false);
    ASSERT_TRUE (second.has_value());
    const auto ranTo = (double) frame * reading.quarterBpm (*first) / 60.0 / rate;
    EXPECT_NEAR (reading.placeOf (*second, ranTo, rate).song, song, HostResolution::tick);
}

TEST (HostBarReading, AHostThatStandsWhereItsBarsSinceTheLastReportPutTheSongStaysThere)
{
    // 120 quarter notes a minute, bar 2 in 1/1, which the wrapper puts at beat 8, and 5/4 from the next bar line,
    // whose bar 3 it puts at beat 15. Run on from the 1/1 bar into the 5/4 one, the bars since put the song at 12.05;
    // the host that stands there writes the same again, which lies there too, not where bar 3 alone puts it.
    constexpr double rate = 48000.0;
    const auto position = [] (int numerator, int denominator, juce::int64 bar, double intoBar, juce::int64 frame)
    {
        const auto perBar = numerator * 4.0 / denominator;
        juce::AudioPlayHead::PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0 * denominator / 4.0);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, denominator });
        info.setTimeInSamples (frame);
        info.setBarCount (bar);
        info.setPpqPositionOfLastBarStart ((double) bar * perBar);
        info.setPpqPosition ((double) bar * perBar + intoBar);
        return info;
    };

    HostBarReading reading;
    const auto first = reading.reportOf (position (1, 1, 2, 3.5, 1000), false);
    ASSERT_TRUE (first.has_value());
    const auto start = reading.placeOf (*first, std::nullopt, rate);
    ASSERT_NEAR (start.song, 11.5, 1.0e-9);
    reading.took (*first, start, false, false, rate);

    const auto ranOn = reading.reportOf (position (5, 4, 3, 0.05, 1000 + 13200), false);
    ASSERT_TRUE (ranOn.has_value());
    const auto place = reading.placeOf (*ranOn, 12.05, rate);
    ASSERT_NEAR (place.song, 12.05, 1.0e-9);
    reading.took (*ranOn, place, true, true, rate);

    const auto again = reading.reportOf (position (5, 4, 3, 0.05, 1000 + 13200), false);
    ASSERT_TRUE (again.has_value());
    EXPECT_NEAR (reading.placeOf (*again, std::nullopt, rate).song, 12.05, 1.0e-9);
}

TEST (HostBarReading, ReadsArdoursLongBeatAQuarterNoteOffWhereTheSongRanAtItsTempoFromAGuessAsNoRun)
{
    // At a start in 1/1 or 4/1, Ardour's count reads four ways a quarter note apart, and the place taken is a guess.
    // In 1/1 at 120 quarter notes a minute, beat 1 reads as beat 0; where the index moves on at beat 2, the reading a
    // quarter note past where the song ran to at its tempo from the guess is the song, which ran from another reading:
    // it shows no run. In 4/1 at 360 quarter notes a minute, where the first run from the guess lies nearer one
    // reading than any other and short of where the tempo would take it, the song carried on at the pace that run
    // showed lies a quarter note past a reading: that reading's run is the song's. In 1/1 through a ramp Ardour reports
    // at its first tempo, the song runs faster than the tempo, and a little faster again on the next run: a quarter
    // note and a little past where it ran to at the pace its last run showed, it ran from another reading. In 2/2,
    // where that last run ended far off where the song ran to, its pace tells nothing: the next run is the song's.
    constexpr double rate = 48000.0;
    constexpr juce::int64 cycle = 12000;
    struct Report
    {
        juce::int64 bar;
        double barBeat, ranTo, song;
        bool runs;
    };
    struct Case
    {
        const char* what;
        int numerator, denominator;
        double bpm;
        std::vector<Report> reports;
    };
    const Case cases[] {
        { "1/1 at its tempo",
          1,
          1,
          120.0,
          { { 0, 0.0, 0.0, 0.0, false },
            { 0, 0.5, 0.5, 0.5, true },
            { 1, 0.0, 1.0, 2.0, false },
            { 1, 0.5, 2.5, 2.5, true } } },
        { "4/1 at a pace its run showed",
          4,
          1,
          360.0,
          { { 0, 0.0, 0.0, 0.0, false }, { 0, 0.25, 1.5, 1.25, true }, { 0, 0.5, 2.5, 1.5, true } } },
        { "1/1 through a ramp",
          1,
          1,
          120.0,
          { { 0, 0.0, 0.0, 0.0, false }, { 0, 0.6, 0.5, 0.6, true }, { 1, 0.25, 1.2, 2.25, false } } },
        { "2/2 from a run off where the song ran to",
          2,
          2,
          120.0,
          { { 0, 0.0, 0.0, 0.0, false }, { 0, 0.3, 1.5, 0.3, true }, { 0, 1.2, 0.6, 1.2, true } } },
    };

    for (const auto& c : cases)
    {
        HostBarReading reading;
        reading.countLikeArdour();
        const auto quartersPerBar = c.numerator * 4.0 / c.denominator;

        for (size_t i = 0; i < c.reports.size(); ++i)
        {
            const auto& r = c.reports[i];
            juce::AudioPlayHead::PositionInfo info;
            info.setIsPlaying (true);
            info.setBpm (c.bpm);
            info.setTimeSignature (juce::AudioPlayHead::TimeSignature { c.numerator, c.denominator });
            info.setTimeInSamples ((juce::int64) i * cycle);
            info.setBarCount (r.bar);
            info.setPpqPositionOfLastBarStart ((double) r.bar * quartersPerBar);
            info.setPpqPosition ((double) r.bar * quartersPerBar + r.barBeat * 4.0 / c.denominator);

            const auto report = reading.reportOf (info, false);
            ASSERT_TRUE (report.has_value()) << c.what << ", report " << i;
            const auto place = reading.placeOf (*report, i > 0 ? std::optional<double> (r.ranTo) : std::nullopt, rate);
            EXPECT_NEAR (place.song, r.song, 1.0e-9) << c.what << ", report " << i;
            const auto run = reading.since (*report, place);
            EXPECT_EQ (run.has_value(), r.runs) << c.what << ", report " << i;
            reading.took (*report, place, run.has_value(), i > 0, rate);
        }
    }
}

TEST (HostBarReading, TakesTheReadingAtWhichTheFirstRunAtANewTempoShowsANoteArdourOffersWhereTheNearestShowsNone)
{
    // Ardour in 5/2 at 242.048 thirds a minute, then from a buffer's start at a new tempo: the first buffer at it plays
    // it in thirds. At 569.379 eighths it runs 1.47 quarter notes where the song runs 0.55, ending a twelfth of a
    // quarter note short of the reading a quarter note on from the song's, which Ardour's rounded index gives as well:
    // the run to that reading shows no note, the song lies at the one at which it shows eighths, and goes on in
    // eighths. At 516.797 thirds ramping up, the song runs 1.375 quarter notes, a pace no note gives, and lies at the
    // reading nearest the run, although the run to the one a quarter note back shows dotted sixteenths, which Ardour
    // offers no tempo.
    struct Change
    {
        int blocksInThirds;
        double bpm, songRuns, quartersPerNote;
    };
    constexpr double rate = 44100.0, thirdsBpm = 242.048;
    constexpr juce::int64 block = 5120;
    const auto eighthsBpm = 569.379;
    for (const auto& change : { Change { 4, eighthsBpm, (double) block * eighthsBpm / 2.0 / 60.0 / rate, 0.5 },
                                Change { 5, 516.796875, 1.375, 4.0 / 3.0 } })
    {
        HostBarReading reading;
        reading.countLikeArdour();
        auto report = reading.reportOf (ardourInLongBeats (5, 2, thirdsBpm, 0.0, 0), false);
        ASSERT_TRUE (report.has_value());
        auto place = reading.placeOf (*report, std::nullopt, rate);
        reading.took (*report, place, false, false, rate);

        auto song = 0.0;
        for (int b = 1; b <= change.blocksInThirds + 1; ++b)
        {
            const auto ranTo = place.song + (double) block * reading.quarterBpm (*report) / 60.0 / rate;
            song += b <= change.blocksInThirds ? (double) block * thirdsBpm * 4.0 / 3.0 / 60.0 / rate : change.songRuns;
            report = reading.reportOf (
                ardourInLongBeats (5, 2, b < change.blocksInThirds ? thirdsBpm : change.bpm, song, b * block), false);
            ASSERT_TRUE (report.has_value()) << change.bpm << ", block " << b;
            place = reading.placeOf (*report, ranTo, rate);
            ASSERT_NEAR (place.song, song, HostResolution::tick) << change.bpm << ", block " << b;
            reading.took (*report, place, true, true, rate);
        }
        EXPECT_NEAR (reading.quarterBpm (*report), change.bpm * change.quartersPerNote, 1.0e-3) << change.bpm;
    }
}

TEST (HostBarReading, LearnsTheNoteOfANewTempoFromTheRunOfALocateWhoseGuessLayWholeQuarterNotesOff)
{
    // Ardour in 2/2 at 31.6998 wholes a minute, then a locate into a tempo of 235.842 quarters, a quarter note before
    // where Ardour's rounded index puts the guess. The buffer after it runs a third of a quarter note, a quarter note
    // short of where the guess and the whole note learnt before took the song, and the run from the guess's other
    // reading shows quarters: the song goes on in them, not at four times their pace.
    constexpr double rate = 96000.0, wholesBpm = 31.6998, quartersBpm = 235.842, locatedTo = 7.75958;
    constexpr juce::int64 block = 8192, landing = 336534;
    HostBarReading reading;
    reading.countLikeArdour();
    for (juce::int64 frame = 0; frame <= 4 * block; frame += block)
    {
        const auto report = reading.reportOf (
            ardourInLongBeats (2, 2, wholesBpm, (double) frame * wholesBpm * 4.0 / 60.0 / rate, frame), false);
        ASSERT_TRUE (report.has_value());
        const auto ranTo =
            frame > 0 ? std::optional<double> ((double) frame * wholesBpm * 4.0 / 60.0 / rate) : std::nullopt;
        reading.took (*report, reading.placeOf (*report, ranTo, rate), frame > 0, frame > 0, rate);
    }

    auto report = reading.reportOf (ardourInLongBeats (2, 2, quartersBpm, locatedTo, landing), false);
    ASSERT_TRUE (report.has_value());
    auto place = reading.placeOf (*report, std::nullopt, rate);
    ASSERT_NEAR (place.song, locatedTo + 1.0, HostResolution::tick);
    reading.took (*report, place, false, false, rate);

    const auto song = locatedTo + (double) block * quartersBpm / 60.0 / rate;
    const auto ranTo = place.song + (double) block * reading.quarterBpm (*report) / 60.0 / rate;
    report = reading.reportOf (ardourInLongBeats (2, 2, quartersBpm, song, landing + block), false);
    ASSERT_TRUE (report.has_value());
    place = reading.placeOf (*report, ranTo, rate);
    EXPECT_NEAR (place.song, song, HostResolution::tick);
    const auto run = reading.since (*report, place);
    EXPECT_FALSE (run.has_value());
    reading.took (*report, place, run.has_value(), true, rate);
    EXPECT_NEAR (reading.quarterBpm (*report), quartersBpm, 1.0e-3);
}

TEST (HostBarReading, DropsANoteTheFirstRunFromAGuessShowedOnceItsStartWouldLieBeyondTheReadingsItWasGuessedAmong)
{
    // Ardour in 3/1 at 855.364 thirty-seconds a minute (106.921 quarters), started in the last beat of a bar at a
    // frame that tells nothing, as after an earlier tempo: the first run, at the quarter held, ends nearest a reading
    // whose run shows thirds of a whole note, a quarter note past the one that shows thirty-seconds. Each later run
    // shows the song a quarter note behind where thirds would take it, as if the start lay one more reading back,
    // until no reading of the start lies that far: the song goes on in thirty-seconds.
    constexpr double rate = 44100.0, bpm = 855.364, thirtySecond = 0.125, start = 13.25;
    constexpr juce::int64 block = 2559, frame = 328902;
    constexpr int blocks = 8;
    HostBarReading reading;
    reading.countLikeArdour();
    auto report = reading.reportOf (ardourInLongBeats (3, 1, bpm, start, frame), false);
    ASSERT_TRUE (report.has_value());
    auto place = reading.placeOf (*report, std::nullopt, rate);
    reading.took (*report, place, false, false, rate);

    for (int b = 1; b <= blocks; ++b)
    {
        const auto ranTo = place.song + (double) block * reading.quarterBpm (*report) / 60.0 / rate;
        const auto song = start + (double) (b * block) * bpm * thirtySecond / 60.0 / rate;
        report = reading.reportOf (ardourInLongBeats (3, 1, bpm, song, frame + b * block), false);
        ASSERT_TRUE (report.has_value()) << b;
        place = reading.placeOf (*report, ranTo, rate);
        reading.took (*report, place, reading.since (*report, place).has_value(), true, rate);
    }
    EXPECT_NEAR (reading.quarterBpm (*report), bpm * thirtySecond, 1.0e-3);
}

TEST (HostBarReading, TakesTheReadingTheRunFromAnotherReadingOfAGuessedStartShowsANoteAtWhereTheOneTakenShowsNone)
{
    // Ardour in 3/1 at 1475.61 sixteenths a minute, started half a quarter note into the bar's last quarter at a frame
    // that tells nothing: the start is taken a quarter note behind the song, and the first block, at the quarter held,
    // runs four times as far as the song, nearest a reading whose run from that start shows no note; no reading's
    // does. The run from the start's reading a quarter note on shows sixteenths at one reading: the song lies there,
    // and goes on in sixteenths.
    constexpr double rate = 96000.0, bpm = 1475.6145, sixteenth = 0.25, start = 37.55052;
    constexpr juce::int64 block = 16382, frame = 430355;
    HostBarReading reading;
    reading.countLikeArdour();
    auto report = reading.reportOf (ardourInLongBeats (3, 1, bpm, start, frame), false);
    ASSERT_TRUE (report.has_value());
    auto place = reading.placeOf (*report, std::nullopt, rate);
    ASSERT_NEAR (place.song, start - 1.0, HostResolution::tick);
    reading.took (*report, place, false, false, rate);

    for (int b = 1; b <= 2; ++b)
    {
        const auto ranTo = place.song + (double) block * reading.quarterBpm (*report) / 60.0 / rate;
        const auto song = start + (double) (b * block) * bpm * sixteenth / 60.0 / rate;
        report = reading.reportOf (ardourInLongBeats (3, 1, bpm, song, frame + b * block), false);
        ASSERT_TRUE (report.has_value()) << b;
        place = reading.placeOf (*report, ranTo, rate);
        EXPECT_NEAR (place.song, song, HostResolution::tick) << b;
        reading.took (*report, place, reading.since (*report, place).has_value(), true, rate);
    }
    EXPECT_NEAR (reading.quarterBpm (*report), bpm * sixteenth, 1.0e-3);
}
