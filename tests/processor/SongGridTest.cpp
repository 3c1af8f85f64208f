#include "support/SongScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

// What the plug-in plays where the host's transport moves: judged against the notes the song position alone
// calls for.
using namespace SongGrid;

TEST (SongGrid, TheScriptsOwnSongIsWhatASteadyRunPlays) { EXPECT_TRUE (playsTheSong (playFrom (0.0), 4 * 24000)); }

TEST (SongGrid, AJumpOntoAStepPlaysThatStep)
{
    struct Case
    {
        const char* name;
        SongScript script;
        juce::int64 length;
    };

    auto loopAt = [] (double start, double end, double bpm = 120.0)
    {
        SongScript script { 48000.0, bpm, {} };
        script.at (0, [start, end] (auto& t) { t.playLoop (start, end); });
        return script;
    };

    const Case cases[] {
        { "onto the third sixteenth of beat 8", playFrom (0.0).at (sampleOf (2.56), [] (auto& t) { t.locate (8.5); }),
          6 * 24000 },
        { "back onto beat 0", playFrom (0.0).at (sampleOf (0.512), [] (auto& t) { t.locate (0.0); }), 3 * 24000 },
        { "back onto the loop start in the first pass",
          loopAt (0.0, 3.0).at (sampleOf (0.512), [] (auto& t) { t.locate (0.0); }), 5 * 24000 },
        { "back onto the loop start in the second pass",
          loopAt (0.0, 3.0).at (sampleOf (3.512), [] (auto& t) { t.locate (0.0); }), 8 * 24000 },
        { "back onto a loop start between two samples in the fourth pass",
          loopAt (5.0, 8.0, 175.5).at (sampleOf (9.6, 175.5), [] (auto& t) { t.locate (5.0); }),
          sampleOf (16.0, 175.5) },
    };

    for (const auto& c : cases)
        for (const auto style : { PositionStyle::exact, PositionStyle::summed, PositionStyle::rounded })
            EXPECT_TRUE (playsTheSong (c.script, c.length, style)) << c.name << ", position style " << (int) style;
}

TEST (SongGrid, ALoopOfAHairsLengthPlaysOnWithoutFault)
{
    // Far more passes in one host block than an int counts.
    SongScript script;
    script.at (0, [] (auto& t) { t.playLoop (1.0, 1.0 + 1.0e-11); });

    for (const auto& sizes : gridBlockSizes())
    {
        Vuvedo2AudioProcessor p;
        const auto result = script.session().run (p, 3 * 8192, sizes);
        EXPECT_EQ (result.peak, 0.0f) << describeBlockSizes (sizes);
    }
}

TEST (SongGrid, AHostThatGivesNeitherBeatNorTempoPlaysTheSongAtTheDefaultTempo)
{
    EXPECT_TRUE (playsTheSong (playFrom (0.0), 10 * 48000, PositionStyle::sampleOnly));
}

TEST (SongGrid, AJumpOntoTheLoopEndOfAHostThatPlaysOnPastItFollowsTheSong)
{
    SongScript script;
    script.at (0, [] (auto& t) { t.playLoop (0.0, 3.0); }).at (sampleOf (2.56), [] (auto& t) { t.locate (3.0); });
    for (const auto style : { PositionStyle::exact, PositionStyle::summed, PositionStyle::rounded })
        EXPECT_TRUE (playsTheSong (script, 12 * 24000, style)) << "position style " << (int) style;
}

TEST (SongGrid, AStartOntoTheLoopEndOfAHostThatPlaysOnPastItFollowsTheSong)
{
    // A loop end that lies between two samples: the host stopped and started on its loop end plays on past it, from a
    // beat a part of a sample before it.
    SongScript script { 96000.0, 214.514, {} };
    script.at (0, [] (auto& t) { t.playLoop (0.0, 1.0); })
        .at (sampleOf (3.3, 214.514, 96000.0), [] (auto& t) { t.stop(); })
        .at (sampleOf (5.0, 214.514, 96000.0),
             [] (auto& t)
             {
                 t.locate (1.0);
                 t.play();
             });
    for (const auto style : { PositionStyle::exact, PositionStyle::summed, PositionStyle::rounded })
        EXPECT_TRUE (playsTheSong (script, sampleOf (9.0, 214.514, 96000.0), style))
            << "position style " << (int) style;
}

