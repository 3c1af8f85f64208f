#include "support/SongScript.h"

#include <gtest/gtest.h>

#include <algorithm>

// An LV2 host that, through JUCE's wrapper, gives its tempo, meter and bar count but no beat, as Ardour does: the
// song moves on at each block's tempo and keeps to the host's bars.
using namespace SongGrid;

namespace
{
constexpr auto lv2 = juce::AudioProcessor::wrapperType_LV2;
constexpr double rate = 48000.0;

// From sample from on, every sixteenth once and in order, with its key, each between its song time less early
// and its song time plus late, and a block more where lateByABlock is set. A song that runs ahead near the end
// strikes a step the host reaches only after it: the notes are judged against a song that goes on a little past
// the end.
::testing::AssertionResult strikesEachSixteenthOnce (const SongScript& script, juce::int64 from, juce::int64 length,
                                                     double early, double late, bool lateByABlock = false)
{
    const auto [expected, dueBeforeEnd] = notesDue (script, from, length, (juce::int64) (early + rate / 10.0));

    for (const auto& sizes : gridBlockSizes())
    {
        auto played = notesPlayed (script, length, sizes, PositionStyle::barsOnly, lv2);
        played.erase (std::remove_if (played.begin(), played.end(),
                                      [&] (const auto& e) { return e.sample < from - (juce::int64) early; }),
                      played.end());

        const auto lateHere = late + (lateByABlock ? *std::max_element (sizes.begin(), sizes.end()) : 0);

        for (size_t i = 0; i < std::max (dueBeforeEnd, played.size()); ++i)
        {
            if (i >= played.size() || i >= expected.size())
                return ::testing::AssertionFailure() << dueBeforeEnd << " notes expected, " << played.size()
                                                     << " played, " << describeBlockSizes (sizes);

            const auto off = (double) (played[i].sample - expected[i].sample);
            if (played[i].message.getNoteNumber() != expected[i].message.getNoteNumber() || off < -early
                || off > lateHere)
                return ::testing::AssertionFailure()
                    << "note " << i << ": key " << expected[i].message.getNoteNumber() << " due at "
                    << expected[i].sample << ", key " << played[i].message.getNoteNumber() << " played at "
                    << played[i].sample << ", " << describeBlockSizes (sizes);
        }
    }

    return ::testing::AssertionSuccess();
}
} // namespace

TEST (SongGrid, AnLv2HostThatGivesItsBarsButNoBeatPlaysThroughTempoStepsOnTheGrid)
{
    // 100 BPM, 180 from beat 16, back to 100 from beat 32, as Ardour's map changes tempo on a block's edge.
    auto steps = playFrom (0.0, 100.0, rate);
    steps.at (sampleOf (16.0, 100.0), [] (auto& t) { t.setTempo (180.0); })
        .at (sampleOf (16.0, 100.0) + sampleOf (16.0, 180.0), [] (auto& t) { t.setTempo (100.0); });
    const auto length = sampleOf (16.0, 100.0) + sampleOf (16.0, 180.0) + sampleOf (8.0, 100.0);

    EXPECT_TRUE (strikesEachSixteenthOnce (steps, 0, length, reportSlack, reportSlack));
}

TEST (SongGrid, AnLv2HostThatStartsInsideABarFindsItsBeatByItsFrameOrByItsNextBarLine)
{
    // At one tempo from the song's start the frame gives the beat at once.
    EXPECT_TRUE (strikesEachSixteenthOnce (playFrom (6.0), 0, sampleOf (6.0), reportSlack, reportSlack));

    // After a tempo change it does not: the song starts from the bar's start and takes the next bar line for its
    // own, which the host shows in the first block that starts on or after it; the notes are judged from a beat
    // after. Beat 10 at 60 BPM, after 8 beats at 120: the frame at 60 BPM would put the song at beat 6.
    SongScript changed { rate, 120.0, {} };
    changed.at (0,
                [] (auto& t)
                {
                    t.locate (8.0);
                    t.setTempo (60.0);
                    t.locate (10.0);
                    t.play();
                });
    const auto beatAfterBarLine = sampleOf (3.0, 60.0);
    EXPECT_TRUE (strikesEachSixteenthOnce (changed, beatAfterBarLine, beatAfterBarLine + sampleOf (6.0, 60.0),
                                           reportSlack, reportSlack, true));
}

