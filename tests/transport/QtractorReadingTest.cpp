#include "transport/QtractorReading.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{
// A position as JUCE's wrapper, patched here, passes on an LV2 host's bar, its beat within the bar and, where it gives
// one, its beat: the bar's start the beat less the beat within the bar, or the bars of the meter where it gives no
// beat, and the beat within the bar past it.
juce::AudioPlayHead::PositionInfo passedOn (juce::int64 bar, double barBeat, std::optional<double> beat, int numerator,
                                            int denominator)
{
    const auto perBeat = 4.0 / denominator;
    const auto barStart = beat.has_value() ? (*beat - barBeat) * perBeat : (double) bar * numerator * perBeat;

    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (true);
    info.setBpm (120.0);
    info.setTimeInSamples (48000);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, denominator });
    info.setBarCount (bar);
    info.setPpqPositionOfLastBarStart (barStart);
    info.setPpqPosition (barStart + barBeat * perBeat);
    return info;
}
} // namespace

TEST (QtractorReading, TakesQtractorsBeatWithinTheBarAndTheBeatsBeforeItAndNoOtherHostsBeats)
{
    struct Case
    {
        const char* name;
        juce::AudioPlayHead::PositionInfo position;
        std::optional<double> song, barStart;
    };

    const Case cases[] {
        // Qtractor: time:beat the beat within the bar from 1, time:barBeat the beats before the bar.
        { "Qtractor, 4/4, bar 2, beat 3", passedOn (2, 8.0, 3.0, 4, 4), 10.0, 8.0 },
        { "Qtractor, 4/4, bar 0, beat 1", passedOn (0, 0.0, 1.0, 4, 4), 0.0, 0.0 },
        { "Qtractor, 4/4, bar 0, beat 4", passedOn (0, 0.0, 4.0, 4, 4), 3.0, 0.0 },
        { "Qtractor, 6/8, bar 1, beat 6", passedOn (1, 6.0, 6.0, 6, 8), 5.5, 3.0 },
        { "Qtractor, 2/2, bar 5, beat 2", passedOn (5, 10.0, 2.0, 2, 2), 22.0, 20.0 },
        // The LV2 time vocabulary's beat within the bar, with or without its beat, as jalv and Ardour write it.
        { "the song's start", passedOn (0, 0.0, std::nullopt, 4, 4), std::nullopt, std::nullopt },
        { "the song's start with its beat", passedOn (0, 0.0, 0.0, 4, 4), std::nullopt, std::nullopt },
        { "a whole beat in the first bar", passedOn (0, 1.0, 1.0, 4, 4), std::nullopt, std::nullopt },
        { "a bar's start", passedOn (1, 0.0, 4.0, 4, 4), std::nullopt, std::nullopt },
        { "a whole beat in a later bar", passedOn (2, 2.0, std::nullopt, 6, 8), std::nullopt, std::nullopt },
        // Qtractor after a meter change, its beat beyond the bar: where the song starts, the bar's start.
        { "Qtractor, a beat beyond the meter", passedOn (1, 4.0, 5.0, 4, 4), 4.0, 4.0 },
    };

    for (const auto& c : cases)
    {
        QtractorReading reading;
        auto position = c.position;
        const auto read = reading.read (position, false, 256, 48000.0);

        EXPECT_EQ (read, c.song.has_value()) << c.name;
        EXPECT_EQ (*position.getPpqPosition(), c.song.value_or (*c.position.getPpqPosition())) << c.name;
        EXPECT_EQ (*position.getPpqPositionOfLastBarStart(),
                   c.barStart.value_or (*c.position.getPpqPositionOfLastBarStart()))
            << c.name;
    }
}

