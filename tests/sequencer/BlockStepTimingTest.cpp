#include "sequencer/OrvBlkStepSeq.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int samplesPerBeat = 24000;

// The chainer's increment at its fastest speed, 120 bpm, 48 kHz: one chainer step per beat.
constexpr double chainerIncrement = 1.0 / 1536000.0;

using Shifts = std::array<float, 8>;
constexpr Shifts neutralShifts { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };

Shifts allShifts (float shift)
{
    Shifts s;
    s.fill (shift);
    return s;
}

struct BlockSettings
{
    int steps = 8;
    int multiplier = 1;
    int direction = 0;
    float swing = 0.0f;
    Shifts shifts = neutralShifts;
    double chainerStepBeats = 1.0;
};

struct Start
{
    int step;
    int sample;
};

// Drives a block clock the way the block engine does: host blocks of a fixed size, a
// restart at every chainer step, the increment slaved to the chainer's.
class BlockClockPlayer
{
public:
    explicit BlockClockPlayer (int hostBlockSize = 512)
        : blockSize (hostBlockSize)
    {
        juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) hostBlockSize, 2 };
        clock.prepare (spec);
        clock.setBpm (120.0f);
    }

    // Plays from sample `from` to `to` (absolute), with chainer steps starting at the given
    // samples; settings may change from one call to the next.
    std::vector<Start> play (const BlockSettings& s, int from, int to, std::vector<int> chainerSteps = {})
    {
        std::vector<Start> starts;
        const auto increment = s.steps * (chainerIncrement / s.chainerStepBeats) * 2.0 * s.multiplier;

        for (int blockStart = from; blockStart < to; blockStart += blockSize)
        {
            const auto n = std::min (blockSize, to - blockStart);
            int offset = -1;

            for (auto stepSample : chainerSteps)
                if (stepSample >= blockStart && stepSample < blockStart + n)
                    offset = stepSample - blockStart;

            // The samples before a chainer step still belong to the running one.
            if (offset > 0 && running)
                render (s, increment, blockStart, 0, offset, starts);

            if (offset >= 0)
            {
                clock.reset();
                running = true;
            }

            const auto first = std::max (offset, 0);
            render (s, increment, blockStart, first, n - first, starts);
        }

        return starts;
    }

    void render (const BlockSettings& s, double increment, int blockStart, int offset, int length,
                 std::vector<Start>& starts)
    {
        queue.clear();
        clock.processBlock (increment, offset, s.direction, s.steps, (double) s.multiplier, s.swing, s.shifts, queue,
                            length);

        for (; ! queue.empty(); queue.pop())
            starts.push_back ({ std::get<0> (queue.front()), blockStart + std::get<1> (queue.front()) });
    }

    OrvBlkStepSeq clock;
    BlkStepQueue queue;
    const int blockSize;
    bool running = false;
};

std::vector<int> stepsOf (const std::vector<Start>& starts)
{
    std::vector<int> steps;

    for (auto s : starts)
        steps.push_back (s.step);

    return steps;
}

void expectSamples (const std::vector<Start>& starts, const std::vector<double>& expected, const std::string& name)
{
    ASSERT_EQ (starts.size(), expected.size()) << name;

    // Summed phases may put a boundary one sample either way of the exact figure.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (starts[i].sample, expected[i], 1.0) << name << ", start " << i;
}

// The cells of a host block's grid, in which a clock's phases are summed afresh.
constexpr int cell = 256;

// A block clock run at a fixed increment from its restart for a number of samples.
struct IncrementCase
{
    const char* name;
    double increment;
    int steps;
    int multiplier;
    int samples;
};
}

