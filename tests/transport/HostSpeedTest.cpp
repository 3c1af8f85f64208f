#include "transport/HostSpeed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace
{
constexpr double rate = 48000.0, bpm = 120.0;

// A host at a speed, its frames rounded to whole ones, its song at its tempo in its frames, from frame 0 on; or
// through a ramp it reports at its first tempo, its song's pace growing by its tempo every ten seconds of its frames;
// looping where it has a loop.
struct SpeedHost
{
    double speed;
    bool ramps = false;
    juce::int64 sample = 0, offset = 0;
    std::optional<juce::AudioPlayHead::LoopPoints> loop {};

    juce::AudioPlayHead::PositionInfo block() const
    {
        const auto frame = offset + std::llround (speed * (double) sample);
        const auto seconds = (double) frame / rate;
        juce::AudioPlayHead::PositionInfo info;
        info.setIsPlaying (true);
        info.setIsLooping (loop.has_value());
        if (loop.has_value())
            info.setLoopPoints (*loop);
        info.setBpm (bpm);
        info.setTimeInSamples (frame);
        info.setPpqPosition (seconds * bpm / 60.0 * (ramps ? 1.0 + seconds / 20.0 : 1.0));
        return info;
    }
};

double play (HostSpeed& hostSpeed, SpeedHost& host, const std::vector<int>& sizes, int blocks)
{
    auto speed = 0.0;
    for (int i = 0; i < blocks; ++i)
    {
        const auto n = sizes[(size_t) i % sizes.size()];
        speed = hostSpeed.next (host.block(), n, rate, false);
        host.sample += n;
    }
    return speed;
}
} // namespace

TEST (HostSpeed, LearnsTheSpeedOfFramesRoundedToWholeOnesAboveOneFromTheirFirstMoveAlsoThroughARamp)
{
    for (const auto ramps : { false, true })
        for (const auto speed : { 0.5, 0.75, 1.25, 1.5, 2.0 })
            for (const auto& sizes :
                 std::vector<std::vector<int>> { { 1 }, { 7 }, { 4095 }, { 13, 500, 1, 4096, 77, 2 } })
            {
                // Below speed 1, frames stand through some blocks of one sample: a stand, as far as they tell.
                if (speed < 1.0 && sizes.size() == 1 && sizes.front() == 1)
                    continue;

                HostSpeed hostSpeed;
                SpeedHost host { speed, ramps };
                const auto context =
                    std::to_string (speed) + ", " + std::to_string (sizes.front()) + (ramps ? ", ramping" : "");

                // The first block's frames, rounded to a whole one, show a speed above 1; below 1, they may have
                // been nudged back, and only the third move shows it.
                if (speed > 1.0)
                    EXPECT_NEAR (play (hostSpeed, host, sizes, 2), speed, 1.0 / sizes.front()) << context;
                else
                    EXPECT_EQ (play (hostSpeed, host, sizes, 3), 1.0) << context;
                EXPECT_NEAR (play (hostSpeed, host, sizes, 4000), speed, 1.0e-3) << context;
            }
}

TEST (HostSpeed, LearnsTheSpeedOfASongThatPlaysPastTheEndOfTheLoopItHolds)
{
    // A loop over beats 0-4 and the song on from beat 18, where no wrap can fall: three moves below 1 show the speed.
    HostSpeed hostSpeed;
    SpeedHost host { 0.5 };
    host.offset = (juce::int64) (18.0 * 60.0 / bpm * rate);
    host.loop = juce::AudioPlayHead::LoopPoints { 0.0, 4.0 };
    EXPECT_NEAR (play (hostSpeed, host, { 4096 }, 4), 0.5, 1.0 / 4096.0);
}

TEST (HostSpeed, LearnsTheSpeedAboveOneFromItsFirstMoveInsideALoopOnlyWhereNoWrapCanFallInIt)
{
    // From beat 1.5, a block of 4096 samples at speed 2 moves the song by a third of a beat, and four times the tempo
    // by two thirds: a song that wrapped in it would lie a whole loop further on than any speed takes it.
    struct Case
    {
        const char* name;
        juce::AudioPlayHead::LoopPoints loop;
        double shown;
    };
    for (const auto& [name, loop, shown] : { Case { "a loop of two beats", { 0.0, 2.0 }, 2.0 },
                                             Case { "a loop of a fifth of a beat", { 1.7, 1.9 }, 1.0 } })
    {
        HostSpeed hostSpeed;
        SpeedHost host { 2.0 };
        host.offset = (juce::int64) (1.5 * 60.0 / bpm * rate);
        host.loop = loop;
        EXPECT_NEAR (play (hostSpeed, host, { 4096 }, 2), shown, 1.0 / 4096.0) << name;
    }
}

