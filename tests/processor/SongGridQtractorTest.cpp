#include "support/SongScript.h"

#include <gtest/gtest.h>

// An LV2 host that reports as Qtractor 0.9.31 does: at its start and at each beat of its meter, stamped with the frame
// of the first cycle that begins at or after the beat, its time:beat the beat within the bar (whole, from 1) and its
// time:barBeat the beats before the bar, its tempo in the note its song counts. Each sixteenth must sound once, with
// its key, and no later than a cycle after its place; a song that went back to beat 1 at a bar line plays the first
// beat's keys there.
using namespace SongGrid;

namespace
{
using Tempo = ScriptedTransport::TempoPoint;
using Meter = ScriptedTransport::MeterPoint;

// The cycles of a JACK server, in which Qtractor's blocks come.
const std::vector<int> cycles { 64, 256, 1024, 4096 };

// Every sixteenth from sample from on struck once, with its key, and late by no more than lateCycles cycles.
::testing::AssertionResult playsQtractorsSong (const SongScript& script, juce::int64 from, juce::int64 length,
                                               double lateCycles, const std::vector<int>& inCycles = cycles)
{
    for (const auto cycle : inCycles)
        if (auto result = strikesEachSixteenthWithin (script, from, length, PositionStyle::qtractor,
                                                      juce::AudioProcessor::wrapperType_LV2,
                                                      [=] (const BlockDrift&) {
                                                          return Allowance { 0.0, lateCycles * cycle };
                                                      },
                                                      { { cycle } });
            ! result)
            return result;

    return ::testing::AssertionSuccess();
}
} // namespace

TEST (SongGrid, QtractorsMetersPlayEverySixteenthOnceWithinACycleOfItsPlace)
{
    // Played from the start and from a bar's start, at tempos and rates where the beats fall between samples.
    struct Case
    {
        Meter meter;
        double bpm, rate, start;
    };

    for (const auto& c : { Case { { 0.0, 4, 4 }, 120.0, 48000.0, 0.0 }, Case { { 0.0, 6, 8 }, 120.0, 48000.0, 0.0 },
                           Case { { 0.0, 2, 2 }, 120.0, 48000.0, 0.0 }, Case { { 0.0, 4, 4 }, 107.0, 44100.0, 8.0 },
                           Case { { 0.0, 6, 8 }, 133.0, 44100.0, 6.0 }, Case { { 0.0, 2, 2 }, 97.0, 96000.0, 12.0 } })
    {
        const std::vector<Tempo> tempo { { 0.0, c.bpm } };
        const auto script = onMap (tempo, c.start, { c.meter }, c.rate);
        const auto length = sampleAt (tempo, c.start + 18.0, c.rate) - sampleAt (tempo, c.start, c.rate);
        EXPECT_TRUE (playsQtractorsSong (script, 0, length, 0.0))
            << c.meter.numerator << "/" << c.meter.denominator << " at " << c.bpm << " BPM, " << c.rate
            << " Hz, from beat " << c.start;
    }
}

TEST (SongGrid, QtractorsTempoInEighthsIsLearntFromThePaceOfItsBeats)
{
    // 6/8 with its tempo entered as 150 eighths a minute (75 quarters): Qtractor writes 150. Until the pace of its
    // beats shows the note, at its third beat, the song runs at 150 quarters and waits for Qtractor's wherever a beat
    // it writes lies behind: every sixteenth sounds once and in order, and from where Qtractor's song has caught up
    // with the one that ran ahead, its fifth beat, within a cycle of its place.
    const std::vector<Tempo> eighths { { 0.0, 75.0, false, 0.5 } };
    const auto script = onMap (eighths, 0.0, { { 0.0, 6, 8 } });
    const auto length = sampleAt (eighths, 16.0);
    EXPECT_TRUE (playsQtractorsSong (script, sampleAt (eighths, 2.0), length, 1.0));

    std::vector<int> due;
    for (const auto& note : script.expected (length))
        due.push_back (note.message.getNoteNumber());

    for (const auto cycle : cycles)
    {
        std::vector<int> keys;
        for (const auto& note :
             notesPlayed (script, length, { cycle }, PositionStyle::qtractor, juce::AudioProcessor::wrapperType_LV2))
            keys.push_back (note.message.getNoteNumber());
        EXPECT_EQ (keys, due) << "cycles of " << cycle;
    }
}