TEST (BlockStepTiming, TimingOffsetOfTheNextStep)
{
    struct Case
    {
        std::string name;
        float shift;
        float swing;
        bool oddStep;
        int steps;
        int multiplier;
        double offset;
    };

    const std::vector<Case> cases {
        { "neutral", 0.5f, 0.0f, false, 8, 1, 0.0 },
        { "shift 1 delays", 1.0f, 0.0f, false, 8, 1, 0.005194 },
        { "shift 0 advances", 0.0f, 0.0f, false, 8, 1, -0.005194 },
        { "swing on an odd step", 0.5f, 0.5f, true, 8, 1, 0.00625 },
        { "swing leaves an even step", 0.5f, 0.5f, false, 8, 1, 0.0 },
        { "shift 1 and largest swing", 1.0f, 0.9f, true, 8, 1, 0.016444 },
        { "largest negative swing", 0.5f, -0.9f, true, 8, 1, -0.01125 },
        { "smallest shift and negative swing", 0.0f, -0.9f, true, 8, 1, -0.016444 },
        { "one step, shift 1, held below one position", 1.0f, 0.0f, false, 1, 1, 0.9 / 32.0 },
        { "two steps, largest shift and swing, held below one position", 1.0f, 0.9f, true, 2, 1, 0.9 / 32.0 },
        { "multiplier divides", 1.0f, 0.0f, false, 8, 4, 0.0012985 },
        { "swing beyond its range is limited", 0.5f, 5.0f, true, 8, 1, 0.025 },
        { "swing far below its range is limited", 0.5f, -5.0f, true, 2, 2, -0.9 / 32.0 },
        { "four steps, shift 0 and largest negative swing", 0.0f, -0.9f, true, 4, 1, -0.9 / 32.0 },
    };

    for (const auto& c : cases)
    {
        BlockClockPlayer player;
        auto shifts = allShifts (c.shift);
        BlockSettings settings;
        settings.steps = 8;

        // Step 1 comes next once position 0 has started.
        if (c.oddStep)
            player.play (settings, 0, 512, { 0 });

        EXPECT_NEAR (player.clock.getTimingOffset (c.steps, c.multiplier, c.swing, shifts), c.offset, 2e-6) << c.name;
    }
}

TEST (BlockStepTiming, StepStartsThroughOneChainerStep)
{
    struct Case
    {
        std::string name;
        BlockSettings settings;
        std::vector<double> samples;
        std::vector<int> steps;
    };

    auto settings = [] (int steps, int multiplier, float swing, float shift)
    {
        BlockSettings s;
        s.steps = steps;
        s.multiplier = multiplier;
        s.swing = swing;
        s.shifts = allShifts (shift);
        return s;
    };

    const std::vector<Case> cases {
        { "neutral, eight steps a beat",
          settings (8, 1, 0.0f, 0.5f),
          { 0, 3000, 6000, 9000, 12000, 15000, 18000, 21000 },
          { 0, 1, 2, 3, 4, 5, 6, 7 } },
        { "swing delays odd steps by 0.2 steps",
          settings (8, 1, 0.5f, 0.5f),
          { 0, 3600, 6000, 9600, 12000, 15600, 18000, 21600 },
          { 0, 1, 2, 3, 4, 5, 6, 7 } },
        { "largest swing",
          settings (8, 1, 0.9f, 0.5f),
          { 0, 4080, 6000, 10080, 12000, 16080, 18000, 22080 },
          { 0, 1, 2, 3, 4, 5, 6, 7 } },
        { "largest negative swing",
          settings (8, 1, -0.9f, 0.5f),
          { 0, 1920, 6000, 7920, 12000, 13920, 18000, 19920 },
          { 0, 1, 2, 3, 4, 5, 6, 7 } },
        { "shift 0 starts every later step early",
          settings (4, 1, 0.0f, 0.0f),
          { 0, 4005, 10005, 16005 },
          { 0, 1, 2, 3 } },
        { "one step four times", settings (1, 4, 0.0f, 0.5f), { 0, 6000, 12000, 18000 }, { 0, 0, 0, 0 } },
        { "two steps twice", settings (2, 2, 0.0f, 0.5f), { 0, 6000, 12000, 18000 }, { 0, 1, 0, 1 } },
    };

    for (const auto& c : cases)
    {
        BlockClockPlayer player;
        const auto starts = player.play (c.settings, 0, samplesPerBeat, { 0 });
        expectSamples (starts, c.samples, c.name);
        EXPECT_EQ (stepsOf (starts), c.steps) << c.name;
    }
}

