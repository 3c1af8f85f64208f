#include "sequencer/OrvStepSeq.h"
#include "sequencer/SeqDirection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct BlockResult
{
    bool changed = false;
    int step = 0;
    int offset = -1;
    double increment = 0.0;
    bool stopped = false;
    bool notesOff = false;
};

struct Settings
{
    int speed = 0;
    int dir = seqDirForward;
    int size = 8;
};

// A chainer clock driven block by block, as the chainer engine drives it.
class ClockRig
{
public:
    ClockRig (double sampleRate, float bpm, int maxBlockSize = 512)
    {
        juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) maxBlockSize, 2 };
        clock.prepare (spec);
        clock.setBpm (bpm);
        clock.reset();
    }

    BlockResult run (double ppq, int n, int loopRestart = -1, Settings s = {})
    {
        BlockResult r;
        std::tie (r.changed, r.step, r.offset, r.increment) =
            clock.processBlock (s.speed, s.dir, s.size, ppq, trig, r.stopped, r.notesOff, loopRestart, false, n);
        return r;
    }

    OrvStepSeq clock;
    MidiTrigState trig { -1, false };
};

// 8192 Hz at 240 bpm: 2048 samples per beat and a speed-0 increment of 2^-17, so that
// every phase is exact and each step boundary falls on a known sample.
ClockRig exactRig (int maxBlockSize = 512) { return ClockRig (8192.0, 240.0f, maxBlockSize); }

constexpr double exactBeat = 2048.0;

// The song position j samples before beat b.
double before (double beat, int j) { return beat - j / exactBeat; }
}

TEST (ChainerClock, SpeedSelectsTheBeatsPerStep)
{
    for (int speed = 0; speed < OrvStepSeq::numSpeeds; ++speed)
    {
        ClockRig rig (48000.0, 120.0f);
        const auto r = rig.run (0.0, 512, -1, { speed, seqDirForward, 8 });
        const auto beatsPerStep = std::pow (2.0, speed);

        EXPECT_DOUBLE_EQ (r.increment, 1.0 / (64.0 * beatsPerStep * 24000.0)) << "speed " << speed;
    }
}

TEST (ChainerClock, StepIsReportedFiveSamplesAfterItsPositionBegins)
{
    ClockRig rig (48000.0, 120.0f);
    rig.run (3.5, 512);
    ASSERT_EQ (rig.clock.getCurrentPosition(), 3);

    const auto r = rig.run (3.9991, 512);

    EXPECT_TRUE (r.changed);
    EXPECT_EQ (r.step, 4);
    EXPECT_EQ (r.offset, 26);
    EXPECT_EQ (rig.clock.getCurrentPosition(), 4);
}

TEST (ChainerClock, ReportDueAfterTheBlockEndLandsOnItsSampleInALaterBlock)
{
    // The position begins j samples into the block, so its report is due at sample j + 4.
    struct Case
    {
        int n;
        int j;
        int offsetInBlock;
        int offsetInNextBlock;
    };

    const std::vector<Case> cases {
        { 512, 1, 5, -1 },   { 512, 507, 511, -1 }, { 512, 508, -1, 0 }, { 512, 510, -1, 2 },
        { 512, 512, -1, 4 }, { 7, 3, -1, 0 },       { 6, 1, 5, -1 },     { 6, 6, -1, 4 },
    };

    for (const auto& c : cases)
    {
        auto rig = exactRig();
        rig.run (before (4.0, 1000), 512);

        const auto first = rig.run (before (4.0, c.j), c.n);
        const auto next = rig.run (before (4.0, c.j - c.n), c.n);
        const auto name = "n " + std::to_string (c.n) + ", j " + std::to_string (c.j);

        EXPECT_EQ (first.offset, c.offsetInBlock) << name;
        EXPECT_EQ (next.offset, c.offsetInNextBlock) << name;
        EXPECT_EQ (first.changed ? first.step : next.step, 4) << name;
    }
}

TEST (ChainerClock, ACarriedReportAtANewTempoTellsASongOnItsStepsStartThatItRunsShortOfIt)
{
    // The step is found two samples before the block's end and reported two samples into the next, at which the tempo
    // has risen fourfold and the song lies on the step's start, as a tempo point stamped there puts it: short of the
    // report by the samples before it at the new tempo. A song a rounding hair before the start is on it.
    for (const auto hair : { 0.0, 1.0e-13 })
    {
        auto rig = exactRig();
        rig.run (before (4.0, 1000), 512);
        ASSERT_FALSE (rig.run (before (4.0, 510), 512).changed);

        rig.clock.setBpm (960.0f);
        const auto next = rig.run (4.0 - hair, 512);

        ASSERT_EQ (next.offset, 2) << "hair " << hair;
        EXPECT_LT (rig.clock.getReportAhead(), -next.increment) << "hair " << hair;
    }
}