TEST (SongGrid, AStartOnTheLoopEndOfAHostThatPlaysOnPastItFollowsTheSong)
{
    // After a tempo change the beat of a host that rounds it to ticks is the tick itself, right on the loop end; an
    // exact host's lies up to half a sample before it.
    const std::vector<ScriptedTransport::TempoPoint> tempos { { 0.0, 150.0 }, { 1.0, 205.7 } };
    SongScript script { 96000.0, 150.0, {} };
    script.at (0,
               [tempos] (auto& t)
               {
                   t.setTempoMap (tempos);
                   t.setLoop (2.0, 3.0);
                   t.setLooping (true);
                   t.locate (3.0);
                   t.play();
               });
    for (const auto style : { PositionStyle::exact, PositionStyle::summed, PositionStyle::rounded })
        EXPECT_TRUE (playsTheSong (script, sampleOf (3.0, 205.7, 96000.0), style)) << "position style " << (int) style;
}

TEST (SongGrid, AHostThatRepeatsOrSkipsAFewSamplesHasItsNotesFollowItsSong)
{
    struct Case
    {
        const char* name;
        double bpm;
        double from;
        int by;
        PositionStyle style;
    };

    // Moved where no sixteenth lies within the samples repeated or skipped.
    const Case cases[] {
        { "a 256-sample block played again at 20 BPM", 20.0, 1.1, -256, PositionStyle::exact },
        { "a 40-sample block played again at 120 BPM", 120.0, 1.1, -40, PositionStyle::exact },
        { "40 samples skipped at 120 BPM", 120.0, 1.1, 40, PositionStyle::exact },
        { "40 samples played again by a host that sums its beats", 120.0, 1.1, -40, PositionStyle::summed },
        { "40 samples played again by a host that rounds its beats", 120.0, 1.1, -40, PositionStyle::rounded },
    };

    for (const auto& c : cases)
    {
        const auto at = sampleOf (c.from, c.bpm);
        auto script = playFrom (0.0, c.bpm);
        script.at (at, [target = (double) (at + c.by) * c.bpm / 60.0 / 48000.0] (auto& t) { t.locate (target); });
        EXPECT_TRUE (playsTheSong (script, at + sampleOf (3.0, c.bpm), c.style)) << c.name;
    }
}

TEST (SongGrid, ARoundingHostStaysOnTheSongAfterATempoChange)
{
    SongScript script { 96000.0, 175.5, {} };
    script.at (0, [] (auto& t) { t.play(); }).at (122880, [] (auto& t) { t.setTempo (97.3); });
    EXPECT_TRUE (playsTheSong (script, 122880 + sampleOf (4.0, 97.3, 96000.0), PositionStyle::rounded));
}

TEST (SongGrid, ATempoDropInsideAShortBlockKeepsTheBeatsStepsInTheirPlaces)
{
    // A drop inside a block of a few samples, which plays it at the old tempo: the song runs ahead of the host a few
    // samples after the beat's step and waits for it, while that step is on its way. The step sounds in its place, and
    // the beat's later steps on the host's grid, not late by the wait.
    struct Drop
    {
        double fromBpm, toBpm, rate;
    };

    for (const auto& drop : { Drop { 378.739, 51.2231, 44100.0 }, Drop { 254.566, 53.6814, 48000.0 } })
    {
        const std::vector<ScriptedTransport::TempoPoint> tempos { { 0.0, drop.fromBpm }, { 3.0, drop.toBpm } };
        const auto script = onMap (tempos, 0.0, { { 0.0, 4, 4 } }, drop.rate);

        for (const auto style : { PositionStyle::exact, PositionStyle::summed })
            EXPECT_TRUE (strikesEachSixteenthWithin (script, 0, sampleAt (tempos, 4.5, drop.rate), style,
                                                     juce::AudioProcessor::wrapperType_VST3,
                                                     [] (const BlockDrift& block) -> Allowance {
                                                         return { block.ahead, 1.0 + juce::jmax (0.0, block.drift) };
                                                     },
                                                     { { 1 }, { 7 }, { 13 }, { 64 } }))
                << drop.fromBpm << " to " << drop.toBpm << " BPM, position style " << (int) style;
    }
}