TEST (BlockStepTiming, DelayedFirstStepStartsAtItsOwnSample)
{
    // Shift 1 delays position 0 by about 499 samples, whatever the host's block size.
    BlockSettings s;
    s.shifts = allShifts (1.0f);

    struct Case
    {
        int hostBlock;
        int chainerStep;
    };

    for (const auto& c :
         { Case { 512, 0 }, Case { 256, 0 }, Case { 128, 0 }, Case { 1, 0 }, Case { 512, 100 }, Case { 4096, 3000 } })
    {
        BlockClockPlayer player (c.hostBlock);
        const auto starts = player.play (s, 0, 12000, { c.chainerStep });
        ASSERT_GE (starts.size(), 2u) << c.hostBlock;
        EXPECT_NEAR (starts[0].sample, c.chainerStep + 498.6, 1.0) << c.hostBlock << " " << c.chainerStep;
        EXPECT_EQ (starts[0].step, 0);
        EXPECT_NEAR (starts[1].sample, c.chainerStep + 3000 + 498.6, 1.0) << c.hostBlock;
    }
}

TEST (BlockStepTiming, OneStepBlockStartsInsideItsChainerStepWhateverItsShift)
{
    BlockSettings s;
    s.steps = 1;

    for (auto shift : { 0.0f, 0.5f, 1.0f })
    {
        s.shifts = allShifts (shift);

        for (auto hostBlock : { 64, 512, 4096 })
        {
            BlockClockPlayer player (hostBlock);
            const auto starts = player.play (s, 0, 3 * samplesPerBeat, { 0, samplesPerBeat, 2 * samplesPerBeat });
            ASSERT_EQ (starts.size(), 3u) << shift << " " << hostBlock;

            for (int i = 0; i < 3; ++i)
            {
                EXPECT_GE (starts[(size_t) i].sample, i * samplesPerBeat);
                EXPECT_LT (starts[(size_t) i].sample, (i + 1) * samplesPerBeat);
            }
        }
    }
}

TEST (BlockStepTiming, EarlyFirstStepStartsAtTheChainerStep)
{
    BlockSettings s;
    s.shifts = allShifts (0.0f);

    BlockClockPlayer player;
    const auto starts = player.play (s, 0, 4096, { 300 });
    ASSERT_FALSE (starts.empty());
    EXPECT_EQ (starts[0].sample, 300);
    EXPECT_EQ (starts[0].step, 0);
}

TEST (BlockStepTiming, TwoStartsInOneHostBlockKeepTheirOwnSamples)
{
    BlockClockPlayer player (4096);
    const auto starts = player.play (BlockSettings {}, 0, 4096, { 0 });
    ASSERT_EQ (starts.size(), 2u);
    EXPECT_EQ (starts[0].sample, 0);
    EXPECT_NEAR (starts[1].sample, 3000, 1);
    EXPECT_EQ (stepsOf (starts), (std::vector<int> { 0, 1 }));
}