TEST (QtractorReading, AfterAMeterChangeTakesItsBarAndTheBeatsItCountedSinceTheBarsFirstBeat)
{
    // As Qtractor writes them while its frames run on, from a start on the last beat before the change: after 4/4 to
    // 3/4 at bar 1 its beat within the bar runs one ahead, past the bar; after 2/4 to 7/4 at bar 2 it counts no beats
    // before the bar, and then both below none, which tells only where a new bar begins.
    constexpr auto belowNone = 0x1.0p32;
    struct Step
    {
        juce::AudioPlayHead::PositionInfo position;
        bool ranOn;
        std::optional<double> song;
    };

    const std::vector<std::vector<Step>> songs {
        { { passedOn (0, 0.0, 4.0, 4, 4), false, 3.0 },
          { passedOn (1, 3.0, 2.0, 3, 4), true, 3.0 },
          { passedOn (1, 3.0, 3.0, 3, 4), true, 4.0 },
          { passedOn (1, 3.0, 4.0, 3, 4), true, 5.0 },
          { passedOn (2, 6.0, 2.0, 3, 4), true, 6.0 } },
        { { passedOn (1, 2.0, 2.0, 2, 4), false, 3.0 },
          { passedOn (2, 0.0, 5.0, 7, 4), true, 14.0 },
          { passedOn (2, 0.0, 6.0, 7, 4), true, 15.0 },
          { passedOn (2, -belowNone, belowNone, 7, 4), true, std::nullopt },
          { passedOn (3, -belowNone, belowNone, 7, 4), true, 21.0 } },
        // 4/4 to 3/4 at bar 1 in cycles of several beats, from the third beat: the beats counted since tell where in
        // its bar each lies, not only the new meter's first.
        { { passedOn (0, 0.0, 3.0, 4, 4), false, 2.0 },
          { passedOn (1, 3.0, 3.0, 3, 4), true, 4.0 },
          { passedOn (2, 6.0, 3.0, 3, 4), true, 7.0 } },
        // The same meters, started on bar 2's second beat, which the count puts a beat further: the bar's third beat
        // and then one beyond the bar; the next bar's first beat, written right after the beat before it, places it.
        { { passedOn (2, 6.0, 3.0, 3, 4), false, 8.0 },
          { passedOn (2, 6.0, 4.0, 3, 4), true, std::nullopt },
          { passedOn (3, 9.0, 2.0, 3, 4), true, 9.0 },
          { passedOn (3, 9.0, 3.0, 3, 4), true, 10.0 } },
    };

    for (size_t s = 0; s < songs.size(); ++s)
    {
        QtractorReading reading;
        for (size_t i = 0; i < songs[s].size(); ++i)
        {
            const auto& step = songs[s][i];
            auto position = step.position;
            EXPECT_EQ (reading.read (position, step.ranOn, 256, 48000.0), step.song.has_value())
                << "song " << s << ", position " << i;
            EXPECT_EQ (*position.getPpqPosition(), step.song.value_or (*step.position.getPpqPosition()))
                << "song " << s << ", position " << i;
        }
    }
}

TEST (QtractorReading, ShowsTheNoteItsTempoCountsFromTheBeatsItPlacesAcrossMeterChangesAndBarLines)
{
    // Qtractor's tempo counts its own note, which the pace of the beats it writes shows, each placed where it lies in
    // its bar. A meter change counts the bars in other quarter notes, yet the pace goes on from the song's start, or
    // from a beat taken from the count that the new bar's first, right after it, shows to have been its bar's last.
    // Where Qtractor counted fewer beats than the bars make, it writes each bar's first beat counted below none, and a
    // beat it counts after it in that bar places nothing until the frames can count the beats to it: that one is not
    // read, and the pace shows from bar line to bar line. Each tempo here is 120 quarters a minute at 48 kHz.
    constexpr auto belowNone = 0x1.0p32;
    struct Step
    {
        juce::AudioPlayHead::PositionInfo position;
        juce::int64 frame;
        bool ranOn, read;
        // The tempo handed on, in the meter's notes.
        double bpm;
    };
    struct Song
    {
        const char* name;
        double bpm;
        int cycle;
        std::vector<Step> steps;
    };

    const Song songs[] {
        { "60 halves, 1/4 then 3/4 from quarter 1, from the song's start",
          60.0,
          256,
          { { passedOn (0, 0.0, 1.0, 1, 4), 0, false, true, 60.0 },
            { passedOn (1, 0.0, 2.0, 3, 4), 24000, true, true, 120.0 } } },
        { "30 wholes, 5/8 then 2/2 from quarter 5, from quarter 4",
          30.0,
          256,
          { { passedOn (1, 5.0, 4.0, 5, 8), 96000, false, true, 60.0 },
            { passedOn (1, 5.0, 5.0, 5, 8), 108000, true, true, 60.0 },
            { passedOn (2, 4.0, 7.0, 2, 2), 120000, true, true, 60.0 } } },
        { "480 sixteenths, 1/1 then 4/16 from quarter 4, from quarter 4",
          480.0,
          2048,
          { { passedOn (1, 0.0, 2.0, 4, 16), 96000, false, true, 1920.0 },
            { passedOn (2, -belowNone, belowNone, 4, 16), 120000, true, true, 1920.0 },
            { passedOn (2, 8.0, 1.0, 4, 16), 138000, true, false, 1920.0 },
            { passedOn (3, -belowNone, belowNone, 4, 16), 144000, true, true, 480.0 } } },
    };

    for (const auto& song : songs)
    {
        QtractorReading reading;
        for (size_t i = 0; i < song.steps.size(); ++i)
        {
            const auto& step = song.steps[i];
            auto position = step.position;
            position.setTimeInSamples (step.frame);
            position.setBpm (song.bpm);
            EXPECT_EQ (reading.read (position, step.ranOn, song.cycle, 48000.0), step.read)
                << song.name << ", position " << i;
            if (step.read)
            {
                EXPECT_DOUBLE_EQ (*position.getBpm(), step.bpm) << song.name << ", position " << i;
            }
        }
    }
}

