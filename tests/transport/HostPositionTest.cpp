#include "host/HostSession.h"
#include "transport/HostPositionTracker.h"
#include "support/PlaybackRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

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

double tracked (HostPositionTracker& tracker, juce::AudioPlayHead::PositionInfo info, int numSamples = 512)
{
    juce::Optional<juce::AudioPlayHead::PositionInfo> position (info);
    tracker.track (position, numSamples, false);
    return *position->getPpqPosition();
}

// jalv on JACK at 140 BPM in 4/4, blocks of 256 at 48 kHz: a report where the transport changes, with the bar and no
// beat while a timebase master rolls it.
namespace JalvAt140
{
constexpr int block = 256;
constexpr double bpm = 140.0, rate = 48000.0;

double beatAt (juce::int64 frame) { return (double) frame * bpm / 60.0 / rate; }

juce::Optional<juce::AudioPlayHead::PositionInfo> report (juce::int64 frame, bool playing, bool bar)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (playing);
    info.setTimeInSamples (frame);
    // The processor keeps the last tempo a host gave.
    info.setBpm (bpm);
    if (bar)
    {
        info.setBarCount (frame / (4 * 48000 * 60 / 140));
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    }
    return info;
}
} // namespace JalvAt140

// An LV2 host in 4/4 at 120 BPM whose bar and beat within it the patched wrapper made a beat, at a frame.
juce::AudioPlayHead::PositionInfo barsAt (juce::int64 frame, double ppq)
{
    auto info = playingAt (ppq);
    const auto bar = std::floor (ppq / 4.0);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    info.setTimeInSamples (frame);
    info.setBarCount ((juce::int64) bar);
    info.setPpqPositionOfLastBarStart (bar * 4.0);
    return info;
}

// Qtractor's position at its beat from the song's start (from 0) in a meter of one tempo, as the wrapper passes on its
// time:beat (the beat within the bar) and time:barBeat (the beats before the bar), with its tempo as it counts it.
juce::AudioPlayHead::PositionInfo qtractorsBeat (juce::int64 frame, int beat, int numerator, int denominator,
                                                 double bpm)
{
    const auto bar = beat / numerator, inBar = beat % numerator + 1;
    const auto perBeat = 4.0 / denominator;
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (true);
    info.setBpm (bpm);
    info.setTimeInSamples (frame);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, denominator });
    info.setBarCount (bar);
    info.setPpqPositionOfLastBarStart ((inBar - bar * numerator) * perBeat);
    info.setPpqPosition (inBar * perBeat);
    return info;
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

    const Case cases[] {
        { "rounded to 1/1920", playingAt (std::round ((1.0 + blockBeats) * 1920.0) / 1920.0), 1.0 + blockBeats },
        { "a relocation", playingAt (3.0), 3.0 },
        { "a tempo change", playingAt (1.0 + blockBeats, 90.0), 1.0 + blockBeats },
    };

    for (const auto& c : cases)
    {
        HostPositionTracker tracker;
        tracker.prepare (48000.0);
        tracked (tracker, playingAt (1.0));
        EXPECT_DOUBLE_EQ (tracked (tracker, c.second), c.expected) << c.name;
    }

    // A loop wrap the host rounds lands where the carried position wraps.
    HostPositionTracker tracker;
    tracker.prepare (48000.0);
    tracked (tracker, looping);
    auto wrapped = playingAt (std::round ((3.99 + blockBeats - 4.0) * 1920.0) / 1920.0);
    wrapped.setIsLooping (true);
    wrapped.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, 4.0 });
    EXPECT_NEAR (tracked (tracker, wrapped), 3.99 + blockBeats - 4.0, 1.0e-12);

    // A start after a stop takes the host's position as it is.
    auto stopped = playingAt (1.0);
    stopped.setIsPlaying (false);
    tracked (tracker, stopped);
    const auto rounded = std::round ((1.0 + blockBeats) * 1920.0) / 1920.0;
    EXPECT_DOUBLE_EQ (tracked (tracker, playingAt (rounded)), rounded);
}

TEST (HostPositionTracker, ASongCarriedAheadOfAHostThatRoundsToTicksWaitsAtTheLoopEndForItsWrap)
{
    // Blocks of one sample at 110 BPM, where a tick of 1/1920 is 13.6 samples, in a loop to 4. The host gives no
    // sample, so its first beat, rounded up by 0.3 tick, is carried on 4 samples ahead of its song, which reaches
    // the loop end 10.3 ticks later.
    constexpr double bpm = 110.0, rate = 48000.0, loopEnd = 4.0;
    constexpr double perSample = bpm / 60.0 / rate, tick = 1.0 / 1920.0, start = loopEnd - 10.3 * tick;
    const auto hostAt = [&] (double song)
    {
        auto info = playingAt (std::round (song * 1920.0) / 1920.0, bpm);
        info.setIsLooping (true);
        info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, loopEnd });
        return info;
    };

    HostPositionTracker tracker;
    tracker.prepare (rate);
    auto song = start;
    for (; song < loopEnd; song += perSample)
        ASSERT_LE (tracked (tracker, hostAt (song), 1), loopEnd) << "host at " << song;

    const auto wrapped = tracked (tracker, hostAt (song - loopEnd), 1);
    EXPECT_EQ (tracker.getMove(), HostMove::movesOn);
    EXPECT_NEAR (wrapped, 0.0, tick);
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