TEST (BlockStepTiming, ChainerStepThatOutlastsItsStepsStartsNoMore)
{
    // The chainer step lasts two beats but the clock was driven for one.
    BlockSettings s;
    s.steps = 4;

    BlockClockPlayer player;
    const auto starts = player.play (s, 0, 2 * samplesPerBeat, { 0 });
    EXPECT_EQ (stepsOf (starts), (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_EQ (player.clock.getStepCount(), 4);
}

TEST (BlockStepTiming, RestartBeginsAgainAtStepZero)
{
    BlockSettings s;
    s.steps = 3;

    BlockClockPlayer player;
    const auto starts = player.play (s, 0, 2 * samplesPerBeat, { 0, samplesPerBeat + 1000 });
    EXPECT_EQ (stepsOf (starts), (std::vector<int> { 0, 1, 2, 0, 1, 2 }));
    EXPECT_EQ (starts[3].sample, samplesPerBeat + 1000);
}

TEST (BlockStepTiming, DirectionChangeMidRunKeepsThePosition)
{
    BlockSettings s;
    s.steps = 4;

    BlockClockPlayer player;
    auto starts = player.play (s, 0, 9216, { 0 });

    s.direction = 1;
    const auto later = player.play (s, 9216, samplesPerBeat);
    starts.insert (starts.end(), later.begin(), later.end());

    EXPECT_EQ (stepsOf (starts), (std::vector<int> { 0, 1, 1, 0 }));
}

// A shift or swing changed while the block runs moves the steps still to come as though it had always
// been set.
TEST (BlockStepTiming, TimingChangeMidRunMovesTheStepsStillToCome)
{
    BlockSettings before;
    before.steps = 4;

    auto shifted = before;
    shifted.shifts = allShifts (0.2f);
    auto swung = before;
    swung.swing = 0.5f;

    for (const auto& after : { shifted, swung })
    {
        // A whole chainer step first, so that every step has had its offset worked out once.
        constexpr int change = samplesPerBeat + 9000;
        BlockClockPlayer changed;
        changed.play (before, 0, change, { 0, samplesPerBeat });
        const auto later = changed.play (after, change, 2 * samplesPerBeat);

        BlockClockPlayer always;
        auto expected = always.play (after, 0, 2 * samplesPerBeat, { 0, samplesPerBeat });
        expected.erase (expected.begin(), std::find_if (expected.begin(), expected.end(),
                                                        [] (const Start& s) { return s.sample >= change; }));

        const auto name = after.swing != 0.0f ? "swing" : "shift";
        ASSERT_EQ (later.size(), 2u) << name;
        ASSERT_EQ (later.size(), expected.size()) << name;
        for (size_t i = 0; i < later.size(); ++i)
            EXPECT_EQ (later[i].sample, expected[i].sample) << name << ", start " << i;

        // Moved from where the settings before would have put them.
        EXPECT_TRUE (later[0].sample != samplesPerBeat + 12000 || later[1].sample != samplesPerBeat + 18000) << name;
    }
}

TEST (BlockStepTiming, BlockDirectionsMapToTheirRunningDirections)
{
    BlockSettings s;
    s.steps = 8;
    s.direction = 1;

    BlockClockPlayer player;
    EXPECT_EQ (stepsOf (player.play (s, 0, samplesPerBeat, { 0 })), (std::vector<int> { 7, 6, 5, 4, 3, 2, 1, 0 }));

    // Direction 3 is the shuffled order: a permutation of the steps within one chainer step.
    s.direction = 3;
    auto shuffled = stepsOf (player.play (s, 0, samplesPerBeat, { 0 }));
    std::sort (shuffled.begin(), shuffled.end());
    EXPECT_EQ (shuffled, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));

    s.direction = 2;
    for (auto step : stepsOf (player.play (s, 0, samplesPerBeat, { 0 })))
        EXPECT_TRUE (step >= 0 && step < 8);
}

TEST (BlockStepTiming, SeededRandomDirectionsRepeatExactly)
{
    auto record = [] (int direction, int multiplier)
    {
        BlockSettings s;
        s.direction = direction;
        s.multiplier = multiplier;

        BlockClockPlayer player;
        player.clock.setRandomSeed (2024);
        return stepsOf (
            player.play (s, 0, 4 * samplesPerBeat, { 0, samplesPerBeat, 2 * samplesPerBeat, 3 * samplesPerBeat }));
    };

    const auto r1 = record (2, 1);
    EXPECT_EQ (r1, record (2, 1));
    EXPECT_EQ (r1.size(), 32u);

    // "R2" reshuffles at every restart and repeats its order within a chainer step.
    const auto r2 = record (3, 2);
    EXPECT_EQ (r2, record (3, 2));
    ASSERT_EQ (r2.size(), 64u);

    for (size_t i = 0; i < 64; i += 16)
        EXPECT_TRUE (std::equal (r2.begin() + (long) i, r2.begin() + (long) i + 8, r2.begin() + (long) i + 8));

    EXPECT_FALSE (std::equal (r2.begin(), r2.begin() + 8, r2.begin() + 16)
                  && std::equal (r2.begin(), r2.begin() + 8, r2.begin() + 32)
                  && std::equal (r2.begin(), r2.begin() + 8, r2.begin() + 48));
}

TEST (BlockStepTiming, HostBlockSizeMovesNoStart)
{
    // Shifts that differ from step to step, swing, and positions that crowd into one host block.
    BlockSettings s;
    s.shifts = { 1.0f, 0.0f, 0.9f, 0.2f, 0.5f, 1.0f, 0.0f, 0.7f };
    s.swing = 0.9f;

    struct Case
    {
        int steps;
        int multiplier;
        int direction;
    };

    for (const auto& c : { Case { 8, 1, 0 }, Case { 3, 4, 1 }, Case { 1, 1, 0 }, Case { 2, 3, 0 }, Case { 8, 4, 0 } })
    {
        s.steps = c.steps;
        s.multiplier = c.multiplier;
        s.direction = c.direction;

        const std::vector<int> chainerSteps { 0, samplesPerBeat + 37, 2 * samplesPerBeat + 37 };
        BlockClockPlayer reference (1);
        const auto end = 3 * samplesPerBeat + 37;
        const auto expected = reference.play (s, 0, end, chainerSteps);
        ASSERT_EQ (expected.size(), (size_t) (3 * c.steps * c.multiplier));

        for (auto hostBlock : { 7, 64, 512, 4096 })
        {
            BlockClockPlayer player (hostBlock);
            const auto starts = player.play (s, 0, end, chainerSteps);
            ASSERT_EQ (starts.size(), expected.size()) << hostBlock << " " << c.steps;
            EXPECT_EQ (stepsOf (starts), stepsOf (expected)) << hostBlock;

            for (size_t i = 0; i < starts.size(); ++i)
                EXPECT_NEAR (starts[i].sample, expected[i].sample, 1) << hostBlock << " " << c.steps << " start " << i;
        }
    }
}

TEST (BlockStepTiming, CycleCountGrowsWhenThePhaseWraps)
{
    // Eight steps four times fill a whole clock cycle; the phase wraps at the chainer step's
    // end, counted in a call that still has a position to start.
    BlockSettings s;
    s.multiplier = 4;

    BlockClockPlayer player (2048);
    EXPECT_EQ (player.play (s, 0, 22528, { 0 }).size(), 31u);
    EXPECT_EQ (player.clock.getCycleCount(), 0);

    EXPECT_EQ (player.play (s, 22528, 24576).size(), 1u);
    EXPECT_EQ (player.clock.getCycleCount(), 1);

    player.clock.reset();
    EXPECT_EQ (player.clock.getCycleCount(), 1);
    EXPECT_EQ (player.clock.getCurrentPosition(), -1);
    EXPECT_EQ (player.clock.getPhase(), 0.0);
}

TEST (BlockStepTiming, SyncToHostSetsThePhaseFromTheBeatFraction)
{
    BlockClockPlayer player;
    auto& clock = player.clock;

    // Before any block the increment is the clock's own: 16 beats per cycle.
    clock.syncToHost (0.5);
    EXPECT_NEAR (clock.getPhase(), 0.5 / 16.0, 1e-12);

    player.play (BlockSettings {}, 0, 512, { 0 });
    const auto increment = 8 * chainerIncrement * 2.0;
    clock.syncToHost (0.75);
    EXPECT_NEAR (clock.getPhase(), increment * samplesPerBeat * 0.75, 1e-12);

    clock.syncToHost (-1.0);
    EXPECT_NEAR (clock.getPhase(), increment * samplesPerBeat * 0.75, 1e-12);

    // A whole number of cycles leaves only the fraction.
    clock.syncToHost (5.0);
    EXPECT_NEAR (clock.getPhase(), 0.25, 1e-12);
}

TEST (BlockStepTiming, PrepareAndTempoKeepTheRunningPosition)
{
    BlockClockPlayer player;
    player.play (BlockSettings {}, 0, 4000, { 0 });
    const auto phase = player.clock.getPhase();

    juce::dsp::ProcessSpec spec { 96000.0, 1024, 2 };
    player.clock.prepare (spec);
    player.clock.setBpm (90.0f);

    EXPECT_EQ (player.clock.getCurrentPosition(), 1);
    EXPECT_EQ (player.clock.getStepCount(), 2);
    EXPECT_EQ (player.clock.getPhase(), phase);
    EXPECT_DOUBLE_EQ (player.clock.getSamplesPerBeat(), 64000.0);
}

TEST (BlockStepTiming, BadInputNeverCrashes)
{
    OrvBlkStepSeq unprepared;
    BlkStepQueue queue;
    unprepared.processBlock (0.001, 0, 0, 8, 1.0, 0.0f, neutralShifts, queue, 512);
    EXPECT_TRUE (queue.empty());

    unprepared.setBpm (0.0f);
    unprepared.setBpm (-20.0f);
    EXPECT_DOUBLE_EQ (unprepared.getSamplesPerBeat(), 0.0);

    BlockClockPlayer player;
    player.clock.processBlock (0.0001, 0, 9, 0, 0.0, 0.0f, neutralShifts, queue, 4096);
    player.clock.processBlock (0.0001, 0, -1, 12, 17.0, 0.0f, neutralShifts, queue, 512);

    for (; ! queue.empty(); queue.pop())
        EXPECT_TRUE (std::get<0> (queue.front()) >= 0 && std::get<0> (queue.front()) < 8);
}

TEST (BlockStepTiming, RunningAllocatesNothing)
{
    BlockClockPlayer player;
    BlockSettings s;
    std::vector<Start> starts;
    starts.reserve (4096);
    int allocations = 0;

    for (int direction = 0; direction < 4; ++direction)
    {
        s.direction = direction;
        s.steps = 1 + direction * 2;
        s.multiplier = 1 + direction;
        s.swing = 0.3f;
        const auto increment = s.steps * chainerIncrement * 2.0 * s.multiplier;

        ScopedAllocationCounter counter;

        for (int block = 0; block < 200; ++block)
        {
            if (block % 47 == 0)
                player.clock.reset();

            player.queue.clear();
            player.clock.processBlock (increment, 0, s.direction, s.steps, s.multiplier, s.swing, s.shifts,
                                       player.queue, 512);
        }

        player.clock.setBpm (133.0f);
        player.clock.syncToHost (1.5);
        allocations += counter.getCount();
    }

    EXPECT_EQ (allocations, 0);
}

// Every cell of the host block's grid sums afresh from the phase the cell before ended on. One long call,
// whose runs go on through the cells until the sums carry a whole part, must start the same steps on the
// same samples and end on the same phase as calls of one cell each: at the usual rates, through binades,
// and where the phase wraps inside a cell.
TEST (BlockStepTiming, LongCallsMatchTheCellByCellSum)
{
    const IncrementCase cases[] {
        { "eight steps at 120 BPM", 8 * chainerIncrement * 2.0, 8, 1, 24000 },
        { "through the binades to a wrap", 1.0 / 1500.0, 8, 4, 4000 },
        { "a wrap inside a cell, and on", 1.0 / 3000.0 + 1.0e-9, 3, 2, 12000 },
        { "one step, fast", 0.0371, 1, 1, 3000 },
        { "wraps twice a cell", 0.0093, 8, 4, 3000 },
    };

    for (const auto& c : cases)
    {
        juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) c.samples, 2 };
        OrvBlkStepSeq whole, cells;
        BlkStepQueue wholeQueue, cellQueue;
        std::vector<std::tuple<int, int>> wholeStarts, cellStarts;

        for (auto* clock : { &whole, &cells })
        {
            clock->prepare (spec);
            clock->setBpm (120.0f);
            clock->reset();
        }

        whole.setHostGrid (0, cell);
        whole.processBlock (c.increment, 0, 0, c.steps, c.multiplier, 0.3f, neutralShifts, wholeQueue, c.samples);

        for (; ! wholeQueue.empty(); wholeQueue.pop())
            wholeStarts.push_back (wholeQueue.front());

        for (int k = 0; k < c.samples; k += cell)
        {
            cells.setHostGrid (k, cell);
            cellQueue.clear();
            cells.processBlock (c.increment, 0, 0, c.steps, c.multiplier, 0.3f, neutralShifts, cellQueue,
                                std::min (cell, c.samples - k));

            for (; ! cellQueue.empty(); cellQueue.pop())
                cellStarts.emplace_back (std::get<0> (cellQueue.front()), k + std::get<1> (cellQueue.front()));
        }

        EXPECT_FALSE (wholeStarts.empty()) << c.name;
        EXPECT_EQ (wholeStarts, cellStarts) << c.name;
        EXPECT_EQ (whole.getPhase(), cells.getPhase()) << c.name;
        EXPECT_EQ (whole.getCycleCount(), cells.getCycleCount()) << c.name;
    }
}

