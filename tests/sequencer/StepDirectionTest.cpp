/*
 * Checks how the chainer clock and the block clock turn a play position into a step for each
 * sequencer direction, and how their shuffle list behaves. Each clock maps a position plus a count
 * of completed cycles through processSeqDirPos. The chainer cycle spans 64 positions and the block
 * cycle 16, so a step keeps counting across the wrap. The random-order direction reads a
 * permutation that resetRnd2List rebuilds. setRandomSeed makes that permutation, and the plain
 * random draws, repeat exactly.
 */
#include "sequencer/SeqDirection.h"
#include "sequencer/StepClockBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
// The bases are abstract only for their tempo.
template <typename Base>
struct TestClock : Base
{
    void setBpm (float) override {}

    // Base is a dependent base, so its members must be reached through this-> or they are not
    // found at the point of definition.
    int stepAt (int pos, int dir, int size, int cycles = 0)
    {
        return this->processSeqDirPos (pos, dir, 0, size, cycles, this->positionMap);
    }
};

using ChainerClock = TestClock<VuvEDO2_BcEngineBase>;
using BlockClock = TestClock<VuvEDO2_SeqBlockEngineBase>;

struct Position
{
    int pos;
    int cycles;
};

// Consecutive positions, all in cycle 0; positionsFrom (0, 3) gives {0,0}, {1,0}, {2,0}.
std::vector<Position> positionsFrom (int first, int count)
{
    std::vector<Position> positions;

    for (int i = 0; i < count; ++i)
        positions.push_back ({ first + i, 0 });

    return positions;
}

struct DirectionCase
{
    std::string name;
    // Selects the chainer clock when true and the block clock otherwise.
    bool chainer;
    int dir;
    int size;
    std::vector<Position> positions;
    std::vector<int> steps;
};

// Both clocks are built fresh for each case, so no shuffle or random state carries from one case
// to the next.
std::vector<int> play (const DirectionCase& c)
{
    ChainerClock chainer;
    BlockClock block;
    std::vector<int> steps;

    for (auto [pos, cycles] : c.positions)
        steps.push_back (c.chainer ? chainer.stepAt (pos, c.dir, c.size, cycles)
                                   : block.stepAt (pos, c.dir, c.size, cycles));

    return steps;
}

// Parentheses pick the count-and-value constructor; braces would build a two-element list instead.
std::vector<int> repeated (int value, int count) { return std::vector<int> ((size_t) count, value); }
}

TEST (SeqDirection, CodesAndLabels)
{
    EXPECT_EQ (std::vector<std::string> (seqDirectionLabels.begin(), seqDirectionLabels.end()),
               (std::vector<std::string> { ">", "<", "><1", "><2", "R1", "R2" }));

    // Only four of the six direction codes are offered for blocks.
    EXPECT_EQ (std::vector<int> (blockDirectionCodes.begin(), blockDirectionCodes.end()),
               (std::vector<int> { 0, 1, 4, 5 }));
}