TEST (HostPositionTracker, OnlyAHostWhoseBeatsSitOnTicksHasItsBeatTakenFromTheSample)
{
    // 512-sample blocks at 48 kHz; 120.004 BPM after 6 beats at 120 puts the beat the sample makes at that
    // tempo a fifth of a tick after the song's.
    constexpr double slower = 120.0, faster = 120.004;
    const auto blockBeats = [] (double bpm) { return 512.0 * bpm / 60.0 / 48000.0; };
    const auto fromSample = [] (juce::int64 sample, double bpm) { return (double) sample * bpm / 60.0 / 48000.0; };
    const auto rounded = [] (double ppq) { return std::round (ppq * 1920.0) / 1920.0; };

    struct Block
    {
        double ppq, bpm;
        juce::int64 sample;
        double expected;
    };

    struct Case
    {
        const char* name;
        std::vector<Block> blocks;
    };

    const auto afterChange = 6.0 + blockBeats (faster);
    const auto offTick = 6.0 + 0.3 / 1920.0;
    const Case cases[] {
        { "an exact host changing tempo on a tick",
          { { 6.0 - blockBeats (slower), slower, 143488, 6.0 - blockBeats (slower) },
            { 6.0, faster, 144000, 6.0 },
            { afterChange, faster, 144512, afterChange } } },
        { "an exact host starting on a tick after a tempo change",
          { { 6.0, faster, 144000, fromSample (144000, faster) }, { afterChange, faster, 144512, afterChange } } },
        { "an exact host starting off a tick after a tempo change", { { offTick, faster, 144000, offTick } } },
        { "a host rounding to ticks",
          { { rounded (fromSample (31203, slower)), slower, 31203, fromSample (31203, slower) },
            { rounded (fromSample (31715, slower)), slower, 31715, fromSample (31715, slower) } } },
    };

    for (const auto& c : cases)
    {
        HostPositionTracker tracker;
        tracker.prepare (48000.0);

        for (size_t i = 0; i < c.blocks.size(); ++i)
        {
            const auto& b = c.blocks[i];
            auto info = playingAt (b.ppq, b.bpm);
            info.setTimeInSamples (b.sample);
            EXPECT_NEAR (tracked (tracker, info), b.expected, 1.0e-12) << c.name << ", block " << i;
        }
    }
}

TEST (HostPositionTracker, AnExactHostsNotesFollowASmallTempoChangeAtEveryBlockSize)
{
    // At 120.004 BPM from beat 6 the song's notes come 1 in 30000 sooner than at 120.
    constexpr juce::int64 changeAt = 144000;
    constexpr juce::int64 length = 10 * 24000;

    HostSession steady;
    steady.transportAt (0, [] (auto& t) { t.play(); });
    HostSession changed = steady;
    changed.transportAt (changeAt, [] (auto& t) { t.setTempo (120.004); });

    Vuvedo2AudioProcessor reference;
    NoteList expected;
    for (auto e : noteOnsOf (steady.run (reference, length, { 512 }).midiOut))
        if (e.sample >= changeAt)
            expected.push_back (
                { changeAt + juce::roundToInt ((double) (e.sample - changeAt) * 120.0 / 120.004), e.message });
    ASSERT_GE (expected.size(), 8u);

    for (const auto& sizes : sweepBlockSizes())
    {
        Vuvedo2AudioProcessor p;
        NoteList later;
        for (const auto& e : noteOnsOf (changed.run (p, length, sizes).midiOut))
            if (e.sample >= changeAt)
                later.push_back (e);

        EXPECT_TRUE (sameEvents (expected, later, 1)) << describeBlockSizes (sizes);
    }
}