TEST (SongGrid, ATempoThatChangesBetweenABeatsStartAndItsReportPlaysThatBeatsStepsOnTheNewTempo)
{
    // The beat's first step is reported five samples after the beat begins; the tempo changes within them, so the song
    // is further into the beat than those samples at the new tempo give where it drops (at 24 BPM each sample at 120
    // is four more), and not as far where it rises.
    for (const auto& [from, to] : { std::pair { 120.0, 24.0 }, std::pair { 24.0, 120.0 } })
        for (const juce::int64 after : { 1, 3, 4 })
        {
            auto script = playFrom (0.0, from);
            script.at (sampleOf (4.0, from) + after, [to = to] (auto& t) { t.setTempo (to); });
            const auto length = sampleOf (4.0, from) + after + sampleOf (1.5, to);

            for (const auto style : { PositionStyle::exact, PositionStyle::summed, PositionStyle::noBeat })
                EXPECT_TRUE (playsTheSong (script, length, style))
                    << from << " to " << to << " BPM " << after << " samples into the beat, position style "
                    << (int) style;
        }
}

TEST (SongGrid, ATempoThatRisesRightAfterABeatsReportPlaysThatBeatsLaterStepsOnTheirPlaces)
{
    // The beat's first step is reported five samples after the beat begins; the tempo rises a few samples later, where
    // the song at the new tempo has yet to reach the report: the beat's later steps follow it by as many samples as the
    // first did, not by the few the old tempo's samples make at the new one.
    struct Rise
    {
        double fromBpm, toBpm, rate;
        juce::int64 after;
    };

    for (const auto& rise : { Rise { 24.0, 120.0, 48000.0, 6 }, Rise { 24.0, 120.0, 48000.0, 12 },
                              Rise { 24.0, 120.0, 48000.0, 19 }, Rise { 60.0, 390.0, 96000.0, 10 } })
    {
        auto script = playFrom (0.0, rise.fromBpm, rise.rate);
        const auto change = sampleOf (4.0, rise.fromBpm, rise.rate) + rise.after;
        script.at (change, [to = rise.toBpm] (auto& t) { t.setTempo (to); });
        const auto length = change + sampleOf (1.5, rise.toBpm, rise.rate);

        for (const auto style : { PositionStyle::exact, PositionStyle::summed, PositionStyle::noBeat })
            EXPECT_TRUE (playsTheSong (script, length, style))
                << rise.fromBpm << " to " << rise.toBpm << " BPM " << rise.after << " samples into the beat at "
                << rise.rate << " Hz, position style " << (int) style;
    }
}