// A call in which no step can start only counts its samples. Calls cut right before a step's sample, and
// calls that end on it, must start every step on the sample one long call gives it: slow increments,
// where a loose bound would swallow whole samples, usual ones and fast ones.
TEST (BlockStepTiming, CallsEndingAtAStartKeepItOnItsSample)
{
    const IncrementCase cases[] {
        { "192 kHz, 20 BPM", 8 * 2.0 / (64.0 * 576000.0), 8, 1, 576000 },
        { "48 kHz, 120 BPM, swung", 8 * chainerIncrement * 2.0 * 2, 8, 2, 24000 },
        { "fast, wrapping", 1.0 / 700.0, 3, 4, 2000 },
    };

    Shifts shifts { 0.9f, 0.1f, 0.5f, 0.7f, 0.3f, 1.0f, 0.0f, 0.6f };

    for (const auto& c : cases)
    {
        const auto play = [&] (const std::vector<int>& cuts, double& endPhase)
        {
            OrvBlkStepSeq clock;
            juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) c.samples, 2 };
            clock.prepare (spec);
            clock.setBpm (120.0f);
            clock.reset();

            BlkStepQueue queue;
            std::vector<std::tuple<int, int>> starts;
            auto from = 0;

            for (auto to : cuts)
            {
                clock.setHostGrid (from, cell);
                queue.clear();
                clock.processBlock (c.increment, 0, 0, c.steps, c.multiplier, 0.4f, shifts, queue, to - from);

                for (; ! queue.empty(); queue.pop())
                    starts.emplace_back (std::get<0> (queue.front()), from + std::get<1> (queue.front()));

                from = to;
            }

            endPhase = clock.getPhase();
            return starts;
        };

        auto expectedPhase = 0.0;
        const auto expected = play ({ c.samples }, expectedPhase);
        ASSERT_GE (expected.size(), 3u) << c.name;

        std::vector<int> beforeStarts, onStarts;

        for (const auto& [step, sample] : expected)
        {
            if (sample > 0)
                beforeStarts.push_back (sample);

            beforeStarts.push_back (sample + 1);
            onStarts.push_back (sample + 1);
        }

        for (auto* cuts : { &beforeStarts, &onStarts })
        {
            cuts->push_back (c.samples);
            auto phase = 0.0;
            EXPECT_EQ (play (*cuts, phase), expected) << c.name;
            EXPECT_EQ (phase, expectedPhase) << c.name;
        }
    }
}