TEST (HostPositionTracker, TellsWhetherTheHostMovedOnStoodJumpedOrDriftedAtAPaceItShowed)
{
    // Blocks of 512 samples at 120 BPM and 48 kHz: 0.0213333 beats each.
    constexpr double blockBeats = 512.0 / 24000.0;

    struct Report
    {
        double ppq;
        juce::int64 sample;
        double bpm = 120.0;
        double loopEnd = 0.0; // a loop from 0 where above 0
        int length = 512;
    };

    struct Case
    {
        const char* name;
        std::vector<Report> reports;
        HostMove last;
    };

    // A host that rounds its beat to ticks of 1/1920, 12.5 samples here, through blocks of one sample, with a sample
    // count that never moves: standing on a tick for 60 blocks, and running on through 37 blocks over three ticks.
    std::vector<Report> standsOnATick, runsOnATick;
    for (int b = 0; b < 60; ++b)
        standsOnATick.push_back ({ 1.0, 0, 120.0, 0.0, 1 });
    for (int b = 0; b < 37; ++b)
        runsOnATick.push_back ({ 1.0 + std::round (b / 12.5) / 1920.0, 0, 120.0, 0.0, 1 });

    // A host whose song moves 2 % faster than its tempo says, as on a ramp it reports the start tempo of.
    std::vector<Report> ramp;
    for (int b = 0; b < 8; ++b)
        ramp.push_back ({ b * blockBeats * 1.02, b * 512 });

    auto rampThenJump = ramp;
    rampThenJump.push_back ({ 8 * blockBeats * 1.02 + 0.25, 8 * 512 });

    // The same host looping, its loop end inside the ninth block: the tenth starts as far into the loop as its
    // pace took it past the end.
    const auto loopEnd = 8.5 * blockBeats * 1.02;
    std::vector<Report> rampThroughWrap;
    for (int b = 0; b < 10; ++b)
        rampThroughWrap.push_back ({ std::fmod (b * blockBeats * 1.02, loopEnd), b * 512, 120.0, loopEnd });

    // A host whose song speeds up by 100 BPM a second while it reports 120 BPM throughout.
    std::vector<Report> speedingUp;
    for (int b = 0; b < 40; ++b)
    {
        const auto seconds = b * 512 / 48000.0;
        speedingUp.push_back ({ 2.0 * seconds + 100.0 / 60.0 / 2.0 * seconds * seconds, b * 512 });
    }

    // A host whose song moves 15 % further every block than the block before while it reports 120 BPM throughout, as
    // through a steep ramp at long blocks; and one whose song moves half as far every block, then back by a tenth of
    // a block.
    std::vector<Report> steepRamp;
    auto steepPpq = 0.0;
    for (int b = 0; b < 12; ++b, steepPpq += blockBeats * std::pow (1.15, b))
        steepRamp.push_back ({ steepPpq, b * 512 });

    std::vector<Report> halvingThenBack;
    auto halvingPpq = 1.0;
    for (int b = 0; b < 4; ++b, halvingPpq += blockBeats * std::pow (0.5, b))
        halvingThenBack.push_back ({ halvingPpq, b * 512 });
    halvingThenBack.push_back ({ halvingThenBack.back().ppq - 0.1 * blockBeats, 4 * 512 });

    const Case cases[] {
        { "runs on", { { 1.0, 0 }, { 1.0 + blockBeats, 512 } }, HostMove::movesOn },
        { "stands or plays its last block again",
          { { 1.0, 0 }, { 1.0 + blockBeats, 512 }, { 1.0 + blockBeats, 512 } },
          HostMove::repeats },
        { "goes back to where an earlier block began",
          { { 1.0, 0 }, { 1.0 + blockBeats, 512 }, { 1.0 + 2 * blockBeats, 1024 }, { 1.0, 0 } },
          HostMove::jumps },
        { "goes back by half a block",
          { { 1.0, 0 }, { 1.0 + blockBeats, 512 }, { 1.0 + 1.5 * blockBeats, 768 } },
          HostMove::jumps },
        { "drifts at the pace it has shown", ramp, HostMove::movesOn },
        { "jumps by a quarter beat in that drift", rampThenJump, HostMove::jumps },
        { "drifts at that pace through a loop wrap", rampThroughWrap, HostMove::movesOn },
        { "drifts at a pace that changes on, as on a fast ramp", speedingUp, HostMove::movesOn },
        { "drifts at a pace that changes by far more than a drift every block", steepRamp, HostMove::movesOn },
        { "goes back in a ramp that halves its pace every block", halvingThenBack, HostMove::jumps },
        { "changes its tempo", { { 1.0, 0 }, { 1.0 + blockBeats, 512, 90.0 } }, HostMove::movesOn },
        { "stands on a tick through blocks shorter than the tick", standsOnATick, HostMove::repeats },
        { "runs on through blocks shorter than the tick it rounds to", runsOnATick, HostMove::movesOn },
    };

    for (const auto& c : cases)
    {
        HostPositionTracker tracker;
        tracker.prepare (48000.0);

        for (const auto& r : c.reports)
        {
            auto info = playingAt (r.ppq, r.bpm);
            info.setTimeInSamples (r.sample);
            if (r.loopEnd > 0.0)
            {
                info.setIsLooping (true);
                info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, r.loopEnd });
            }
            tracked (tracker, info, r.length);
        }

        EXPECT_EQ (tracker.getMove(), c.last) << c.name;
    }
}

TEST (HostPositionTracker, APassOfALoopAroundARampStartsAtTheTempoTheHostReportsNotAtThePaceItsSongReachedAtTheLoopsEnd)
{
    // Blocks of 4096 samples at 120 BPM and 48 kHz, a host whose song moves half as fast again as its tempo says, as
    // near the end of a ramp it reports at its first tempo, and a loop whose end lies halfway into the sixth block:
    // past the wrap the song moves at the tempo again, as where that ramp begins.
    constexpr int block = 4096;
    constexpr double blockBeats = block / 24000.0, rampBeats = 1.5 * blockBeats, loopEnd = 5.5 * rampBeats;

    HostPositionTracker tracker;
    tracker.prepare (48000.0);
    const auto track = [&] (double ppq)
    {
        auto info = playingAt (ppq);
        info.setIsLooping (true);
        info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, loopEnd });
        juce::Optional<juce::AudioPlayHead::PositionInfo> position (info);
        tracker.track (position, block, false);
        return *position->getBpm();
    };

    for (int b = 0; b < 6; ++b)
        track (b * rampBeats);
    EXPECT_NEAR (track (0.5 * blockBeats), 120.0, 1.0e-9) << "the block the host wrapped into";
    EXPECT_NEAR (track (1.5 * blockBeats), 120.0, 1.0e-9) << "the block after";
}

