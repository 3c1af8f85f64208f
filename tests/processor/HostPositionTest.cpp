/*
 * Checks how HostPositionTracker, prepared for 48 kHz, rewrites the beat position a host reports
 * for each block. It should keep its own position, carried on from the previous block, where the
 * host's differs only by 1/1920-beat rounding, a tempo change or a rounded loop wrap. It should
 * take the host's position after a relocation or a stop. A second test checks that exact, rounded
 * and summed host positions play the same notes within a sample.
 */
#include "processor/HostPositionTracker.h"
#include "support/PlaybackRun.h"

#include <gtest/gtest.h>

namespace
{
juce::AudioPlayHead::PositionInfo playingAt (double ppq, double bpm = 120.0)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (true);
    info.setBpm (bpm);
    info.setPpqPosition (ppq);
    return info;
}

// Runs one block, 512 samples unless another length is given, through track, then returns the ppq
// that track leaves in the optional, which the tracker may have overwritten.
double tracked (HostPositionTracker& tracker, juce::AudioPlayHead::PositionInfo info, int numSamples = 512)
{
    juce::Optional<juce::AudioPlayHead::PositionInfo> position (info);
    tracker.track (position, numSamples, false);
    return *position->getPpqPosition();
}
} // namespace

TEST (HostPositionTracker, CarriesThePositionOnAndTakesTheHostsOnlyWhereItDeparts)
{
    // 512 samples at 120 BPM and 48 kHz are 0.0213333 beats.
    constexpr double blockBeats = 512.0 / 24000.0;

    struct Case
    {
        const char* name;
        juce::AudioPlayHead::PositionInfo second;
        double expected;
    };

    auto looping = playingAt (3.99);
    looping.setIsLooping (true);
    looping.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, 4.0 });

    // After a first block at beat 1.0 the carried position is 1.0213333. The host's 1961/1920 =
    // 1.0213542 counts as rounding of it, and beat 3.0 as a relocation. At 90 BPM the carried
    // step, worked out at 120 BPM, still wins.
    const Case cases[] {
        { "rounded to 1/1920", playingAt (std::round ((1.0 + blockBeats) * 1920.0) / 1920.0), 1.0 + blockBeats },
        { "a relocation", playingAt (3.0), 3.0 },
        { "a tempo change", playingAt (1.0 + blockBeats, 90.0), 1.0 + blockBeats },
    };

    for (const auto& c : cases)
    {
        // Each case gets a fresh tracker, so no carried position leaks from one case into the
        // next.
        HostPositionTracker tracker;
        tracker.prepare (48000.0);
        tracked (tracker, playingAt (1.0));
        EXPECT_DOUBLE_EQ (tracked (tracker, c.second), c.expected) << c.name;
    }

    // A loop wrap the host rounds lands where the carried position wraps.
    HostPositionTracker tracker;
    tracker.prepare (48000.0);
    tracked (tracker, looping);
    // 3.99 plus one block passes the loop end at 4.0 and wraps to 0.0113333, which the host gives
    // rounded to 1/1920.
    auto wrapped = playingAt (std::round ((3.99 + blockBeats - 4.0) * 1920.0) / 1920.0);
    wrapped.setIsLooping (true);
    wrapped.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, 4.0 });
    EXPECT_NEAR (tracked (tracker, wrapped), 3.99 + blockBeats - 4.0, 1.0e-12);

    // A start after a stop takes the host's position as it is.
    auto stopped = playingAt (1.0);
    // After this stopped block the next position is kept as the host rounds it, not replaced by
    // the carried 1.0213333.
    stopped.setIsPlaying (false);
    tracked (tracker, stopped);
    const auto rounded = std::round ((1.0 + blockBeats) * 1920.0) / 1920.0;
    EXPECT_DOUBLE_EQ (tracked (tracker, playingAt (rounded)), rounded);
}

TEST (HostPositionTracker, RoundedAndSummedHostPositionsPlayTheNotesOfExactOnes)
{
    // A one-bar loop with a five-step chainer, whose steps do not divide it.
    const auto play = [] (int blockSize, PositionStyle style)
    {
        PlaybackRun run (blockSize);
        run.playHead.style = style;
        run.processor.setValueToValueTree (761, 4.0f);
        run.playHead.looping = true;
        run.playHead.loopEndPpq = 4.0;
        run.run (24000 * 13);
        return run.events;
    };

    for (int blockSize : { 64, 1024 })
    {
        const auto expected = play (blockSize, PositionStyle::exact);
        ASSERT_GT (expected.size(), 80u);

        for (auto style : { PositionStyle::rounded, PositionStyle::summed })
        {
            const auto events = play (blockSize, style);
            ASSERT_EQ (events.size(), expected.size()) << blockSize << " style " << (int) style;
            for (size_t i = 0; i < events.size(); ++i)
                EXPECT_NEAR ((double) events[i].sample, (double) expected[i].sample, 1.0)
                    << blockSize << " style " << (int) style << " event " << i;
        }
    }
}