TEST (SongGrid, ATransportThatStallsOnAStepStrikesItOnceAndFollowsTheSongWhenItMovesOn)
{
    // At 60 BPM a sixteenth is longer than the largest block: the song the plug-in runs on from the stall's
    // first block reaches no further step. A start inside a chainer step plays its block from the first step,
    // so the host that stalls from its start does so on a chainer step.
    constexpr double bpm = 60.0;
    constexpr juce::int64 stood = 10 * 48000;
    const auto stall = sampleOf (0.5, bpm);

    auto midSong = playFrom (2.0, bpm);
    midSong.at (stall, [] (auto& t) { t.setStalled (true); })
        .at (stall + stood, [] (auto& t) { t.setStalled (false); });

    SongScript fromTheStart { 48000.0, bpm, {} };
    fromTheStart
        .at (0,
             [] (auto& t)
             {
                 t.locate (2.0);
                 t.setStalled (true);
                 t.play();
             })
        .at (stood, [] (auto& t) { t.setStalled (false); });

    // Stalled on beat 0, where a beat on a tick may be rounded, it rolls on a few samples into a block of every size
    // the grid plays, so that the block before is split too short to move the song beyond that rounding.
    constexpr juce::int64 splitBlock = 40;
    juce::int64 largestBlock = 0;
    for (const auto& sizes : gridBlockSizes())
        largestBlock = std::max<juce::int64> (largestBlock, *std::max_element (sizes.begin(), sizes.end()));
    SongScript onBeatZero { 48000.0, bpm, {} };
    onBeatZero
        .at (0,
             [] (auto& t)
             {
                 t.setStalled (true);
                 t.play();
             })
        .at (stood - stood % largestBlock + splitBlock, [] (auto& t) { t.setStalled (false); });

    // An LV2 host gives its position in every block it stands, as Ardour does, or, as one that writes only where its
    // song leaves its last position, because it does.
    for (const auto* script : { &midSong, &fromTheStart, &onBeatZero })
        for (const auto& [style, format] :
             { std::pair { PositionStyle::exact, juce::AudioProcessor::wrapperType_VST3 },
               std::pair { PositionStyle::summed, juce::AudioProcessor::wrapperType_VST3 },
               std::pair { PositionStyle::rounded, juce::AudioProcessor::wrapperType_VST3 },
               std::pair { PositionStyle::ardour, juce::AudioProcessor::wrapperType_LV2 },
               std::pair { PositionStyle::barsAndBeatInBar, juce::AudioProcessor::wrapperType_LV2 } })
            EXPECT_TRUE (playsTheSong (*script, stall + stood + sampleOf (2.0, bpm), style, reportSlack, format))
                << (script == &midSong            ? "mid-song, "
                        : script == &fromTheStart ? "from the start, "
                                                  : "on beat 0, ")
                << "position style " << (int) style;
}

TEST (SongGrid, ATransportThatStandsThroughBlocksLongerThanItsFirstStrikesNoStepUntilItRollsOn)
{
    // Its first block runs the song short of the second step; a later one it stands through would run it past.
    constexpr double bpm = 190.0;
    const std::vector<int> sizes { 13, 500, 1, 4096 };
    const auto rollsOn = sampleOf (0.5, bpm);
    SongScript script { 48000.0, bpm, {} };
    script
        .at (0,
             [] (auto& t)
             {
                 t.setStalled (true);
                 t.play();
             })
        .at (rollsOn, [] (auto& t) { t.setStalled (false); });

    const auto length = rollsOn + sampleOf (2.0, bpm);
    const auto expected = script.expected (length);
    for (const auto& [style, format] : { std::pair { PositionStyle::exact, juce::AudioProcessor::wrapperType_VST3 },
                                         std::pair { PositionStyle::rounded, juce::AudioProcessor::wrapperType_VST3 },
                                         std::pair { PositionStyle::ardour, juce::AudioProcessor::wrapperType_LV2 } })
    {
        const auto played = notesPlayed (script, length, sizes, style, format);
        ASSERT_EQ (played.size(), expected.size()) << "position style " << (int) style;
        for (size_t i = 0; i < played.size(); ++i)
            EXPECT_NEAR ((double) played[i].sample, (double) expected[i].sample, reportSlack)
                << "note " << i << ", position style " << (int) style;
    }
}

TEST (SongGrid, ATransportThatStandsBetweenSamplesFromItsStartFollowsTheSongInPlaceOnceItRollsOn)
{
    // At 66 BPM and 44.1 kHz beat 1 lies a part of a sample past one: a host that rounds its beat to ticks reports it
    // on its tick, 21 samples from the next, the same in every short block it stands through. Rolled on at any point
    // of that tick, the song is heard in its place. A sixteenth is longer than the largest block, so that no step is
    // reached before the host stood.
    constexpr double bpm = 66.0, rate = 44100.0;
    for (const juce::int64 stood : { 20000, 20008, 20016, 20024 })
    {
        SongScript script { rate, bpm, {} };
        script
            .at (0,
                 [] (auto& t)
                 {
                     t.locate (1.0);
                     t.setStalled (true);
                     t.play();
                 })
            .at (stood, [] (auto& t) { t.setStalled (false); });

        for (const auto style : { PositionStyle::exact, PositionStyle::summed, PositionStyle::rounded })
            EXPECT_TRUE (playsTheSong (script, stood + sampleOf (2.0, bpm, rate), style))
                << "stood " << stood << " samples, position style " << (int) style;
    }
}