TEST (HostPositionTracker, AnLv2SongRunsThroughTheCycleInWhichJacksTimebaseMasterLeavesAndStartsWhereALocatePutsIt)
{
    // jalv on JACK at 140 BPM, blocks of 256: reports come only where the transport changes, with the bar and no
    // beat while a timebase master rolls it. The frame before a block's report is where the song had run on to.
    using namespace JalvAt140;

    struct Case
    {
        const char* name;
        bool barsBefore, barAtStand;
        juce::int64 framesBack;
        bool playsThrough, barAfter;
    };

    // The master leaves: JACK stands two cycles back, a whole number of them, and rolls on without the bar. A locate
    // stands a cycle wherever it lands: whole cycles back it looks the same until the transport rolls on with the
    // bar, anywhere else it stops the song at once, as a stop does.
    const Case cases[] {
        { "the master leaves: the transport stands two cycles back without the bar", true, false, 2 * block, true,
          false },
        { "the master leaves: the transport stands where it ran on to", true, false, 0, true, false },
        { "the transport stops with its master", true, true, 0, false, false },
        { "the transport stops without a master", false, false, 0, false, false },
        { "the transport stops far back", true, false, 20 * block, false, false },
        { "a locate two cycles back: the master gives the bar again", true, false, 2 * block, true, true },
        { "a locate three cycles back", true, false, 3 * block, false, true },
        { "a locate back by less than a cycle", true, false, 111, false, true },
        { "a locate back by a cycle and a half", true, false, 384, false, true },
    };

    for (const auto& c : cases)
    {
        HostPositionTracker tracker;
        tracker.prepare (48000.0);

        auto position = report (0, true, c.barsBefore);
        tracker.track (position, block, true);
        for (int b = 1; b < 40; ++b)
        {
            juce::Optional<juce::AudioPlayHead::PositionInfo> none;
            tracker.track (none, block, true);
        }

        // The stand at or a little behind the frame the song ran on to, then the transport rolling on from it,
        // without a bar where the master left: the song runs on through the stand, or starts where a locate put it.
        const juce::int64 songFrame = 40 * block;
        const juce::int64 standFrame = songFrame - c.framesBack;
        position = report (standFrame, false, c.barAtStand);
        tracker.track (position, block, true);
        EXPECT_EQ (position->getIsPlaying(), c.playsThrough) << c.name;
        if (c.playsThrough)
        {
            EXPECT_EQ (tracker.getMove(), HostMove::movesOn) << c.name;
            EXPECT_NEAR (*position->getPpqPosition(), beatAt (songFrame), 1.0e-9) << c.name;
        }
        if (! c.playsThrough && ! c.barAfter)
            continue;

        const auto landing = c.barAfter ? standFrame : songFrame + block;
        position = report (standFrame, true, c.barAfter);
        tracker.track (position, block, true);
        EXPECT_EQ (tracker.getMove(), c.barAfter ? HostMove::starts : HostMove::movesOn) << c.name;
        EXPECT_NEAR (*position->getPpqPosition(), beatAt (landing), 1.0e-9) << c.name;

        juce::Optional<juce::AudioPlayHead::PositionInfo> none;
        tracker.track (none, block, true);
        EXPECT_EQ (tracker.getMove(), HostMove::movesOn) << c.name;
        EXPECT_NEAR (*none->getPpqPosition(), beatAt (landing + block), 1.0e-9) << c.name;
    }
}

TEST (HostPositionTracker, AnLv2HostThatStoodRollsOnWhereItsFramesRunOnByAShortBlockThoughItsBeatStaysOnItsTick)
{
    // Ardour stands at its start, then rolls on in a block of one sample: its beat, rounded to ticks of 12.5 samples
    // here, stays at 0, but its frame moves on by the sample.
    struct Case
    {
        const char* name;
        juce::int64 frame;
        HostMove move;
    };
    for (const auto& c : { Case { "frames ran on by the block", 1, HostMove::movesOn },
                           Case { "frames stood", 0, HostMove::repeats } })
    {
        HostPositionTracker tracker;
        tracker.prepare (48000.0);
        const auto track = [&] (juce::int64 frame, int numSamples)
        {
            juce::Optional<juce::AudioPlayHead::PositionInfo> position (barsAt (frame, 0.0));
            tracker.track (position, numSamples, true);
            return tracker.getMove();
        };
        track (0, 512);
        ASSERT_EQ (track (0, 512), HostMove::repeats) << c.name;
        ASSERT_EQ (track (0, 1), HostMove::repeats) << c.name;
        EXPECT_EQ (track (c.frame, 512), c.move) << c.name;
    }
}

TEST (HostPositionTracker, AnLv2StandWithinAFramesRoundingOfWhereTheSongRanOnToRunsThroughWhetherOrNotItsFramesLag)
{
    // An LV2 host's frames, handed on in the plug-in's samples, lie up to a frame off where they ran on to. jalv on
    // JACK at 140 BPM, blocks of 256, in bar 0 throughout: a master rolls the transport, leaves (or not) two cycles
    // back so that the frames lag the song from then on, a new master gives the bar again, and then leaves, the
    // transport standing a frame off where the song ran on to.
    using namespace JalvAt140;

    for (const auto lags : { false, true })
        for (const juce::int64 off : { -1, 1 })
        {
            const auto name =
                std::string (lags ? "lagging frames" : "frames on time") + ", a frame " + (off < 0 ? "short" : "past");
            HostPositionTracker tracker;
            tracker.prepare (48000.0);

            // Where the host's frames stand from the song's, in the cycle ahead of block b.
            juce::int64 lag = 0;
            const auto track = [&] (int b, bool playing, bool bar)
            {
                auto position = report ((juce::int64) b * block - lag, playing, bar);
                tracker.track (position, block, true);
                return position;
            };
            const auto runOn = [&] (int from, int to)
            {
                for (int b = from; b < to; ++b)
                {
                    juce::Optional<juce::AudioPlayHead::PositionInfo> none;
                    tracker.track (none, block, true);
                }
            };

            track (0, true, true);
            runOn (1, 40);
            if (lags)
            {
                lag = 2 * block;
                ASSERT_TRUE (track (40, false, false)->getIsPlaying()) << name;
                lag += block;
                track (41, true, false);
            }
            else
            {
                runOn (40, 42);
            }
            runOn (42, 60);
            track (60, true, true);
            runOn (61, 80);

            lag -= off;
            const auto stand = track (80, false, false);
            EXPECT_TRUE (stand->getIsPlaying()) << name;
            EXPECT_EQ (tracker.getMove(), HostMove::movesOn) << name;
            EXPECT_NEAR (*stand->getPpqPosition(), beatAt (80 * block), 1.0e-9) << name;
        }
}