TEST (SongGrid, QtractorsStartsInsideAndOnItsBeatsPlayEverySixteenthOnceInItsPlace)
{
    // Qtractor gives the beat at or before where it starts or lands. Its stop in a meter of half-note beats gives the
    // beat the song last passed, behind where the song started: its count stays its own. A locate onto a beat lands on
    // its whole frame, a fraction of a sample off its place, where the tempo Qtractor writes as a float puts it: the
    // song lands on the beat. Qtractor stamps a cycle's start: a position inside the last cycle moved there.
    struct Case
    {
        const char* name;
        Meter meter;
        double bpm, rate, start, moveAt;
        bool stops;
        double playFrom;
    };

    for (const auto& c : { Case { "a start after a stop, 2/2", { 0.0, 2, 2 }, 110.0, 48000.0, 3.0, 3.8, true, 5.0 },
                           Case { "a locate onto a beat, 5/4", { 0.0, 5, 4 }, 111.8, 48000.0, 9.0, 9.1, false, 21.0 },
                           Case { "a locate within a cycle", { 0.0, 4, 4 }, 120.0, 48000.0, 0.0, 1.3, false, 1.4 } })
    {
        const std::vector<Tempo> tempo { { 0.0, c.bpm } };
        const auto move = sampleAt (tempo, c.moveAt, c.rate) - sampleAt (tempo, c.start, c.rate);
        const auto again = c.stops ? move + (juce::int64) c.rate / 10 : move;
        auto script = onMap (tempo, c.start, { c.meter }, c.rate);
        if (c.stops)
            script.at (move, [] (auto& t) { t.stop(); });
        script.at (again,
                   [p = c.playFrom] (auto& t)
                   {
                       t.locate (p);
                       t.play();
                   });
        const auto length = again + sampleAt (tempo, c.playFrom + 4.0, c.rate) - sampleAt (tempo, c.playFrom, c.rate);
        EXPECT_TRUE (playsQtractorsSong (script, 0, length, 0.0)) << c.name;
    }
}

TEST (SongGrid, QtractorsTempoChangesOnItsBarLinesPlayEverySixteenthOnceWithinACycleOfItsPlace)
{
    // Qtractor's tempo changes on a bar line, where it writes the bar's first beat with the new tempo at the cycle
    // after it: the song went on from the bar line at the new tempo, not at the one it ran at before.
    struct Case
    {
        Meter meter;
        double bpm, changeAt, newBpm;
    };

    for (const auto& c : { Case { { 0.0, 4, 4 }, 148.884, 8.0, 44.6686 }, Case { { 0.0, 2, 4 }, 60.0, 4.0, 200.0 },
                           Case { { 0.0, 6, 8 }, 97.0, 6.0, 31.0 } })
    {
        const std::vector<Tempo> tempos { { 0.0, c.bpm }, { c.changeAt, c.newBpm } };
        const auto script = onMap (tempos, 0.0, { c.meter });
        EXPECT_TRUE (playsQtractorsSong (script, 0, sampleAt (tempos, c.changeAt + 4.0), 1.0))
            << c.meter.numerator << "/" << c.meter.denominator << " from " << c.bpm << " to " << c.newBpm << " BPM";
    }
}

TEST (SongGrid, QtractorsTempoInEachNoteItsMapCountsIsLearntFromThePaceOfItsBeats)
{
    // 120 quarters a minute entered in sixty-fourths, thirty-seconds, halves and whole notes: Qtractor writes 1920,
    // 960, 60 and 30. Once the pace of its beats shows the note, each sixteenth sounds within a cycle of its place.
    for (const auto note : { 0.0625, 0.125, 2.0, 4.0 })
    {
        const std::vector<Tempo> tempo { { 0.0, 120.0, false, note } };
        EXPECT_TRUE (playsQtractorsSong (onMap (tempo, 0.0), sampleAt (tempo, 4.0), sampleAt (tempo, 16.0), 1.0))
            << note << " quarters a note";
    }
}