TEST (HostSpeed, HoldsTheSpeedItsFramesKeepToRatherThanMeasureItAgainEveryBlock)
{
    // Frames that move by a share of one more or less from block to block: the speed held is mended only where they
    // have moved a frame off it, never at two blocks running, so that the tempo it makes holds still while a ramp's
    // pace is measured.
    for (const auto& [speed, size] : { std::pair { 1.5, 2047 }, std::pair { 0.75, 7 }, std::pair { 1.25, 4095 } })
    {
        HostSpeed hostSpeed;
        SpeedHost host { speed };
        auto before = play (hostSpeed, host, { size }, 2);
        auto changedLast = false;
        for (int i = 0; i < 200; ++i)
        {
            const auto now = play (hostSpeed, host, { size }, 1);
            ASSERT_FALSE (changedLast && now != before) << speed << ", block " << i;
            changedLast = now != before;
            before = now;
        }
    }
}

TEST (HostSpeed, AHostAtSpeedOneStaysThereAndAStrayMoveOrARelocationShowsNoSpeed)
{
    struct Case
    {
        const char* name;
        std::vector<juce::int64> offsetsAfter; // the frame moved on by this much after each block
    };
    for (const auto& [name, offsets] :
         { Case { "exact", { 0, 0, 0, 0, 0, 0 } }, Case { "a frame off once", { 0, 1, 0, 0, 0, 0 } },
           Case { "a relocation", { 0, 0, 30000, 0, 0, 0 } },
           Case { "the same relocation twice, as a speed would move", { 0, 300, 300, 0, 0, 0 } },
           Case { "the same relocation twice, beyond any speed", { 0, 30000, 30000, 0, 0, 0 } } })
    {
        HostSpeed hostSpeed;
        SpeedHost host { 1.0 };
        for (const auto offset : offsets)
        {
            EXPECT_EQ (hostSpeed.next (host.block(), 512, rate, false), 1.0) << name;
            host.sample += 512;
            host.offset += offset;
        }
    }
}

TEST (HostSpeed, AFirstMoveWithTheSongThatTheNextDoesNotGoOnWithShowsNoSpeed)
{
    // Blocks of 512 samples: a first move forward by more is taken for a speed until the next shows it was a nudge or
    // a relocation; one the frames go back from tells nothing, and the speed it showed holds.
    struct Case
    {
        const char* name;
        double speed;
        std::vector<juce::int64> offsetsAfter; // the frame moved on by this much after each block
        std::vector<double> shown; // the speed at each block
    };
    constexpr auto nudged = 812.0 / 512.0;
    for (const auto& [name, speed, offsets, shown] :
         { Case { "a nudge, then a stand", 1.0, { 300, -512, 0, 0 }, { 1.0, nudged, 1.0, 1.0, 1.0 } },
           Case { "a nudge, then on at 1", 1.0, { 300, 0, 0, 0 }, { 1.0, nudged, 1.0, 1.0, 1.0 } },
           Case { "a relocation beyond any speed, then on at 1.5", 1.5, { 30000, 0, 0 }, { 1.0, 1.0, 1.5, 1.5 } },
           Case { "a move at 2, then a relocation back", 2.0, { 0, -30000, 0 }, { 1.0, 2.0, 2.0, 2.0 } } })
    {
        HostSpeed hostSpeed;
        SpeedHost host { speed };
        host.offset = 100000;
        for (size_t i = 0; i < shown.size(); ++i)
        {
            EXPECT_NEAR (hostSpeed.next (host.block(), 512, rate, false), shown[i], 1.0e-9) << name << ", block " << i;
            host.sample += 512;
            if (i < offsets.size())
                host.offset += offsets[i];
        }
    }
}

TEST (HostSpeed, KeepsItsSpeedThroughAStopAndARelocation)
{
    HostSpeed hostSpeed;
    SpeedHost host { 1.5 };
    ASSERT_EQ (play (hostSpeed, host, { 1024 }, 8), 1.5);

    hostSpeed.stopped();
    host.offset += 100000;
    EXPECT_EQ (play (hostSpeed, host, { 1024 }, 1), 1.5);
    host.offset += 30000;
    EXPECT_EQ (play (hostSpeed, host, { 1024 }, 3), 1.5);
}