TEST (ChainerClock, OneSampleBlocksReportEachStepOnce)
{
    auto rig = exactRig();
    rig.run (before (4.0, 600), 512);

    std::vector<int> reportSamples;

    for (int i = 0; i < 100; ++i)
    {
        const auto r = rig.run (before (4.0, 88 - i), 1);

        if (r.changed)
        {
            EXPECT_EQ (r.offset, 0);
            EXPECT_EQ (r.step, 4);
            reportSamples.push_back (i);
        }
    }

    // The position begins at sample 88 and is reported four samples later, as in long blocks.
    EXPECT_EQ (reportSamples, std::vector<int> ({ 92 }));
}

TEST (ChainerClock, WrapCountsACycleAndContinuesTheOrder)
{
    struct Case
    {
        int dir;
        int size;
        std::vector<int> steps;
    };

    // Positions 62, 63 and, after the wrap, 0 and 1.
    const std::vector<Case> cases {
        { seqDirForward, 5, { 2, 3, 4, 0 } },
        { seqDirBackward, 5, { 2, 1, 0, 4 } },
        { seqDirForward, 8, { 6, 7, 0, 1 } },
    };

    for (const auto& c : cases)
    {
        auto rig = exactRig();
        std::vector<int> steps;

        for (double beat = 62.5; beat < 66.0; beat += 1.0)
        {
            const auto r = rig.run (beat, 512, -1, { 0, c.dir, c.size });
            ASSERT_TRUE (r.changed);
            steps.push_back (r.step);
        }

        EXPECT_EQ (steps, c.steps) << "direction " << c.dir << ", size " << c.size;
        EXPECT_EQ (rig.clock.getCycleCount(), 1);
    }
}

TEST (ChainerClock, LoopRestartInsideABlockStartsAtTheLoopStart)
{
    struct Case
    {
        int restart;
        int offsetInBlock;
        int offsetInNextBlock;
    };

    for (const auto c : { Case { 100, 106, -1 }, Case { 509, -1, 3 } })
    {
        auto rig = exactRig();
        rig.run (63.5, 512);
        rig.run (64.5, 512);
        rig.run (before (80.0, 1500), 512);
        ASSERT_EQ (rig.clock.getCurrentPosition(), 15);
        ASSERT_EQ (rig.clock.getCycleCount(), 1);

        // The owner phases the clock to a loop start at beat 4 (position 4) before the block.
        rig.clock.syncToHost (4.0);
        const auto wrapBlock = rig.run (before (80.0, c.restart), 512, c.restart);
        const auto next = rig.run (4.0 + (512 - c.restart) / exactBeat, 512);
        const auto name = "restart at " + std::to_string (c.restart);

        EXPECT_EQ (wrapBlock.offset, c.offsetInBlock) << name;
        EXPECT_EQ (next.offset, c.offsetInNextBlock) << name;
        EXPECT_EQ (wrapBlock.changed ? wrapBlock.step : next.step, 4) << name;
        EXPECT_EQ (rig.clock.getCurrentPosition(), 4) << name;
        EXPECT_EQ (rig.clock.getCycleCount(), 0) << name;
    }
}

TEST (ChainerClock, LoopRestartOnTheFirstSampleTakesTheSongPosition)
{
    auto rig = exactRig();
    rig.run (before (20.0, 1024), 512);
    ASSERT_EQ (rig.clock.getCurrentPosition(), 19);

    // The host has already jumped back to the loop start when the block begins.
    const auto r = rig.run (4.0, 512, 0);

    EXPECT_TRUE (r.changed);
    EXPECT_EQ (r.step, 4);
    EXPECT_EQ (r.offset, 6);

    const auto after = rig.run (4.0 + 512 / exactBeat, 512);
    EXPECT_FALSE (after.changed);
    EXPECT_EQ (rig.clock.getCurrentPosition(), 4);
}

TEST (ChainerClock, StepBeginningAtTheLoopEndGivesWayToTheRestart)
{
    auto rig = exactRig();
    const Settings fiveSteps { 0, seqDirForward, 5 };
    rig.run (before (16.0, 1024), 512, -1, fiveSteps);

    // The clock reaches beat 16 (step 1) on the block's last sample; the host plays the loop
    // start, beat 0 (step 0), from the next block on.
    const auto lastBlock = rig.run (before (16.0, 512), 512, -1, fiveSteps);
    const auto wrapBlock = rig.run (0.0, 512, 0, fiveSteps);

    EXPECT_FALSE (lastBlock.changed);
    EXPECT_TRUE (wrapBlock.changed);
    EXPECT_EQ (wrapBlock.step, 0);
    EXPECT_EQ (wrapBlock.offset, 6);
}