TEST (QtractorReading, TakesTheFirstBeatCountedBelowNoneRightAfterACountedOneForTheNextBeat)
{
    // Where Qtractor counted fewer beats than the bars make, it writes a beat it counts beyond the bar below none
    // (2^32), only the first of a bar: right after a beat whose count it wrote, in cycles too short to hold two beats,
    // that is the next beat. It places the song, and the pace up to it shows the note the tempo counts: within the
    // bar, and across a meter change from a start whose place in its bar was a guess. 48 kHz, 120 quarters a minute.
    constexpr auto belowNone = 0x1.0p32;
    struct Step
    {
        juce::AudioPlayHead::PositionInfo position;
        juce::int64 frame;
        bool ranOn;
        double bpm;
        // The song as read, and the tempo handed on, in the meter's notes.
        double song, handedBpm;
    };
    struct Song
    {
        const char* name;
        std::vector<Step> steps;
    };

    const Song songs[] {
        { "1/4, then 3/16 from quarter 2 in 480 sixteenths",
          { { passedOn (0, 0.0, 1.0, 1, 4), 0, false, 120.0, 0.0, 120.0 },
            { passedOn (1, 1.0, 1.0, 1, 4), 24000, true, 120.0, 1.0, 120.0 },
            { passedOn (2, 0.0, 3.0, 3, 16), 48000, true, 480.0, 1.5, 1920.0 },
            { passedOn (2, -belowNone, belowNone, 3, 16), 54000, true, 480.0, 1.75, 480.0 } } },
        { "2/4 in 60 halves, started inside its second bar, then 3/16 from quarter 4",
          { { passedOn (1, 2.0, 1.0, 2, 4), 60000, false, 60.0, 2.0, 60.0 },
            { passedOn (1, 2.0, 2.0, 2, 4), 72000, true, 60.0, 3.0, 60.0 },
            { passedOn (2, -belowNone, belowNone, 3, 16), 96000, true, 60.0, 1.5, 480.0 } } },
    };

    for (const auto& song : songs)
    {
        QtractorReading reading;
        for (size_t i = 0; i < song.steps.size(); ++i)
        {
            const auto& step = song.steps[i];
            auto position = step.position;
            position.setTimeInSamples (step.frame);
            position.setBpm (step.bpm);
            EXPECT_TRUE (reading.read (position, step.ranOn, 256, 48000.0)) << song.name << ", position " << i;
            EXPECT_DOUBLE_EQ (*position.getPpqPosition(), step.song) << song.name << ", position " << i;
            EXPECT_DOUBLE_EQ (*position.getBpm(), step.handedBpm) << song.name << ", position " << i;
        }
    }
}

TEST (QtractorReading, HoldsTheNoteItsBeatsShowedOnlyWhileTheSongRunsOnAtThatCount)
{
    // 60 halves a minute in 4/4 at 48 kHz: the second beat from the song's start shows the half. Qtractor may change
    // the note alone, so that the same count after a landing, or after another count, may count another note: there
    // the half is only a guess, and the reading waits for a beat to show the note again.
    struct Step
    {
        juce::AudioPlayHead::PositionInfo position;
        juce::int64 frame;
        bool ranOn;
        double bpm;
    };
    struct Song
    {
        const char* name;
        std::vector<Step> steps;
        bool guessed;
    };

    const std::vector<Step> shown { { passedOn (0, 0.0, 1.0, 4, 4), 0, false, 60.0 },
                                    { passedOn (0, 0.0, 2.0, 4, 4), 24000, true, 60.0 } };
    const auto after = [&] (std::vector<Step> more)
    {
        auto steps = shown;
        steps.insert (steps.end(), more.begin(), more.end());
        return steps;
    };

    const Song songs[] {
        { "played on", after ({ { passedOn (0, 0.0, 3.0, 4, 4), 48000, true, 60.0 } }), false },
        { "a locate to bar 2", after ({ { passedOn (2, 8.0, 1.0, 4, 4), 192000, false, 60.0 } }), true },
        { "on through 90 from bar 1 and back to 60 from bar 2",
          after ({ { passedOn (1, 4.0, 1.0, 4, 4), 96000, true, 90.0 },
                   { passedOn (2, 8.0, 1.0, 4, 4), 160000, true, 60.0 } }),
          true },
    };

    for (const auto& song : songs)
    {
        QtractorReading reading;
        for (const auto& step : song.steps)
        {
            auto position = step.position;
            position.setTimeInSamples (step.frame);
            position.setBpm (step.bpm);
            ASSERT_TRUE (reading.read (position, step.ranOn, 256, 48000.0)) << song.name;
        }
        EXPECT_EQ (reading.ranAtAGuessedNote(), song.guessed) << song.name;
        EXPECT_EQ (reading.beatToWaitAt().has_value(), song.guessed) << song.name;
    }
}