TEST (StepClockBase, StepForPositionByDirection)
{
    // A pendulum without repeat has period 2 * size - 2, so size 3 gives 0 1 2 1. With repeat the
    // period is 2 * size, so size 3 gives 0 1 2 2 1 0. Across the wrap the cycle count adds 64
    // positions for the chainer. So chainer forward size 5 at position 0 of cycle 1 reads 64 % 5 =
    // 4.
    const std::vector<DirectionCase> cases {
        { "forward size 1", true, seqDirForward, 1, positionsFrom (0, 6), repeated (0, 6) },
        { "backward size 1", true, seqDirBackward, 1, positionsFrom (0, 6), repeated (0, 6) },
        { "><1 size 1", true, seqDirPendulum, 1, positionsFrom (0, 6), repeated (0, 6) },
        { "><2 size 1", true, seqDirPendulumRepeat, 1, positionsFrom (0, 6), repeated (0, 6) },
        { "R1 size 1", true, seqDirRandom, 1, positionsFrom (0, 6), repeated (0, 6) },
        { "R2 size 1", false, seqDirRandomOrder, 1, positionsFrom (0, 6), repeated (0, 6) },
        { "forward size 3", true, seqDirForward, 3, positionsFrom (0, 7), { 0, 1, 2, 0, 1, 2, 0 } },
        { "backward size 8", true, seqDirBackward, 8, positionsFrom (0, 8), { 7, 6, 5, 4, 3, 2, 1, 0 } },
        { "><1 size 2", true, seqDirPendulum, 2, positionsFrom (0, 6), { 0, 1, 0, 1, 0, 1 } },
        { "><2 size 2", true, seqDirPendulumRepeat, 2, positionsFrom (0, 8), { 0, 1, 1, 0, 0, 1, 1, 0 } },
        { "><1 size 3", true, seqDirPendulum, 3, positionsFrom (0, 8), { 0, 1, 2, 1, 0, 1, 2, 1 } },
        { "><2 size 3", true, seqDirPendulumRepeat, 3, positionsFrom (0, 9), { 0, 1, 2, 2, 1, 0, 0, 1, 2 } },
        { "><1 size 4", true, seqDirPendulum, 4, positionsFrom (0, 7), { 0, 1, 2, 3, 2, 1, 0 } },
        { "><2 size 4", true, seqDirPendulumRepeat, 4, positionsFrom (0, 9), { 0, 1, 2, 3, 3, 2, 1, 0, 0 } },
        { "><2 size 64 turns at the end",
          true,
          seqDirPendulumRepeat,
          64,
          { { 63, 0 }, { 0, 1 }, { 1, 1 } },
          { 63, 63, 62 } },
        { "chainer size 5 runs on across the wrap",
          true,
          seqDirForward,
          5,
          { { 62, 0 }, { 63, 0 }, { 0, 1 } },
          { 2, 3, 4 } },
        { "chainer ><1 size 4 runs on across the wrap",
          true,
          seqDirPendulum,
          4,
          { { 62, 0 }, { 63, 0 }, { 0, 1 } },
          { 2, 3, 2 } },
        { "chainer backward size 3 runs on across the wrap",
          true,
          seqDirBackward,
          3,
          { { 63, 0 }, { 0, 1 } },
          { 2, 1 } },
        { "block cycle adds 16 positions", false, seqDirForward, 3, { { 0, 1 }, { 1, 1 }, { 0, 2 } }, { 1, 2, 2 } },
        { "block ><2 size 16",
          false,
          seqDirPendulumRepeat,
          16,
          { { 15, 0 }, { 16, 0 }, { 0, 1 }, { 31, 0 } },
          { 15, 15, 15, 0 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (play (c), c.steps) << c.name;
}

// Every mix of negative, zero and oversized direction, size, position and cycle count must still
// give a step inside the clock's range: 0..63 for the chainer and 0..15 for the block.
TEST (StepClockBase, OutOfRangeArgumentsStayInsideTheSteps)
{
    ChainerClock chainer;
    BlockClock block;

    for (int dir : { -1, 0, 1, 2, 3, 4, 5, 6, 99 })
    {
        for (int size : { -3, 0, 1, 65, 1000 })
        {
            for (auto [pos, cycles] : { Position { -5, 0 }, Position { 70, -2 }, Position { 300, 7 } })
            {
                const auto chainerStep = chainer.stepAt (pos, dir, size, cycles);
                const auto blockStep = block.stepAt (pos, dir, size, cycles);
                EXPECT_TRUE (chainerStep >= 0 && chainerStep < 64) << dir << " " << size << " " << pos;
                EXPECT_TRUE (blockStep >= 0 && blockStep < 16) << dir << " " << size << " " << pos;
            }
        }
    }
}

// Over 400 draws of size 4, every value must appear and at least one draw must equal the one
// before it. The draws are therefore independent, not a walk that avoids repeats.
TEST (StepClockBase, RandomDrawsStayInRangeAndCanRepeat)
{
    ChainerClock clock;
    std::map<int, int> counts;
    int repeats = 0;
    int last = -1;

    for (int i = 0; i < 400; ++i)
    {
        const auto step = clock.stepAt (i % 64, seqDirRandom, 4);
        ASSERT_TRUE (step >= 0 && step < 4);
        ++counts[step];
        repeats += step == last ? 1 : 0;
        last = step;
    }

    EXPECT_EQ (counts.size(), 4u);
    EXPECT_GT (repeats, 0);
}

TEST (StepClockBase, SeededRandomDirectionsRepeatExactly)
{
    auto record = [] (juce::int64 seed)
    {
        BlockClock clock;
        clock.setRandomSeed (seed);
        std::vector<int> steps;

        for (int round = 0; round < 5; ++round)
        {
            // Each round reshuffles, so the recording covers five permutations as well as the
            // plain random draws.
            clock.resetRnd2List (8);

            for (int pos = 0; pos < 8; ++pos)
            {
                steps.push_back (clock.stepAt (pos, seqDirRandomOrder, 8));
                steps.push_back (clock.stepAt (pos, seqDirRandom, 8));
            }
        }

        return steps;
    };

    EXPECT_EQ (record (1234), record (1234));
    EXPECT_NE (record (1234), record (4321));
}

TEST (StepClockBase, ReshuffleKeepsTheTailInPlace)
{
    ChainerClock clock;
    clock.resetRnd2List (3);
    // The reference reads the clock's own list, so it shows the state left by resetRnd2List.
    const auto& list = clock.getShuffleList();

    std::vector<int> head (list.begin(), list.begin() + 3);
    std::sort (head.begin(), head.end());
    EXPECT_EQ (head, (std::vector<int> { 0, 1, 2 }));

    // Entries past the reshuffled size keep their identity value.
    for (int i = 3; i < 64; ++i)
        EXPECT_EQ (list[(size_t) i], i);
}

TEST (StepClockBase, RandomOrderRepeatsItsPermutationUntilReshuffled)
{
    ChainerClock clock;
    clock.setRandomSeed (7);
    clock.resetRnd2List (8);

    std::vector<int> first;

    for (int pos = 0; pos < 8; ++pos)
        first.push_back (clock.stepAt (pos, seqDirRandomOrder, 8));

    auto sorted = first;
    std::sort (sorted.begin(), sorted.end());
    EXPECT_EQ (sorted, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));

    // Positions past the size wrap by pos % 8 onto the same permutation until the next
    // resetRnd2List.
    for (int pos = 8; pos < 64; ++pos)
        EXPECT_EQ (clock.stepAt (pos, seqDirRandomOrder, 8), first[(size_t) (pos % 8)]) << "position " << pos;
}

TEST (StepClockBase, ShuffleIsUniform)
{
    // A biased shuffle (a draw range off by one, say) leaves some orders rare or impossible.
    ChainerClock clock;
    clock.setRandomSeed (99);
    std::map<std::vector<int>, int> counts;
    constexpr int rounds = 6000;

    for (int i = 0; i < rounds; ++i)
    {
        clock.resetRnd2List (3);
        const auto& list = clock.getShuffleList();
        ++counts[std::vector<int> (list.begin(), list.begin() + 3)];
    }

    // There are six orders of three items, so all of them must occur. The assert stops the loop
    // below from running when one is missing.
    ASSERT_EQ (counts.size(), 6u);

    for (const auto& [order, count] : counts)
        EXPECT_NEAR (count, rounds / 6, 120);
}

TEST (StepClockBase, UnseededReshufflesDiffer)
{
    ChainerClock clock;
    std::map<std::vector<int>, int> orders;

    for (int i = 0; i < 50; ++i)
    {
        clock.resetRnd2List (8);
        const auto& list = clock.getShuffleList();
        ++orders[std::vector<int> (list.begin(), list.begin() + 8)];
    }

    // With no seed set, 50 reshuffles out of 8! = 40320 orders should almost all differ.
    // Successive reshuffles go on drawing from one generator.
    EXPECT_GT (orders.size(), 40u);
}