TEST (BlockStepTiming, AClockThatCatchesUpStartsEveryPositionItPassesASampleApart)
{
    // Eight steps over a chainer step of a beat, a position every 3000 samples: after the first two, the clock is
    // placed halfway into the fifth position, or past the chainer step's end. Each position it passed starts once, in
    // order, a sample after the one before from the next call's first sample, also where calls of a sample or two split
    // them.
    const BlockSettings s;
    constexpr int from = 3072;

    for (const auto hostBlock : { 1, 2, 512 })
        for (const auto pastTheEnd : { false, true })
        {
            BlockClockPlayer player (hostBlock);
            ASSERT_EQ (player.play (s, 0, from, { 0 }).size(), 2u);

            if (pastTheEnd)
                player.clock.passRest (s.steps, (double) s.multiplier);
            else
                player.clock.setPhase (4.5 / OrvBlkStepSeq::positionsPerCycle);

            const auto caughtUp = player.play (s, from, from + 512);
            const auto last = pastTheEnd ? 7 : 4;
            std::vector<int> steps;
            std::vector<double> samples;
            for (int step = 2; step <= last; ++step)
            {
                steps.push_back (step);
                samples.push_back (from + step - 2);
            }

            const auto name =
                std::to_string (hostBlock) + (pastTheEnd ? "-sample blocks, past the end" : "-sample blocks");
            EXPECT_EQ (stepsOf (caughtUp), steps) << name;
            expectSamples (caughtUp, samples, name);
        }
}