TEST (SongGrid, AnLv2HostThatRampsItsTempoWithoutSayingSoStrikesEverySixteenthOnce)
{
    // Ramps of 16 beats, 100 to 180 BPM and back, through which the host gives the tempo each ramp starts at. Within
    // a bar the song can follow only what the bars before showed of the ramp: a note may lie up to two beats off.
    const auto rampSamples = (juce::int64) (16.0 / 140.0 * 60.0 * rate);
    auto ramps = playFrom (0.0, 100.0, rate);
    ramps.at (0, [=] (auto& t) { t.rampTempo (180.0, rampSamples, ScriptedTransport::RampReport::tempoAtRampStart); })
        .at (rampSamples,
             [=] (auto& t) { t.rampTempo (100.0, rampSamples, ScriptedTransport::RampReport::tempoAtRampStart); });
    const auto twoBeats = (double) sampleOf (2.0, 100.0);

    EXPECT_TRUE (strikesEachSixteenthOnce (ramps, 0, 2 * rampSamples + sampleOf (8.0, 100.0), twoBeats, twoBeats));
}

TEST (SongGrid, AnLv2HostThatGivesItsBarsAndItsTempoEveryBlockThroughARampTakesItsTempoOnceTheRampEnds)
{
    // A ramp of 20 BPM a second, the tempo given at each block's start, then 12 beats at the last tempo. From the
    // ramp's end the song moves at the tempo the host reports, not at the pace of the bars before: every
    // sixteenth sounds once, in turn, within a block of its place.
    const auto withinABlock = [] (double fromBpm, double toBpm, double seconds) -> ::testing::AssertionResult
    {
        const auto rampSamples = (juce::int64) (seconds * rate);
        auto ramp = playFrom (0.0, fromBpm, rate);
        ramp.at (0,
                 [=] (auto& t)
                 { t.rampTempo (toBpm, rampSamples, ScriptedTransport::RampReport::tempoAtBlockStart); });
        const auto from = rampSamples;
        const auto length = rampSamples + sampleOf (12.0, toBpm);

        auto expected = ramp.expected (length);
        expected.erase (std::remove_if (expected.begin(), expected.end(),
                                        [=] (const auto& e) { return e.sample < from; }),
                        expected.end());

        for (const auto& sizes : gridBlockSizes())
        {
            const auto block = *std::max_element (sizes.begin(), sizes.end()) + reportSlack;
            const auto played = notesPlayed (ramp, length + block, sizes, PositionStyle::barsOnly, lv2);
            const auto near = [&] (const TimedMidi& note, const TimedMidi& due)
            {
                return note.message.getNoteNumber() == due.message.getNoteNumber()
                    && std::abs (note.sample - due.sample) <= block;
            };
            auto note = std::find_if (played.begin(), played.end(), [&] (const auto& e) { return near (e, expected[0]); });

            for (size_t i = 0; i < expected.size(); ++i, ++note)
                if (note >= played.end() || ! near (*note, expected[i]))
                    return ::testing::AssertionFailure()
                        << "note " << i << ": key " << expected[i].message.getNoteNumber() << " due at "
                        << expected[i].sample << ", "
                        << (note < played.end() ? "key " + juce::String (note->message.getNoteNumber()) + " played at "
                                                      + juce::String (note->sample)
                                                : juce::String ("none played"))
                        << ", " << describeBlockSizes (sizes);
        }

        return ::testing::AssertionSuccess();
    };

    EXPECT_TRUE (withinABlock (100.0, 180.0, 4.0));
}