TEST (HostPositionTracker, AnLv2HostsFramesWithinTheirRoundingRunOnWhetherOrNotTheyLag)
{
    // An LV2 host that writes its position at every cycle, its frames handed on in the plug-in's samples up to a frame
    // off where they ran on to, as at a speed other than 1. jalv's reports at 140 BPM, blocks of 256: a master rolls
    // the transport and leaves (or not) two cycles back, so that the frames lag the song from then on, each a frame
    // short or past in turn.
    using namespace JalvAt140;

    for (const auto lags : { false, true })
    {
        const auto name = std::string (lags ? "lagging frames" : "frames on time");
        HostPositionTracker tracker;
        tracker.prepare (rate);

        juce::int64 lag = 0;
        const auto track = [&] (int b, juce::int64 off, bool playing, bool bar)
        {
            auto position = report ((juce::int64) b * block - lag + off, playing, bar);
            tracker.track (position, block, true);
            return position;
        };

        for (int b = 0; b < 40; ++b)
            track (b, 0, true, true);
        if (lags)
        {
            lag = 2 * block;
            ASSERT_TRUE (track (40, 0, false, false)->getIsPlaying()) << name;
            lag += block;
        }
        else
        {
            track (40, 0, true, false);
        }

        for (int b = 41; b < 60; ++b)
        {
            const auto position = track (b, b % 2 == 0 ? 1 : -1, true, false);
            EXPECT_EQ (tracker.getMove(), HostMove::movesOn) << name << ", block " << b;
            EXPECT_NEAR (*position->getPpqPosition(), beatAt ((juce::int64) b * block), 1.0e-9)
                << name << ", block " << b;
        }
    }
}

TEST (HostPositionTracker, QtractorsTempoNoteIsLearntFromThePaceOfItsBeatsWhetherOrNotItsFramesLag)
{
    // Qtractor in 6/8 with its tempo entered as 120 eighths a minute, on JACK at 48 kHz in cycles of 256: a position at
    // its start and at each eighth, stamped with the first cycle at or after it, as the wrapper passes on its time:beat
    // (the beat within the bar) and time:barBeat (the beats before the bar). Its transport stands for a cycle two
    // cycles back (or not) before its first eighth, so that its frames lag the song from then on. By its fourth eighth
    // its beats have shown the note: the song plays at 60 quarter notes a minute.
    constexpr int cycle = 256;
    constexpr double rate = 48000.0, framesPerEighth = 24000.0;

    for (const auto lags : { false, true })
    {
        const auto name = std::string (lags ? "lagging frames" : "frames on time");
        HostPositionTracker tracker;
        tracker.prepare (rate);

        juce::int64 lag = 0;
        juce::Optional<juce::AudioPlayHead::PositionInfo> position;
        for (int c = 0; c <= 4 * (int) framesPerEighth / cycle + 2; ++c)
        {
            const auto songFrame = (juce::int64) c * cycle;
            const auto eighth = (int) std::floor ((double) songFrame / framesPerEighth);
            position.reset();
            if (c == 2 && lags)
            {
                lag = 2 * cycle;
                juce::AudioPlayHead::PositionInfo stand;
                stand.setTimeInSamples (songFrame - lag);
                stand.setBpm (120.0);
                position = stand;
                lag += cycle;
            }
            else if (eighth * framesPerEighth > (double) (songFrame - cycle))
            {
                position = qtractorsBeat (songFrame - lag, eighth, 6, 8, 120.0);
            }

            tracker.track (position, cycle, true);
            ASSERT_TRUE (position.hasValue() && position->getIsPlaying()) << name << ", cycle " << c;
        }

        EXPECT_NEAR (*position->getBpm(), 60.0, 1.0e-6) << name;
    }
}

TEST (HostPositionTracker, QtractorsSongWaitsAtEachBeatItHasYetToWriteUntilItsBeatsShowTheNote)
{
    // Qtractor in 2/4 with its tempo entered as 240 sixteenths a minute (60 quarter notes), on JACK at 48 kHz in cycles
    // of 256: read as quarter notes, its count runs four times too fast until its beats show the note, by its second
    // beat. No block begins more than a cycle past the beat Qtractor writes next, and none between its positions goes
    // back from where the last one ran to.
    constexpr int cycle = 256;
    constexpr double rate = 48000.0, framesPerBeat = 48000.0;

    HostPositionTracker tracker;
    tracker.prepare (rate);
    auto written = 0;
    auto ranTo = 0.0;
    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    for (int c = 0; c <= 4 * (int) framesPerBeat / cycle; ++c)
    {
        const auto frame = (juce::int64) c * cycle;
        const auto beat = (int) std::floor ((double) frame / framesPerBeat);
        position.reset();
        const auto writes = c == 0 || beat > written;
        if (writes)
        {
            written = beat;
            position = qtractorsBeat (frame, beat, 2, 4, 240.0);
        }

        tracker.track (position, cycle, true);
        ASSERT_TRUE (position.hasValue() && position->getIsPlaying()) << "cycle " << c;
        const auto ofACycle = cycle * *position->getBpm() / 60.0 / rate;
        const auto end = *position->getPpqPosition() + ofACycle;
        EXPECT_LE (end, written + 1.0 + 2.0 * ofACycle + 1.0e-9) << "cycle " << c;
        if (! writes)
        {
            EXPECT_GE (end, ranTo - 1.0e-9) << "cycle " << c;
        }
        ranTo = end;
    }

    EXPECT_NEAR (*position->getBpm(), 60.0, 1.0e-6);
}