TEST (SongGrid, QtractorsSongPlaysOnThroughMeterChangesWhereItsBeatsNoLongerTellItsBar)
{
    // As measured in Qtractor: after 4/4 to 3/4 its beat within the bar runs one ahead (2, 3, 4); after 3/4 to 5/4 its
    // beats before the bar read none until as many have passed as bars of 5/4 make; after 2/4 to 7/4 its beats
    // count below none (2^32) from the new bar's fourth beat on; after 6/8 to 2/4 its beat within the bar runs four
    // ahead. Through two changes in a row, cycles of 4096 may strike a sixteenth early.
    struct Case
    {
        std::vector<Meter> meters;
        double bpm, rate;
        std::vector<int> inCycles;
        // The note its tempo counts, the beat it starts on, and the one from which its pace has shown the note.
        double note = 1.0, start = 0.0, shown = 0.0;
    };

    // A cycle that holds the new meter's first bar whole, before the pace of its beats has shown the note: its
    // beats counted since place the song in the next bar and measure the pace across the change.
    const Case skipsABar {
        { { 0.0, 4, 4 }, { 12.0, 3, 16 }, { 13.5, 7, 16 } }, 291.0, 48000.0, { 8192 }, 2.0, 7.0, 13.5
    };
    // A start past the first bar, which tells no place in the bar but the frame's, and a cycle that holds the new
    // meter's bar line and its next beat: Qtractor writes only that one, which lies where the beats counted since
    // carry the place of the beat before it.
    const Case holdsTheBarLineAndTheNextBeat {
        { { 0.0, 4, 4 }, { 8.0, 3, 8 } }, 200.0, 48000.0, { 8192 }, 1.0, 4.0, 4.0
    };
    const std::vector<int> upTo1024 { 64, 256, 1024 };
    for (const auto& c : { Case { { { 0.0, 4, 4 }, { 4.0, 3, 4 } }, 120.0, 48000.0, cycles },
                           Case { { { 0.0, 3, 4 }, { 3.0, 5, 4 }, { 8.0, 2, 4 } }, 137.5, 44100.0, upTo1024 },
                           Case { { { 0.0, 2, 4 }, { 4.0, 7, 4 } }, 150.0, 48000.0, cycles },
                           Case { { { 0.0, 6, 8 }, { 3.0, 2, 4 } }, 120.0, 48000.0, cycles }, skipsABar,
                           holdsTheBarLineAndTheNextBeat })
    {
        const std::vector<Tempo> tempo { { 0.0, c.bpm, false, c.note } };
        const auto script = onMap (tempo, c.start, c.meters, c.rate);
        const auto from = sampleAt (tempo, c.shown, c.rate) - sampleAt (tempo, c.start, c.rate);
        const auto to = sampleAt (tempo, c.start + 24.0, c.rate) - sampleAt (tempo, c.start, c.rate);
        EXPECT_TRUE (playsQtractorsSong (script, from, to - from, 1.0, c.inCycles))
            << c.meters.size() << " meters from " << c.meters.front().numerator << "/" << c.meters.front().denominator
            << " at " << c.bpm << " BPM";
    }
}

TEST (SongGrid, QtractorsTempoInAnotherNoteLearntInCyclesOfSeveralBeatsPlacesTheSongNoFurtherThanItsBeat)
{
    // Tempos counted in eighths, in cycles that hold several of Qtractor's beats: until their pace shows the eighth,
    // the song runs at the quarter note guessed, and where it ran to at that pace tells nothing of where past the beat
    // that shows it the song lies. From there each sixteenth sounds once, no earlier than its place and within a cycle
    // of it.
    struct Case
    {
        Meter meter;
        double bpm, start;
        int cycle;
    };

    for (const auto& c : { Case { { 0.0, 1, 16 }, 132.966, 5.0, 8192 }, Case { { 0.0, 6, 8 }, 327.799, 0.0, 8192 },
                           Case { { 0.0, 6, 8 }, 327.799, 0.0, 4096 } })
    {
        const std::vector<Tempo> eighths { { 0.0, c.bpm, false, 0.5 } };
        const auto script = onMap (eighths, c.start, { c.meter });
        const auto from = sampleAt (eighths, c.start + 4.0) - sampleAt (eighths, c.start);
        const auto to = sampleAt (eighths, c.start + 16.0) - sampleAt (eighths, c.start);
        EXPECT_TRUE (playsQtractorsSong (script, from, to - from, 1.0, { c.cycle }))
            << c.meter.numerator << "/" << c.meter.denominator << " at " << c.bpm << " quarters a minute from beat "
            << c.start << ", cycles of " << c.cycle;
    }
}