TEST (SongGrid, ARoundingHostLandingOffItsTicksAfterATempoChangeStrikesEachStepOnce)
{
    // Between two steps, off the ticks. At 97.3 BPM a half tick is 7.7 samples: a host that rounds its beat
    // puts the song no further off.
    auto script = playFrom (4.0);
    script.at (16384,
               [] (auto& t)
               {
                   t.setTempo (97.3);
                   t.locate (2.1001);
               });
    const auto length = 16384 + sampleOf (4.0, 97.3);

    for (const auto style : { PositionStyle::exact, PositionStyle::summed })
        EXPECT_TRUE (playsTheSong (script, length, style)) << "position style " << (int) style;
    EXPECT_TRUE (playsTheSong (script, length, PositionStyle::rounded, 7));
}

TEST (SongGrid, AHostThatStopsGivingItsBeatWhilePlayingGoesOnWithItsSong)
{
    // Its beat is not its sample count at its tempo: it played its first two beats at 90 BPM.
    constexpr double slower = 90.0;
    const auto faster = sampleOf (2.0, slower);
    const auto stopsGiving = faster + sampleOf (3.1);

    for (const auto style : { PositionStyle::noBeat, PositionStyle::sampleOnly })
    {
        auto script = playFrom (0.0, slower);
        script.at (faster, [] (auto& t) { t.setTempo (120.0); })
            .at (stopsGiving, [style] (auto& t) { t.setPositionStyle (style); });
        const auto length = stopsGiving + sampleOf (4.0);
        const auto expected = script.expected (length);

        for (const auto format : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_LV2 })
            for (const auto& sizes : gridBlockSizes())
                EXPECT_TRUE (sameEvents (expected, notesPlayed (script, length, sizes, PositionStyle::exact, format),
                                         reportSlack))
                    << "position style " << (int) style << ", "
                    << juce::AudioProcessor::getWrapperTypeDescription (format) << ", " << describeBlockSizes (sizes);
    }
}

TEST (SongGrid, AHostThatGivesNoBeatWrapsItsLoopWhereItsSongReachesTheLoopEnd)
{
    // Its song is the plug-in's own clock, which is exact: at 103.48 BPM, 0.002 beats short of the loop end lie 56
    // samples before it, which blocks of a few samples reach first.
    SongScript script { 48000.0, 103.48, {} };
    script.at (0, [] (auto& t) { t.playLoop (0.0, 6.0); });
    EXPECT_TRUE (playsTheSong (script, sampleOf (15.0, 103.48), PositionStyle::noBeat));
}

TEST (SongGrid, ARoundingHostThatGivesNoSampleCountPlaysTheSong)
{
    // Its sample count stays 0 while its beat moves on: it does not stand still.
    EXPECT_TRUE (playsTheSong (playFrom (0.0), 10 * 48000, PositionStyle::roundedWithoutSampleCount));
}

TEST (SongGrid, AJumpOutOfTheLoopRightAfterAWrapPlaysTheKeysOfTheSongWhereItLands)
{
    // A loop of three beats; in the block after the one in which it wrapped, the host jumps past the loop. A
    // jump within the wrap's first few samples would cut the note the loop start has on its way: at the
    // smallest blocks the host jumps a few blocks later.
    SongScript loop;
    loop.at (0, [] (auto& t) { t.playLoop (0.0, 3.0); });

    for (const auto& sizes : gridBlockSizes())
    {
        const auto starts = loop.session().blockStarts (sampleOf (4.0), sizes);
        const auto jumpAt =
            *std::find_if (starts.begin(), starts.end(), [] (auto s) { return s > sampleOf (3.0) + 2 * noteDelay; });

        auto script = loop;
        script.at (jumpAt, [] (auto& t) { t.locate (5.0); });

        for (const auto style : { PositionStyle::exact, PositionStyle::summed, PositionStyle::rounded })
        {
            const auto length = jumpAt + sampleOf (8.0);
            EXPECT_TRUE (sameEvents (script.expected (length), notesPlayed (script, length, sizes, style), reportSlack))
                << describeBlockSizes (sizes) << ", position style " << (int) style;
        }
    }
}