TEST (ChainerClock, HostSyncStopsAtALoopRestartUntilTheOwnerAsksAgain)
{
    auto rig = exactRig();
    rig.run (4.0, 512, 0);

    // Unrelated song positions: the clock runs on by the block's length.
    const auto increment = rig.clock.getPhaseIncrement();
    const auto phase = rig.clock.getPhase();
    rig.run (30.0, 512);
    EXPECT_NEAR (rig.clock.getPhase(), phase + 512 * increment, 1e-12);

    rig.clock.setSyncPending (true);
    rig.run (30.0, 512);
    EXPECT_NEAR (rig.clock.getPhase(), (30.0 + 512 / exactBeat) / 64.0, 1e-12);

    // The flag stays set: every later block follows the host.
    rig.run (10.0, 512);
    EXPECT_NEAR (rig.clock.getPhase(), (10.0 + 512 / exactBeat) / 64.0, 1e-12);
}

TEST (ChainerClock, NegativeSongPositionLeavesThePhase)
{
    auto rig = exactRig();
    rig.run (2.0, 512);
    const auto phase = rig.clock.getPhase();

    rig.clock.syncToHost (-3.0);
    EXPECT_EQ (rig.clock.getPhase(), phase);

    rig.run (-1.0, 512);
    EXPECT_NEAR (rig.clock.getPhase(), phase + 512 * rig.clock.getPhaseIncrement(), 1e-12);
}

TEST (ChainerClock, HeldTriggerSilencesStepsButKeepsCounting)
{
    struct Case
    {
        int mode;
        bool running;
        bool silenced;
    };

    for (const auto c : { Case { 0, false, true }, Case { 1, false, true }, Case { 0, true, false },
                          Case { 1, true, false }, Case { -1, false, false } })
    {
        auto rig = exactRig();
        rig.trig = { c.mode, c.running };
        const auto r = rig.run (2.5, 512);
        const auto name = "mode " + std::to_string (c.mode) + (c.running ? ", running" : "");

        EXPECT_EQ (r.changed, ! c.silenced) << name;
        EXPECT_EQ (r.offset, c.silenced ? -1 : 5) << name;
        EXPECT_EQ (r.stopped, c.silenced) << name;
        EXPECT_EQ (r.notesOff, c.silenced) << name;
        EXPECT_EQ (rig.clock.getCurrentPosition(), 2) << name;
    }
}

TEST (ChainerClock, BlockLongerThanPreparedKeepsTime)
{
    auto small = exactRig (64);
    auto large = exactRig (4096);

    for (auto* rig : { &small, &large })
        rig->run (3.5, 512);

    const auto a = small.run (before (4.0, 3000), 4096);
    const auto b = large.run (before (4.0, 3000), 4096);

    EXPECT_TRUE (a.changed);
    EXPECT_EQ (a.offset, 3004);
    EXPECT_EQ (a.offset, b.offset);
    EXPECT_NEAR (small.clock.getPhase(), large.clock.getPhase(), 1e-12);
}

// The owner lets a segment run on for as many samples as the clock says pass before its next position: the
// position must hold through them and change within a few samples after, at every speed and rate.
TEST (ChainerClock, SamplesBeforeTheNextPositionEndJustShortOfIt)
{
    struct Case
    {
        double sampleRate;
        float bpm;
    };

    for (const auto c : { Case { 44100.0, 300.0f }, Case { 48000.0, 120.0f }, Case { 192000.0, 20.0f } })
    {
        for (int speed = 0; speed < OrvStepSeq::numSpeeds; ++speed)
        {
            ClockRig rig (c.sampleRate, c.bpm, 1 << 20);
            const auto beatsPerSample = c.bpm / 60.0 / c.sampleRate;
            auto ppq = 0.3;
            Settings s;
            s.speed = speed;
            const auto advance = [&] (int n)
            {
                rig.run (ppq, n, -1, s);
                ppq += n * beatsPerSample;
            };

            advance (1);
            EXPECT_EQ (rig.clock.samplesBeforeNextPosition ((speed + 1) % OrvStepSeq::numSpeeds, ppq), 0)
                << "another speed has other boundaries";

            for (int change = 0; change < 4; ++change)
            {
                const auto position = rig.clock.getCurrentPosition();
                const auto quiet = rig.clock.samplesBeforeNextPosition (speed, ppq);
                const auto where = std::to_string (c.sampleRate) + " Hz, speed " + std::to_string (speed);
                ASSERT_GT (quiet, 0) << where;

                advance (quiet);
                EXPECT_EQ (rig.clock.getCurrentPosition(), position) << where;

                advance (5);
                EXPECT_NE (rig.clock.getCurrentPosition(), position) << where;
            }
        }
    }
}