TEST (HostPositionTracker, QtractorsTempoNoteShowsFromItsFirstBeatAfterAStartOnTheSongsStart)
{
    // Qtractor at 60 quarter notes a minute with its tempo entered in another note, played from the song's start on
    // JACK at 48 kHz in cycles of 256: its start and first beat, stamped up to a cycle late, show the note. From the
    // block it writes that beat in, the song plays at 60 quarter notes a minute from that beat.
    constexpr int cycle = 256;
    constexpr double rate = 48000.0, framesPerQuarter = 48000.0;

    struct Case
    {
        int numerator, denominator;
        double count;
    };
    const Case cases[] { { 2, 4, 240.0 }, { 6, 8, 120.0 }, { 2, 2, 30.0 }, { 3, 4, 15.0 } };

    for (const auto& c : cases)
    {
        const auto name = std::to_string (c.numerator) + "/" + std::to_string (c.denominator) + " at "
            + std::to_string ((int) c.count);
        const auto framesPerBeat = 4.0 / c.denominator * framesPerQuarter;
        const auto firstBeat = (juce::int64) std::ceil (framesPerBeat / cycle) * cycle;

        HostPositionTracker tracker;
        tracker.prepare (rate);
        juce::Optional<juce::AudioPlayHead::PositionInfo> position;
        for (juce::int64 frame = 0; frame <= firstBeat; frame += cycle)
        {
            position.reset();
            if (frame == 0 || frame == firstBeat)
                position = qtractorsBeat (frame, frame == 0 ? 0 : 1, c.numerator, c.denominator, c.count);
            tracker.track (position, cycle, true);
        }

        ASSERT_TRUE (position.hasValue()) << name;
        EXPECT_NEAR (*position->getBpm(), 60.0, 1.0e-6) << name;
        EXPECT_NEAR (*position->getPpqPosition(), 4.0 / c.denominator, cycle / framesPerQuarter) << name;
    }
}

TEST (HostPositionTracker, QtractorsTempoNoteIsLearntAgainAfterAPointThatChangesOnlyTheNote)
{
    // Qtractor in 4/4 at 120 quarter notes a minute, then from its second bar at 120 eighths a minute, on JACK at
    // 48 kHz in cycles of 256: the count stays, and the beats after the point show the eighth. By the second beat
    // after the point the song plays at 60 quarter notes a minute, within a cycle of that beat.
    constexpr int cycle = 256;
    constexpr double rate = 48000.0, point = 4.0;
    const auto frameOf = [] (double beat)
    { return beat <= point ? beat * 24000.0 : point * 24000.0 + (beat - point) * 48000.0; };

    HostPositionTracker tracker;
    tracker.prepare (rate);
    auto written = 0;
    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    for (juce::int64 frame = 0; written < point + 2.0; frame += cycle)
    {
        position.reset();
        if (frame == 0 || frameOf (written + 1) <= (double) frame)
        {
            written = frame == 0 ? 0 : written + 1;
            position = qtractorsBeat (frame, written, 4, 4, 120.0);
        }
        tracker.track (position, cycle, true);
    }

    ASSERT_TRUE (position.hasValue());
    EXPECT_NEAR (*position->getBpm(), 60.0, 1.0e-6);
    EXPECT_NEAR (*position->getPpqPosition(), point + 2.0, cycle / 48000.0);
}

TEST (HostPositionTracker, QtractorsSongRunAtANoteItsBeatsHaveNotShownMeasuresNoPaceOfItsOwn)
{
    // Qtractor in 4/4 at 63.7082 halves a minute (127.4164 quarter notes), played from the song's start on JACK at
    // 48 kHz in cycles of 8191: its first beat comes three cycles late in a beat of four, too few to show the note, and
    // the song, run at the count in quarter notes, lies far behind it there. Until its beats show the note no block
    // takes the song past where Qtractor's lies at the block's end by more than a cycle.
    constexpr int cycle = 8191;
    constexpr double rate = 48000.0, count = 63.7082, framesPerBeat = 60.0 * rate / (2.0 * count);

    HostPositionTracker tracker;
    tracker.prepare (rate);
    auto written = 0;
    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    for (juce::int64 frame = 0; written < 2; frame += cycle)
    {
        position.reset();
        if (frame == 0 || (written + 1) * framesPerBeat <= (double) frame)
        {
            written = frame == 0 ? 0 : written + 1;
            position = qtractorsBeat (frame, written, 4, 4, count);
        }
        tracker.track (position, cycle, true);

        ASSERT_TRUE (position.hasValue());
        const auto end = *position->getPpqPosition() + cycle * *position->getBpm() / 60.0 / rate;
        EXPECT_LE (end, (double) (frame + 2 * cycle) / framesPerBeat) << "frame " << frame;
    }
}