TEST (BlockStepTiming, NextStartIsThePhaseAtWhichTheNextStepStarts)
{
    // Eight steps over a chainer step of a beat, the clock stopped after its first three steps: the next start,
    // its timing shift and swing included, lies where the clock's phases reach it. Once the last step of the chainer
    // step has started, or the clock has passed the rest, none is due.
    struct Case
    {
        const char* name;
        float swing;
        float shift;
    };

    for (const auto& c : { Case { "neutral", 0.0f, 0.5f }, Case { "late shift", 0.0f, 1.0f },
                           Case { "early shift", 0.0f, 0.0f }, Case { "swung odd step", 0.9f, 0.5f } })
    {
        BlockSettings s;
        s.swing = c.swing;
        s.shifts = allShifts (c.shift);
        const auto increment = s.steps * chainerIncrement * 2.0 * s.multiplier;
        BlockClockPlayer player (1);
        ASSERT_EQ (player.play (s, 0, 7000, { 0 }).size(), 3u) << c.name;

        const auto next = player.clock.nextStart (s.steps, (double) s.multiplier, s.swing, s.shifts);
        ASSERT_TRUE (next.has_value()) << c.name;
        const auto phase = player.clock.getPhase();
        const auto starts = player.play (s, 7000, 12000);
        ASSERT_FALSE (starts.empty()) << c.name;
        EXPECT_EQ (starts.front().step, 3) << c.name;
        expectSamples ({ starts.front() }, { 7000.0 + std::ceil ((*next - phase) / increment) - 1.0 }, c.name);
    }

    BlockSettings s;
    BlockClockPlayer through (512);
    ASSERT_EQ (through.play (s, 0, samplesPerBeat - 512, { 0 }).size(), 8u);
    EXPECT_FALSE (through.clock.nextStart (s.steps, (double) s.multiplier, s.swing, s.shifts).has_value());

    BlockClockPlayer passed (512);
    passed.play (s, 0, 3072, { 0 });
    passed.clock.passRest (s.steps, (double) s.multiplier);
    EXPECT_FALSE (passed.clock.nextStart (s.steps, (double) s.multiplier, s.swing, s.shifts).has_value());
}