// Following the host, each cell of a host block's grid starts from the song position's phase and sums on
// within the cell. In long host blocks the clock jumps over the cells in which its position cannot change;
// every step must still be reported on the sample that this rule, applied sample by sample, gives it: at
// the rates and tempi where rounding differs most, for steps on a cell's first and last samples, for a song
// a little off the clock's tempo, far into a song and across the cycle's wrap.
TEST (ChainerClock, HostFollowingStepsMatchTheSampleBySampleRule)
{
    constexpr int cell = 256;

    struct Case
    {
        const char* name;
        double sampleRate;
        float bpm;
        int speed;
        double startPpq;
        double songTempoRatio;
        int hostBlock;
    };

    const Case cases[] {
        { "44.1 kHz, 300 BPM", 44100.0, 300.0f, 0, 0.3, 1.0, 4096 },
        { "96 kHz, 120 BPM, speed 2", 96000.0, 120.0f, 2, 7.9, 1.0, 4096 },
        { "192 kHz, 20 BPM", 192000.0, 20.0f, 0, 2.95, 1.0, 4096 },
        { "song a little faster than the clock", 48000.0, 137.3f, 0, 1.0, 1.007, 4096 },
        { "song a little slower than the clock", 44100.0, 300.0f, 1, 5.5, 0.993, 4096 },
        { "across the cycle's wrap", 48000.0, 300.0f, 0, 62.5, 1.0, 4096 },
        { "far into the song", 44100.0, 120.0f, 1, 100000.2, 1.0, 4096 },
        { "step on a cell's last sample", 8192.0, 240.0f, 0, before (4.0, 3 * cell + cell), 1.0, 1024 },
        { "step on a cell's first sample", 8192.0, 240.0f, 0, before (4.0, 4 * cell + 1), 1.0, 1024 },
        { "512-sample blocks", 48000.0, 120.0f, 0, 0.9, 1.0, 512 },
    };

    for (const auto& c : cases)
    {
        ClockRig rig (c.sampleRate, c.bpm, c.hostBlock);
        const auto samplesPerBeat = c.sampleRate * 60.0 / (double) c.bpm;
        const auto beatsPerSample = c.songTempoRatio * (double) c.bpm / 60.0 / c.sampleRate;
        const auto blocks = (int) (3.3 * samplesPerBeat * std::pow (2.0, c.speed) / c.hostBlock);
        const Settings settings { c.speed, seqDirForward, OrvStepSeq::numPositions };

        std::vector<std::pair<int, int>> reported, expected;
        auto increment = 0.0;

        for (int b = 0; b < blocks; ++b)
        {
            const auto ppq = c.startPpq + (b * c.hostBlock) * beatsPerSample;
            rig.clock.setHostGrid (ppq, beatsPerSample, 0, cell);
            const auto r = rig.run (ppq, c.hostBlock, -1, settings);
            increment = r.increment;

            if (r.changed)
                reported.emplace_back (r.step, b * c.hostBlock + r.offset);
        }

        auto position = -1;
        auto sum = 0.0;
        auto phase = 0.0;

        for (int b = 0; b < blocks; ++b)
        {
            const auto ppq = c.startPpq + (b * c.hostBlock) * beatsPerSample;

            for (int k = 0; k < c.hostBlock; ++k)
            {
                if (k % cell == 0)
                {
                    const auto a = increment * samplesPerBeat * (ppq + k * beatsPerSample);
                    sum = std::max (0.0, a - std::floor (a));
                }

                sum += increment;
                phase = sum - std::trunc (sum);
                const auto p = std::min ((int) std::floor (std::max (phase, 0.0) * 64.0), 63);

                if (p != position)
                {
                    position = p;
                    const auto due = b * c.hostBlock + k + 5;

                    if (due < blocks * c.hostBlock)
                        expected.emplace_back (p, due);
                }
            }
        }

        ASSERT_GE (expected.size(), 3u) << c.name;
        EXPECT_EQ (reported, expected) << c.name;
        EXPECT_EQ (rig.clock.getPhase(), phase) << c.name;
    }
}