TEST (HostPositionTracker, QtractorsBeatBeyondItsBarAfterAStartPastAMeterChangeTellsNoPlace)
{
    // Qtractor at 120 quarter notes a minute, in 4/1 for a bar and 2/8 from there, started on the second bar's first
    // beat, on JACK at 48 kHz in cycles of 256: it counts its beats from the song's start, so each eighth it writes
    // after the change reads beyond its bar of one quarter, the first a whole bar past the bar's start. Such a beat
    // places nothing: every block lies within a cycle of the song, none on the next bar before Qtractor writes it.
    constexpr int cycle = 256;
    constexpr double rate = 48000.0, framesPerEighth = 12000.0;
    constexpr juce::int64 start = 16 * 24000;
    constexpr int beatsBefore = 4;

    HostPositionTracker tracker;
    tracker.prepare (rate);
    auto written = 0;
    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    for (juce::int64 frame = start; written < 8; frame += cycle)
    {
        position.reset();
        if (frame == start || (written + 1) * framesPerEighth <= (double) (frame - start))
        {
            written = frame == start ? 0 : written + 1;
            const auto bar = 1 + written / 2, counted = beatsBefore + written;
            position = qtractorsBeat (frame, 0, 2, 8, 120.0);
            position->setBarCount (bar);
            position->setPpqPositionOfLastBarStart ((counted - 4 * bar + 1) * 0.5);
            position->setPpqPosition ((counted - 2 * bar + 1) * 0.5);
        }
        tracker.track (position, cycle, true);

        ASSERT_TRUE (position.hasValue());
        EXPECT_NEAR (*position->getPpqPosition(), 1.0 + (double) (frame - start) / 24000.0, cycle / 24000.0)
            << "frame " << frame;
    }
}

TEST (HostPositionTracker, ArdoursBeatWithinABarOfEighthsCountsTheQuarterNotesIntoItsBeat)
{
    // Ardour 7 in 7/8 at 90 BPM, played from the start at 1024 samples a block through two bars: its beat within
    // the bar is the whole eighths and the quarter notes into the eighth, made a beat by the patched wrapper.
    constexpr double quartersPerBlock = 1024.0 * 90.0 / 60.0 / 48000.0;
    constexpr double quartersPerBar = 3.5, quartersPerBeat = 0.5;

    HostPositionTracker tracker;
    tracker.prepare (48000.0);
    tracker.countBarsLikeArdour();

    for (int block = 0; block < 220; ++block)
    {
        const auto song = block * quartersPerBlock;
        const auto bar = std::floor (song / quartersPerBar);
        const auto intoBar = song - bar * quartersPerBar;
        const auto eighths = std::floor (intoBar / quartersPerBeat);
        const auto barBeat = eighths + (intoBar - eighths * quartersPerBeat);

        juce::AudioPlayHead::PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (90.0);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 7, 8 });
        info.setTimeInSamples (block * 1024);
        info.setBarCount ((juce::int64) bar);
        info.setPpqPositionOfLastBarStart (bar * quartersPerBar);
        info.setPpqPosition (bar * quartersPerBar + barBeat * quartersPerBeat);

        juce::Optional<juce::AudioPlayHead::PositionInfo> position (info);
        tracker.track (position, 1024, true);
        ASSERT_NEAR (*position->getPpqPosition(), song, 1.0e-6) << "block " << block;
        ASSERT_EQ (tracker.getMove(), block == 0 ? HostMove::starts : HostMove::movesOn) << "block " << block;
    }
}

TEST (HostPositionTracker, AnLv2PositionNoHostMeansIsNotReadAndOneBeyondItsTempoIsNoRun)
{
    // An LV2 host in 4/4 at 120 BPM from beat 9, its frames running on by blocks of 1024, its bar and beat within it
    // made a beat by the patched wrapper; its tenth position spoiled. 1024 samples at 120 BPM and 48 kHz are 0.0426667
    // beats. A meter of 1025 beats puts the song in bar 0, whose start lies far behind where it ran to.
    constexpr int block = 1024;
    constexpr double blockBeats = block / 24000.0;
    using Position = juce::AudioPlayHead::PositionInfo;

    const auto report = [] (juce::int64 frame, double ppq, int numerator = 4, bool bars = true)
    {
        const auto barLength = numerator * 1.0;
        const auto bar = std::floor (ppq / barLength);
        Position info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, 4 });
        info.setTimeInSamples (frame);
        if (bars)
        {
            info.setBarCount ((juce::int64) bar);
            info.setPpqPositionOfLastBarStart (bar * barLength);
            info.setPpqPosition (ppq);
        }
        return info;
    };

    struct Case
    {
        const char* name;
        std::function<Position (juce::int64 frame, double ppq)> spoiled;
        HostMove move;
        bool carried;
        // A host that gives only its frame and tempo, as a JACK transport without a timebase master.
        bool bars = true;
    };

    const Case cases[] {
        { "a beat within the bar beyond the bar",
          [&] (juce::int64 frame, double ppq)
          {
              auto info = report (frame, ppq);
              info.setPpqPosition (*info.getPpqPositionOfLastBarStart() + 5.5);
              return info;
          },
          HostMove::movesOn, true },
        { "a meter of 1025 beats", [&] (juce::int64 frame, double ppq) { return report (frame, ppq, 1025); },
          HostMove::movesOn, true },
        { "a frame beyond 2^53",
          [&] (juce::int64, double ppq) { return report ((juce::int64 { 1 } << 53) + 2, ppq, 4, false); },
          HostMove::movesOn, true, false },
        { "a song moved on three and a half times as far as its tempo takes it",
          [&] (juce::int64 frame, double ppq) { return report (frame, ppq + 2.5 * blockBeats); }, HostMove::movesOn,
          false },
        { "a song moved on four and a half times as far as its tempo takes it",
          [&] (juce::int64 frame, double ppq) { return report (frame, ppq + 3.5 * blockBeats); }, HostMove::jumps,
          false },
    };

    for (const auto& c : cases)
    {
        HostPositionTracker tracker;
        tracker.prepare (48000.0);

        auto ranOn = 0.0;
        for (int b = 0; b <= 10; ++b)
        {
            const auto frame = (juce::int64) b * block;
            const auto song = 9.0 + b * blockBeats;
            juce::Optional<Position> position (b < 10 ? report (frame, song, 4, c.bars) : c.spoiled (frame, song));
            tracker.track (position, block, true);

            if (b == 10)
            {
                EXPECT_EQ (tracker.getMove(), c.move) << c.name;
                if (c.carried)
                {
                    EXPECT_NEAR (*position->getPpqPosition(), ranOn, 1.0e-9) << c.name;
                }
            }
            ranOn = *position->getPpqPosition() + blockBeats;
        }
    }
}

