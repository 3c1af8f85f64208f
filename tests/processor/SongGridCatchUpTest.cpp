#include "support/SongScript.h"

#include <gtest/gtest.h>

// A VST3 host tells a tempo step inside a buffer only at the next buffer's start: the song plays that buffer on at the
// old tempo, and the next one finds the host's song ahead by several sixteenths. The host did not jump, so each
// sixteenth the song catches up over sounds once, in order, with its key, late by no more than the song fell behind.
using namespace SongGrid;

TEST (SongGrid, ASongThatCatchesUpWithItsHostStrikesEachSixteenthItCrossesOnce)
{
    struct Step
    {
        double fromBpm, toBpm, atBeat;
    };

    // Each step falls early in a buffer of 8192 samples at 48 kHz, and the next buffer finds the host's song two
    // sixteenths past the song's within the beat, or three up to the next beat's first: just past it, or, in the
    // last, right on it, where the song lands on the next step's start having crossed the steps before it.
    for (const auto& step : { Step { 100.0, 300.0, 4.0 }, Step { 90.0, 300.0, 8.0 }, Step { 110.0, 400.0, 7.0 },
                              Step { 100.0, 380.0, 4.0 }, Step { 100.0, 375.0, 4.0 } })
    {
        const std::vector<ScriptedTransport::TempoPoint> tempos { { 0.0, step.fromBpm }, { step.atBeat, step.toBpm } };
        EXPECT_TRUE (
            strikesEachSixteenthWithin (onMap (tempos, 0.0), 0, sampleAt (tempos, step.atBeat + 3.0),
                                        PositionStyle::exact, juce::AudioProcessor::wrapperType_VST3,
                                        [] (const BlockDrift& block) {
                                            return Allowance { block.ahead, 1.0 + juce::jmax (0.0, block.drift) };
                                        },
                                        { { 8192 } }))
            << step.fromBpm << " to " << step.toBpm << " BPM on beat " << step.atBeat;
    }
}

TEST (SongGrid, ArdoursFirstStartInATempoOfWholeNotesStrikesEachSixteenthItsFirstBufferPasses)
{
    // 98 whole notes a minute in 2/4, which a fresh plug-in plays as quarter notes until Ardour's positions show the
    // note: its first buffer falls behind by several sixteenths, which the second buffer catches up over, late by up
    // to a buffer.
    const std::vector<ScriptedTransport::TempoPoint> tempos { { 0.0, 392.0, false, 4.0 } };
    for (const auto block : { 4096, 8192 })
        EXPECT_TRUE (strikesEachSixteenthWithin (onMap (tempos, 0.0, { { 0.0, 2, 4 } }), 0, sampleAt (tempos, 8.0),
                                                 PositionStyle::ardour, juce::AudioProcessor::wrapperType_LV2,
                                                 [block] (const BlockDrift&) {
                                                     return Allowance { 0.0, (double) block };
                                                 },
                                                 { { block } }))
            << "blocks of " << block;
}
