#include "support/SongScript.h"

#include <gtest/gtest.h>

#include <algorithm>

// Ardour 7.3's LV2 positions (see SongGridArdourTest) with tempos in every note its map offers, and with tempo points
// that change only the note the tempo counts: the plug-in learns the note from the positions Ardour writes at every
// cycle, and each sixteenth must sound once, with its key, where Ardour's map puts it.
using namespace SongGrid;

namespace
{
using Tempo = ScriptedTransport::TempoPoint;
using Meter = ScriptedTransport::MeterPoint;

::testing::AssertionResult playsArdoursMap (const SongScript& script, juce::int64 from, juce::int64 length,
                                            const std::vector<std::vector<int>>& sizes)
{
    return strikesEachSixteenthWithin (script, from, length, PositionStyle::ardour,
                                       juce::AudioProcessor::wrapperType_LV2, inTicks, sizes);
}
} // namespace

TEST (SongGrid, ArdoursTempoPointThatChangesOnlyTheNoteIsLearntAgain)
{
    // 120 quarters a minute, then 120 eighths from beat 16; the reverse; and 120 quarters, then 120 halves. From the
    // second block after the point on, every sixteenth lies in its place.
    const std::vector<std::vector<Tempo>> songs {
        { { 0.0, 120.0, false, 1.0 }, { 16.0, 60.0, false, 0.5 } },
        { { 0.0, 60.0, false, 0.5 }, { 16.0, 120.0, false, 1.0 } },
        { { 0.0, 120.0, false, 1.0 }, { 16.0, 240.0, false, 2.0 } },
    };

    for (const auto& tempos : songs)
        for (const auto block : { 64, 1024, 4096, 8192 })
            EXPECT_TRUE (playsArdoursMap (onMap (tempos, 0.0, { { 0.0, 4, 4 } }), sampleAt (tempos, 16.0) + 2 * block,
                                          sampleAt (tempos, 28.0), { { block } }))
                << tempos[0].note << " then " << tempos[1].note << " quarter notes a count, blocks of " << block;
}

TEST (SongGrid, ArdoursTempoInEveryNoteItOffersIsLearnt)
{
    // 120 quarters a minute counted in each note Ardour offers, 150 from beat 9. A first start, before the positions
    // show the note, strikes no sixteenth twice; played again, every sixteenth lies in its place.
    for (const auto note : { 4.0, 2.0, 4.0 / 3.0, 1.0, 0.5, 0.25, 0.125, 0.0625 })
    {
        const std::vector<Tempo> tempos { { 0.0, 120.0, false, note }, { 9.0, 150.0, false, note } };
        const auto end = sampleAt (tempos, 16.0);

        auto again = onMap (tempos, 0.0, { { 0.0, 4, 4 } });
        const auto restart = sampleAt (tempos, 2.0) + 8192;
        again.at (sampleAt (tempos, 2.0), [] (auto& t) { t.stop(); });
        again.at (restart,
                  [] (auto& t)
                  {
                      t.locate (0.0);
                      t.play();
                  });

        for (const auto block : { 64, 256, 1024, 4096 })
        {
            const auto first = onMap (tempos, 0.0, { { 0.0, 4, 4 } });
            const auto played =
                notesPlayed (first, end, { block }, PositionStyle::ardour, juce::AudioProcessor::wrapperType_LV2);
            const auto twice = std::adjacent_find (played.begin(), played.end(),
                                                   [] (const auto& a, const auto& b)
                                                   { return a.message.getNoteNumber() == b.message.getNoteNumber(); });
            EXPECT_TRUE (twice == played.end() && played.size() <= first.expected (end).size())
                << played.size() << " notes played, a note of " << note << " quarters, blocks of " << block;

            EXPECT_TRUE (playsArdoursMap (again, restart, restart + end, { { block } }))
                << "played again, a note of " << note << " quarters, blocks of " << block;
        }
    }
}

TEST (SongGrid, ArdoursFirstStartInsideASongOfOneTempoPlaysFromItsFirstBufferInTheNoteTheFrameShows)
{
    // A fresh plug-in started on beat 5 of a song of 120 quarters a minute, counted in each note Ardour offers: the
    // frame at the tempo shows the note, and every sixteenth lies in its place from the first buffer on.
    for (const auto note : { 4.0, 2.0, 4.0 / 3.0, 0.5, 0.25, 0.125, 0.0625 })
    {
        const std::vector<Tempo> tempos { { 0.0, 120.0, false, note } };
        for (const auto& meter : { Meter { 0.0, 4, 4 }, Meter { 0.0, 2, 2 } })
            EXPECT_TRUE (playsArdoursMap (onMap (tempos, 5.0, { meter }), 0, sampleAt (tempos, 4.0),
                                          { { 64 }, { 1024 }, { 4096 }, { 8192 } }))
                << "a note of " << note << " quarters, " << meter.numerator << "/" << meter.denominator;
    }
}

TEST (SongGrid, ArdoursStartHalfABeatBeforeABarLineInMetersOfLongBeatsPlaysFromItsPlace)
{
    // Ardour rounds a place half a beat into a bar's last beat to the next bar's start, where the beat is a half or a
    // whole note. At tempos and rates where that place lies between two samples, a start there, and a locate there
    // while the song rolls, plays from the place.
    struct Song
    {
        Meter meter;
        double place, bpm, rate;
    };
    const Song songs[] {
        { { 0.0, 2, 2 }, 3.0, 110.0, 44100.0 },  { { 0.0, 2, 2 }, 15.0, 97.0, 48000.0 },
        { { 0.0, 3, 2 }, 11.0, 110.0, 44100.0 }, { { 0.0, 4, 2 }, 7.0, 133.0, 96000.0 },
        { { 0.0, 2, 1 }, 6.0, 110.0, 44100.0 },  { { 0.0, 3, 1 }, 22.0, 101.0, 48000.0 },
    };

    for (const auto& song : songs)
    {
        const std::vector<Tempo> tempos { { 0.0, song.bpm } };
        const auto beats = [&] (double b) { return sampleAt (tempos, b, song.rate); };
        EXPECT_TRUE (
            playsArdoursMap (onMap (tempos, song.place, { song.meter }, song.rate), 0, beats (3.0), gridBlockSizes()))
            << song.meter.numerator << "/" << song.meter.denominator << ", a start on beat " << song.place;

        auto locate = onMap (tempos, 0.0, { song.meter }, song.rate);
        const auto at = beats (2.3);
        locate.at (at, [place = song.place] (auto& t) { t.locate (place); });
        EXPECT_TRUE (playsArdoursMap (locate, 0, at + beats (3.0), gridBlockSizes()))
            << song.meter.numerator << "/" << song.meter.denominator << ", a locate onto beat " << song.place;
    }
}