TEST (QtractorReading, StillWaitsForTheNextBarsFirstBeatPastABeatOfTheBarItDoesNotRead)
{
    // 480 sixteenths, 1/1 then 4/16 from quarter 4, in cycles of 2048 at 48 kHz: Qtractor counts bar 2's first beat
    // below none, and the note not shown, the song waits for the next bar's first beat. The beat it counts later in
    // bar 2 is not read and is not that one: the wait holds, until bar 3's first beat is read.
    constexpr auto belowNone = 0x1.0p32;
    struct Step
    {
        juce::AudioPlayHead::PositionInfo position;
        juce::int64 frame;
        bool ranOn, read, waits;
    };

    const Step steps[] { { passedOn (1, 0.0, 2.0, 4, 16), 96000, false, true, false },
                         { passedOn (2, -belowNone, belowNone, 4, 16), 120000, true, true, false },
                         { passedOn (2, 8.0, 1.0, 4, 16), 138000, true, false, true },
                         { passedOn (3, -belowNone, belowNone, 4, 16), 144000, true, true, false } };

    QtractorReading reading;
    for (size_t i = 0; i < std::size (steps); ++i)
    {
        auto position = steps[i].position;
        position.setTimeInSamples (steps[i].frame);
        position.setBpm (480.0);
        EXPECT_EQ (reading.read (position, steps[i].ranOn, 2048, 48000.0), steps[i].read) << "position " << i;
        EXPECT_EQ (reading.stillWaits(), steps[i].waits) << "position " << i;
    }
    EXPECT_FALSE (reading.beatToWaitAt().has_value());
}

TEST (QtractorReading, CountsTheBeatsPastABarsFirstBeatCountedBelowNoneOnlyWhereBothStampsLeaveOneCount)
{
    // 4/4 then 5/4 from quarter 8, 120 quarters a minute at 48 kHz (a beat is 24000 samples), started on quarter 12:
    // bar 3's first beat, counted below none, falls in a long cycle and is stamped 18000 samples late; its third
    // beat, the first Qtractor counts in that bar, is stamped 30100 samples after it. Only two beats fit both stamps'
    // lateness where that beat falls in a short cycle; where it falls in a long one too, one or two beats fit, and
    // the beat places nothing.
    constexpr auto belowNone = 0x1.0p32;
    struct Case
    {
        const char* name;
        int lastCycle;
        std::optional<double> song;
    };

    for (const auto& c : { Case { "a short cycle", 256, 17.0 }, Case { "a long cycle", 20000, std::nullopt } })
    {
        QtractorReading reading;
        auto start = passedOn (2, 10.0, 3.0, 5, 4);
        start.setTimeInSamples (288000);
        ASSERT_TRUE (reading.read (start, false, 256, 48000.0)) << c.name;

        auto barsFirst = passedOn (3, -belowNone, belowNone, 5, 4);
        barsFirst.setTimeInSamples (330000);
        ASSERT_TRUE (reading.read (barsFirst, true, 20000, 48000.0)) << c.name;
        EXPECT_EQ (*barsFirst.getPpqPosition(), 15.0) << c.name;

        auto counted = passedOn (3, 15.0, 1.0, 5, 4);
        counted.setTimeInSamples (360100);
        EXPECT_EQ (reading.read (counted, true, c.lastCycle, 48000.0), c.song.has_value()) << c.name;
        if (c.song.has_value())
        {
            EXPECT_EQ (*counted.getPpqPosition(), *c.song) << c.name;
        }
    }
}