TEST (HostPositionTracker, AnLv2HostsBeatOnATickRightAfterOneOffTheTicksIsItsOwn)
{
    // An LV2 host's bar and beat within it, in blocks of 512 samples at 120 BPM and 48 kHz whose song moves three
    // samples' worth less than the tempo over a block, as through a ramp the host reports at its first tempo: its
    // second beat lands on a tick (beat 5), further from where the song ran on at the tempo than an exact host's
    // reporting explains, by less than a tick. Its first lay off the ticks: it rounds nothing, and its own beat holds.
    constexpr double perSample = 120.0 / 60.0 / 48000.0;
    const std::pair<juce::int64, double> blocks[] { { 0, 5.0 - 509.0 * perSample }, { 512, 5.0 } };

    HostPositionTracker tracker;
    tracker.prepare (48000.0);

    for (const auto& [frame, ppq] : blocks)
    {
        juce::Optional<juce::AudioPlayHead::PositionInfo> position (barsAt (frame, ppq));
        tracker.track (position, 512, true);
        EXPECT_NEAR (*position->getPpqPosition(), ppq, 1.0e-9) << "frame " << frame;
    }
}

TEST (HostPositionTracker, AnLv2HostsFirstRunOnFromAStartOrALandingIsItsOwnAtAnyPaceForward)
{
    // Blocks of 512 samples at 120 BPM and 48 kHz, the frames running on by the block but where they jump: a song that
    // then moves five times as far as the tempo takes it, as inside a ramp it reports at its first tempo, runs on from
    // where it started or landed, and on at that pace; one that goes back while the frames run on jumps.
    constexpr double block = 512.0 / 24000.0;

    struct Step
    {
        juce::int64 frame;
        double ppq;
        HostMove move;
    };

    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };

    const Case cases[] {
        { "from a start",
          { { 0, 8.0, HostMove::starts },
            { 512, 8.0 + 5.0 * block, HostMove::movesOn },
            { 1024, 8.0 + 10.0 * block, HostMove::movesOn } } },
        { "from a landing",
          { { 0, 8.0, HostMove::starts },
            { 512, 8.0 + block, HostMove::movesOn },
            { 96000, 20.0, HostMove::jumps },
            { 96512, 20.0 + 5.0 * block, HostMove::movesOn } } },
        { "back from a start", { { 0, 8.0, HostMove::starts }, { 512, 8.0 - block, HostMove::jumps } } },
    };

    for (const auto& c : cases)
    {
        HostPositionTracker tracker;
        tracker.prepare (48000.0);

        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const auto& step = c.steps[i];
            juce::Optional<juce::AudioPlayHead::PositionInfo> position (barsAt (step.frame, step.ppq));
            tracker.track (position, 512, true);
            EXPECT_EQ (tracker.getMove(), step.move) << c.name << ", block " << i;
            EXPECT_NEAR (*position->getPpqPosition(), step.ppq, 1.0e-9) << c.name << ", block " << i;
        }
    }
}

TEST (HostPositionTracker, AnLv2HostsBlocksShorterThanThePacesMeasurePlayAtThePaceItsBarsShow)
{
    // An LV2 host at 120 BPM in blocks of 64 samples at 48 kHz whose song moves at 48 BPM, as through a ramp down it
    // reports at its first tempo: once its bars have shown that pace over the measure's stretch, each block plays at
    // it.
    constexpr double perSample = 48.0 / 60.0 / 48000.0;
    constexpr int blocks = 80;

    HostPositionTracker tracker;
    tracker.prepare (48000.0);

    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    for (int b = 0; b < blocks; ++b)
    {
        position = barsAt (b * 64, 8.0 + b * 64 * perSample);
        tracker.track (position, 64, true);
    }

    EXPECT_EQ (tracker.getMove(), HostMove::movesOn);
    EXPECT_NEAR (*position->getBpm(), 48.0, 0.01);
}
