/*
 * Tests the block and chainer edit operations through EditTestHost, which works on the flat
 * parameter list. Each block owns 76 consecutive parameters: header fields at offsets 0..3, then
 * nine rows of eight steps. The chainer's indexes come from ParamLayout. Tests read the whole
 * value list before and after an operation to check exactly which indexes changed, what ranges and
 * distributions random draws cover under a seeded randomizer, and how rotation and snapshot loads
 * copy rows. Further tests check that out-of-range arguments change nothing, that each edit forms
 * one undo step, and that the index tables match the parameter IDs.
 */
#include "params/ParamLayout.h"
#include "sequencer/BcData.h"
#include "sequencer/BlkData.h"
#include "support/AllocationCounter.h"
#include "support/EditTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
// Block-relative offsets of the rows and fields.
constexpr int sizeOffset = 2;
constexpr int snapOffset = 3;
// Each row holds eight steps, so rows are 8 apart; the lock row ends at 68 + 8 = 76, the block
// stride used by at().
constexpr int pitchRow = 4;
constexpr int onOffRow = 12;
constexpr int tieRow = 20;
constexpr int octaveRow = 28;
constexpr int velocityRow = 36;
constexpr int gateRow = 44;
constexpr int probabilityRow = 52;
constexpr int shiftRow = 60;
constexpr int lockRow = 68;

// Chainer parameters sit at fixed indexes outside the block stride, so they come from ParamLayout.
constexpr int bcBlockChoice = ParamLayout::firstChainerStepBlock;
constexpr int bcSnapChoice = ParamLayout::firstChainerStepSnap;
constexpr int bcSize = ParamLayout::chainerSize;
constexpr int bcSnap = ParamLayout::chainerSnap;

// The kind index passed to blkParamRndRst selects a row from this table: 0 pitch, 1 on/off, 2
// octave, 3 velocity, 4 gate, 5 probability, 6 shift. Tie and lock have no kind.
constexpr int kindRows[7] = { pitchRow, onOffRow, octaveRow, velocityRow, gateRow, probabilityRow, shiftRow };

// Example: at (2, gateRow, 3) = 152 + 44 + 3 = 199.
int at (int block, int offset, int step = 0) { return 76 * block + offset + step; }

class BlockEdits : public ::testing::Test
{
protected:
    // Writes v[s] to step s; a vector shorter than eight leaves the later steps untouched.
    void setRow (int block, int row, const std::vector<float>& v)
    {
        for (size_t s = 0; s < v.size(); ++s)
            host.set (at (block, row, (int) s), v[s]);
    }

    void fillRow (int block, int row, float v) { setRow (block, row, std::vector<float> (8, v)); }

    std::vector<float> row (int block, int row) const { return host.values (at (block, row), 8); }

    // A four-step block (size 3) whose steps 2 and 4 are locked.
    void makeFourStepsWithLocks (int block)
    {
        // A size field of 3 makes steps 0..3 active; lock steps 1 and 3 leave only steps 0 and 2
        // editable.
        host.set (at (block, sizeOffset), 3.0f);
        host.set (at (block, lockRow, 1), 1.0f);
        host.set (at (block, lockRow, 3), 1.0f);
    }

    EditTestHost host;
};

// Returns indexes in ascending order, so they can be compared with a sorted expected list.
std::vector<size_t> changedIndexes (const std::vector<float>& before, const std::vector<float>& after)
{
    std::vector<size_t> changed;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            changed.push_back (i);
    return changed;
}
} // namespace

TEST_F (BlockEdits, ClearSetsUnlockedActiveStepsToTheRowDefault)
{
    struct Case
    {
        int kind;
        float start;
        float reset;
    };

    // Each start value differs from its reset value, so a reset step always shows up as a change.
    const std::vector<Case> cases { { 0, 7.0f, 0.0f }, { 1, 0.0f, 1.0f }, { 2, 4.0f, 2.0f }, { 3, 0.2f, 0.945f },
                                    { 4, 0.9f, 0.5f }, { 5, 0.3f, 1.0f }, { 6, 0.1f, 0.5f } };
    makeFourStepsWithLocks (1);

    for (const auto& c : cases)
    {
        const auto rowOffset = kindRows[c.kind];
        fillRow (1, rowOffset, c.start);
        const auto before = host.allValues();

        // A third argument of 1 resets to the row default; 0 randomises.
        host.blkParamRndRst (1, c.kind, 1);

        // Steps 1 and 3 are locked and steps 4..7 lie beyond the size, so only steps 0 and 2 may
        // change. For velocity these are at (1, 36, 0) = 112 and 114.
        EXPECT_EQ (changedIndexes (before, host.allValues()),
                   (std::vector<size_t> { (size_t) at (1, rowOffset, 0), (size_t) at (1, rowOffset, 2) }))
            << "kind " << c.kind;
        EXPECT_NEAR (host.value (at (1, rowOffset, 0)), c.reset, 1.0e-6f) << "kind " << c.kind;
        EXPECT_NEAR (host.value (at (1, rowOffset, 2)), c.reset, 1.0e-6f) << "kind " << c.kind;
    }
}

TEST_F (BlockEdits, RandomiseTouchesOnlyUnlockedActiveStepsOfItsRow)
{
    makeFourStepsWithLocks (1);
    fillRow (1, velocityRow, 0.123f);

    // Ten rounds per kind make it unlikely that a forbidden index stays unchanged by chance and
    // escapes the check.
    for (int kind = 0; kind < 7; ++kind)
    {
        for (int round = 0; round < 10; ++round)
        {
            const auto before = host.allValues();
            host.blkParamRndRst (1, kind, 0);

            for (auto i : changedIndexes (before, host.allValues()))
                EXPECT_TRUE (i == (size_t) at (1, kindRows[kind], 0) || i == (size_t) at (1, kindRows[kind], 2))
                    << "kind " << kind << " changed " << host.getParamProfile().getParamID ((int) i);
        }
    }

    // Velocity was randomised ten times, so its unlocked active steps have moved off 0.123.
    const auto velocities = row (1, velocityRow);
    EXPECT_NE (velocities[0], 0.123f);
    EXPECT_NE (velocities[2], 0.123f);
}

TEST_F (BlockEdits, RangeKnobAtZeroKeepsEveryValue)
{
    for (int knob = 1; knob <= 6; ++knob)
        host.setKnob (("rndrange" + juce::String (knob)).toRawUTF8(), 0.0);

    struct Case
    {
        int kind;
        std::vector<float> values;
    };

    // Every pitch 0..11 comes back as itself although it passes through 11 * 0.09 * p.
    const std::vector<Case> cases {
        { 0, { 0, 1, 2, 3, 4, 5, 6, 7 } },
        { 0, { 4, 5, 6, 7, 8, 9, 10, 11 } },
        { 2, { 0, 1, 2, 3, 4, 4, 1, 0 } },
        { 3, { 0.0f, 0.11f, 0.37f, 0.5f, 0.64f, 0.8f, 0.99f, 1.0f } },
        { 6, { 0.05f, 0.15f, 0.25f, 0.45f, 0.55f, 0.65f, 0.85f, 0.95f } },
    };

    // Size 7 makes all eight steps active in every block.
    for (int block = 0; block < 8; ++block)
        host.set (at (block, sizeOffset), 7.0f);

    for (const auto& c : cases)
    {
        for (int block = 0; block < 8; ++block)
            setRow (block, kindRows[c.kind], c.values);
        const auto before = host.allValues();

        for (int block = 0; block < 8; ++block)
            host.blkParamRndRst (block, c.kind, 0);

        // Pitch must survive exactly. 11 * 0.09 * 11 = 10.89, and floor (10.89 + 0.5) gives back
        // 11; octaves pass through * 0.25 and * 4 unchanged.
        EXPECT_EQ (host.allValues(), before) << "kind " << c.kind;
    }
}

TEST_F (BlockEdits, FullRangeDrawsAnewWhateverTheOldValues)
{
    struct Case
    {
        int kind;
        float oldA, oldB;
        float lowest, highest;
        bool whole;
    };

    // lowest and highest bound every draw; whole marks rows whose values must be integers.
    const std::vector<Case> cases { { 0, 0.0f, 11.0f, 0.0f, 11.0f, true },
                                    { 2, 0.0f, 4.0f, 0.0f, 4.0f, true },
                                    { 3, 0.0f, 1.0f, 0.0f, 1.0f, false },
                                    { 6, 0.2f, 0.7f, 0.0f, 1.0f, false } };

    for (int block = 0; block < 8; ++block)
        host.set (at (block, sizeOffset), 7.0f);

    for (const auto& c : cases)
    {
        std::vector<std::vector<float>> runs;
        for (auto old : { c.oldA, c.oldB })
        {
            // Reseeding before each fill makes the two runs use the same draws. Equal results then
            // show that at full range the old value has no effect.
            host.seedRandomizer (99);
            std::vector<float> drawn;
            for (int block = 0; block < 8; ++block)
            {
                fillRow (block, kindRows[c.kind], old);
                host.blkParamRndRst (block, c.kind, 0);
                const auto r = row (block, kindRows[c.kind]);
                drawn.insert (drawn.end(), r.begin(), r.end());
            }
            runs.push_back (drawn);
        }

        EXPECT_EQ (runs[0], runs[1]) << "kind " << c.kind;

        for (auto v : runs[0])
        {
            EXPECT_GE (v, c.lowest);
            EXPECT_LE (v, c.highest);
            if (c.whole)
            {
                EXPECT_EQ (v, std::round (v));
            }
        }

        const auto [lo, hi] = std::minmax_element (runs[0].begin(), runs[0].end());
        // Across 64 draws the extremes must reach within 10 % of each end; for pitch the minimum
        // must be at most 1.1 and the maximum at least 9.9.
        EXPECT_LE (*lo, c.lowest + 0.1f * (c.highest - c.lowest)) << "kind " << c.kind;
        EXPECT_GE (*hi, c.highest - 0.1f * (c.highest - c.lowest)) << "kind " << c.kind;
    }
}

TEST_F (BlockEdits, PartialRangeMovesAtMostTheKnobToThePowerOfOnePointEight)
{
    host.setKnob ("rndrange4", 0.5);
    // 0.5^1.8 is about 0.287, the largest gate move allowed from 0.5.
    const auto r = std::pow (0.5f, 1.8f);

    auto largest = 0.0f;
    auto ups = 0, downs = 0;
    for (int round = 0; round < 20; ++round)
    {
        for (int block = 0; block < 8; ++block)
        {
            host.set (at (block, sizeOffset), 7.0f);
            fillRow (block, gateRow, 0.5f);
            host.blkParamRndRst (block, 4, 0);

            for (auto v : row (block, gateRow))
            {
                largest = std::max (largest, std::abs (v - 0.5f));
                (v > 0.5f ? ups : downs)++;
            }
        }
    }

    EXPECT_LE (largest, r + 1.0e-6f);
    EXPECT_GT (largest, 0.9f * r);
    // There are 20 * 8 * 8 = 1280 values, so more than 400 each way shows that moves go both up
    // and down. A value exactly 0.5 counts as down.
    EXPECT_GT (ups, 400);
    EXPECT_GT (downs, 400);
}

TEST_F (BlockEdits, PitchAndOctaveScaleIntoTheUnitRangeAndRoundAsTheirRowsDo)
{
    // A twin source with the same seed gives the draws; the operation must scale and round them exactly.
    host.setKnob ("rndrange1", 0.6);
    host.setKnob ("rndrange2", 0.6);
    // 0.6^1.8 is about 0.399.
    const auto r = std::pow (0.6f, 1.8f);
    host.set (at (3, sizeOffset), 7.0f);

    const std::vector<float> pitches { 0, 1, 5, 6, 7, 9, 10, 11 };
    const std::vector<float> octaves { 0, 1, 2, 3, 4, 2, 1, 3 };

    for (juce::int64 seed : { 3, 4, 5, 6 })
    {
        setRow (3, pitchRow, pitches);
        setRow (3, octaveRow, octaves);
        host.seedRandomizer (seed);
        // The pitch row is drawn before the octave row, and the twin below draws in the same
        // order; swapping either order would make the draws diverge.
        host.blkParamRndRst (3, 0, 0);
        host.blkParamRndRst (3, 2, 0);

        OrvParamRandomizer twin;
        twin.setSeed (seed);
        std::vector<float> expectedPitches, expectedOctaves;
        for (auto p : pitches)
            expectedPitches.push_back (std::floor (11.0f * twin.getRndValue (p * 0.09f, r, 0.0f, 1.0f) + 0.5f));
        for (auto o : octaves)
            expectedOctaves.push_back (
                OrvParamRandomizer::roundHalfToEven (twin.getRndValue (o * 0.25f, r, 0.0f, 1.0f) * 4.0f));

        EXPECT_EQ (row (3, pitchRow), expectedPitches) << "seed " << seed;
        EXPECT_EQ (row (3, octaveRow), expectedOctaves) << "seed " << seed;
    }
}

TEST_F (BlockEdits, OnOffIgnoresTheKnobsAndTurnsStepsOnFortyPercentOfTheTime)
{
    // With every knob at zero, only on/off should still change, because it does not use them.
    for (int knob = 1; knob <= 6; ++knob)
        host.setKnob (("rndrange" + juce::String (knob)).toRawUTF8(), 0.0);

    auto on = 0, total = 0;
    for (int round = 0; round < 25; ++round)
    {
        for (int block = 0; block < 8; ++block)
        {
            host.set (at (block, sizeOffset), 7.0f);
            fillRow (block, onOffRow, 1.0f);
            host.blkParamRndRst (block, 1, 0);

            for (auto v : row (block, onOffRow))
            {
                EXPECT_TRUE (v == 0.0f || v == 1.0f);
                on += v > 0.0f ? 1 : 0;
                ++total;
            }
        }
    }

    // 25 * 8 * 8 = 1600 draws, of which 40 % ± 5 % must come up on.
    EXPECT_NEAR ((double) on / total, 0.4, 0.05);
}

TEST_F (BlockEdits, BrokenRangeKnobRandomisesOverTheWholeRange)
{
    host.set (at (0, sizeOffset), 7.0f);

    // Every call refills 0.3 and reseeds with 5, so any two results differ only through the knob
    // value.
    auto randomiseVelocities = [this] (const juce::var* knob)
    {
        if (knob != nullptr)
            host.setKnob ("rndrange3", *knob);
        else
            host.getUiStateTree().removeProperty ("rndrange3", nullptr);

        fillRow (0, velocityRow, 0.3f);
        host.seedRandomizer (5);
        host.blkParamRndRst (0, 3, 0);
        return row (0, velocityRow);
    };

    const juce::var fullKnob (1.0);
    const auto whole = randomiseVelocities (&fullKnob);
    // If even a full knob left 0.3 in place, the comparisons below would pass for nothing.
    ASSERT_NE (whole, std::vector<float> (8, 0.3f));

    // No number at all randomises over the whole range; a number beyond 0..1 counts as the nearest end.
    const std::vector<juce::var> broken { std::nan (""),
                                          std::numeric_limits<double>::infinity(),
                                          1.5,
                                          7,
                                          juce::var ("abc"),
                                          juce::var (""),
                                          juce::var ("nan") };

    for (const auto& knob : broken)
        EXPECT_EQ (randomiseVelocities (&knob), whole) << knob.toString();

    for (const auto& knob : { juce::var (-0.5), juce::var (-std::numeric_limits<double>::infinity()) })
        EXPECT_EQ (randomiseVelocities (&knob), std::vector<float> (8, 0.3f)) << knob.toString();

    EXPECT_EQ (randomiseVelocities (nullptr), whole) << "missing";

    // A knob stored as text, as a state read from XML holds it, still counts.
    const juce::var zeroText ("0");
    EXPECT_EQ (randomiseVelocities (&zeroText), std::vector<float> (8, 0.3f));
}

TEST_F (BlockEdits, ChainerRandomiseAndClearTouchOnlyActiveSteps)
{
    // Chainer size 15 makes the first 16 of the 64 steps active; snap choices are set to 3 to see
    // whether a clear touches them.
    host.set (bcSize, 15.0f);
    for (int s = 0; s < 64; ++s)
        host.set (bcSnapChoice + s, 3.0f);
    const auto before = host.allValues();

    // Eleven slots, so a block choice of 10 would be counted and caught.
    std::vector<int> seen (11, 0);
    for (int round = 0; round < 20; ++round)
    {
        host.bcRndRst (0);
        for (auto i : changedIndexes (before, host.allValues()))
        {
            EXPECT_GE (i, (size_t) bcBlockChoice);
            EXPECT_LT (i, (size_t) bcBlockChoice + 16);
        }

        for (auto v : host.values (bcBlockChoice, 16))
            ++seen[(size_t) v];
    }

    // Over 320 draws every block choice 0..9 appears and 10 never does.
    EXPECT_EQ (seen[10], 0);
    for (int choice = 0; choice < 10; ++choice)
        EXPECT_GT (seen[(size_t) choice], 0) << choice;

    // Mode 2 zeroes only the active block choices and leaves their snap choices at 3.
    host.bcRndRst (2);
    EXPECT_EQ (host.values (bcBlockChoice, 16), std::vector<float> (16, 0.0f));
    EXPECT_EQ (host.values (bcSnapChoice, 16), std::vector<float> (16, 3.0f));

    host.bcRndRst (0);
    host.bcRndRst (1);
    auto expected = before;
    for (int s = 0; s < 16; ++s)
    {
        expected[(size_t) (bcBlockChoice + s)] = 0.0f;
        expected[(size_t) (bcSnapChoice + s)] = 0.0f;
    }
    // Mode 1 zeroes both the block and the snap choices of the 16 active steps and leaves
    // everything else as it was.
    EXPECT_EQ (host.allValues(), expected);
}

TEST_F (BlockEdits, BlockRotationMovesAllNineRowsWithinTheActiveSteps)
{
    // Steps 1..4 are active; steps 5..8 hold values that must stay put.
    const std::vector<std::pair<int, std::vector<float>>> rows {
        { pitchRow, { 1, 2, 3, 4, 9, 10, 11, 5 } },
        { onOffRow, { 1, 0, 0, 0, 0, 1, 0, 1 } },
        { tieRow, { 0, 1, 0, 0, 1, 0, 1, 1 } },
        { octaveRow, { 0, 1, 3, 4, 1, 0, 3, 4 } },
        { velocityRow, { 0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f, 0.8f, 0.9f } },
        { gateRow, { 0.15f, 0.25f, 0.35f, 0.45f, 0.55f, 0.65f, 0.75f, 0.85f } },
        { probabilityRow, { 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f } },
        { shiftRow, { 0.05f, 0.95f, 0.35f, 0.65f, 0.15f, 0.25f, 0.75f, 0.85f } },
        { lockRow, { 1, 0, 1, 0, 0, 1, 1, 0 } },
    };

    // expected[s] = values[order[s]]. Direction 1 moves the last active step to the front (pitch
    // 1, 2, 3, 4 becomes 4, 1, 2, 3); direction 0 moves the first to the end.
    const std::vector<std::pair<int, std::vector<int>>> directions { { 1, { 3, 0, 1, 2 } }, { 0, { 1, 2, 3, 0 } } };

    for (const auto& [direction, order] : directions)
    {
        // A fresh host per direction, so both directions start from the same values.
        EditTestHost fresh;
        fresh.set (at (2, sizeOffset), 3.0f);
        for (const auto& [offset, values] : rows)
            for (size_t s = 0; s < 8; ++s)
                fresh.set (at (2, offset, (int) s), values[s]);

        fresh.blkRotate (2, direction);

        for (const auto& [offset, values] : rows)
        {
            auto expected = values;
            for (size_t s = 0; s < 4; ++s)
                expected[s] = values[(size_t) order[s]];

            for (size_t s = 0; s < 8; ++s)
                EXPECT_NEAR (fresh.value (at (2, offset, (int) s)), expected[s], 1.0e-6f)
                    << "direction " << direction << " row " << offset << " step " << s;
        }
    }
}

TEST_F (BlockEdits, OneStepBlockDoesNotRotateAndOneStepChainerWritesItsValueBack)
{
    // Size 0 means a single active step, so rotation has nothing to move. The block choice 7 at
    // step 1 lies outside the active range.
    host.set (at (4, sizeOffset), 0.0f);
    setRow (4, pitchRow, { 3, 4, 5, 6, 7, 8, 9, 10 });
    host.set (bcSize, 0.0f);
    host.set (bcBlockChoice, 6.0f);
    host.set (bcBlockChoice + 1, 7.0f);
    const auto before = host.allValues();
    host.changedIds.clear();

    for (int direction : { 0, 1 })
    {
        host.blkRotate (4, direction);
        host.bcRotate (direction);
    }

    EXPECT_EQ (host.allValues(), before);
    // Neither block nor chainer rotation records a parameter change here.
    EXPECT_TRUE (host.changedIds.empty());
}

TEST_F (BlockEdits, ChainerRotationMovesBlockChoicesAndLeavesSnapshotChoices)
{
    host.set (bcSize, 3.0f);
    for (int s = 0; s < 4; ++s)
    {
        host.set (bcBlockChoice + s, (float) (5 + s));
        host.set (bcSnapChoice + s, (float) (1 + s));
    }
    const auto start = host.allValues();

    host.bcRotate (1);
    // Four active steps 5, 6, 7, 8 rotate to 8, 5, 6, 7. Step 5 stays 0 and snap choices keep
    // their places.
    EXPECT_EQ (host.values (bcBlockChoice, 5), (std::vector<float> { 8, 5, 6, 7, 0 }));
    EXPECT_EQ (host.values (bcSnapChoice, 5), (std::vector<float> { 1, 2, 3, 4, 0 }));

    host.bcRotate (0);
    host.bcRotate (0);
    // Two turns in direction 0 from 8, 5, 6, 7 give 5, 6, 7, 8 and then 6, 7, 8, 5; one turn back
    // in direction 1 restores the start.
    EXPECT_EQ (host.values (bcBlockChoice, 5), (std::vector<float> { 6, 7, 8, 5, 0 }));

    host.bcRotate (1);
    EXPECT_EQ (host.allValues(), start);
}

// 67 = the three header fields at offsets 0..2 plus eight rows of eight steps. The snap field at
// offset 3 and the lock row are not copied.
TEST_F (BlockEdits, BlockSnapshotLoadWritesItsSixtySevenParametersInOrder)
{
    BlkData model;
    model.createParamMap (2);
    auto& snap = model.snapshots[5];
    snap.direction = 2;
    snap.divide = 3;
    snap.size = 6;
    for (size_t s = 0; s < 8; ++s)
    {
        snap.pitch[s] = (int) s + 1;
        snap.onOff[s] = false;
        snap.tie[s] = true;
        snap.octave[s] = (int) (s % 2);
        snap.velocity[s] = 0.05f + 0.1f * (float) s;
        snap.gate[s] = 0.07f + 0.1f * (float) s;
        snap.probability[s] = 0.1f + 0.1f * (float) s;
        snap.shift[s] = 0.02f + 0.1f * (float) s;
    }

    host.set (at (2, snapOffset), 5.0f);
    // All steps are locked, yet the snapshot overwrites every one of them: locks do not apply to
    // loading.
    fillRow (2, lockRow, 1.0f);
    const auto before = host.allValues();
    host.changedIds.clear();

    host.blkSnapChanged (2, 5, model);

    std::vector<juce::String> expectedIds;
    for (auto offset : OrvParamBase::blkCopyParamIndexes)
        expectedIds.push_back (host.getParamIds()[at (2, offset)]);
    // Parameters are written in the order of blkCopyParamIndexes.
    EXPECT_EQ (host.changedIds, expectedIds);

    auto expected = before;
    expected[(size_t) at (2, 0)] = 2.0f;
    expected[(size_t) at (2, 1)] = 3.0f;
    expected[(size_t) at (2, 2)] = 6.0f;
    for (int s = 0; s < 8; ++s)
    {
        expected[(size_t) at (2, pitchRow, s)] = (float) s + 1.0f;
        expected[(size_t) at (2, onOffRow, s)] = 0.0f;
        expected[(size_t) at (2, tieRow, s)] = 1.0f;
        expected[(size_t) at (2, octaveRow, s)] = (float) (s % 2);
        expected[(size_t) at (2, velocityRow, s)] = snap.velocity[(size_t) s];
        expected[(size_t) at (2, gateRow, s)] = snap.gate[(size_t) s];
        expected[(size_t) at (2, probabilityRow, s)] = snap.probability[(size_t) s];
        expected[(size_t) at (2, shiftRow, s)] = snap.shift[(size_t) s];
    }

    const auto after = host.allValues();
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR (after[i], expected[i], 1.0e-6f) << host.getParamProfile().getParamID ((int) i);
}

TEST_F (BlockEdits, ChainerSnapshotLoadWritesStepsDirectionSizeAndSpeed)
{
    BcData model;
    model.createParamMap();
    auto& snap = model.snaps[6];
    for (size_t k = 0; k < 64; ++k)
    {
        // (k * 3 + 1) % 11 covers block choices 0..10.
        snap.stpBlk[k] = (int) ((k * 3 + 1) % 11);
        snap.stpSnap[k] = (int) (k % 9);
    }
    snap.seqDir = 4;
    snap.seqSize = 20;
    snap.seqSpd = 5;

    host.set (bcSnap, 6.0f);
    const auto before = host.allValues();

    host.bcSnapChanged (6, model);

    auto expected = before;
    for (int k = 0; k < 64; ++k)
    {
        expected[(size_t) (bcBlockChoice + k)] = (float) ((k * 3 + 1) % 11);
        expected[(size_t) (bcSnapChoice + k)] = (float) (k % 9);
    }
    expected[ParamLayout::chainerDirection] = 4.0f;
    expected[ParamLayout::chainerSize] = 20.0f;
    expected[ParamLayout::chainerSpeed] = 5.0f;
    EXPECT_EQ (host.allValues(), expected);
}

TEST_F (BlockEdits, SnapshotLoadsAllocateNothing)
{
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocation counting needs glibc";

    BlkData blocks;
    BcData chainer;
    blocks.snapshots[1].pitch[0] = 9;
    chainer.snaps[1].seqSize = 30;

    // Counts heap allocations made during the two loads; both must load without one.
    ScopedAllocationCounter counter;
    host.blkSnapChanged (0, 1, blocks);
    host.bcSnapChanged (1, chainer);
    EXPECT_EQ (counter.getCount(), 0);
    EXPECT_EQ (host.value (pitchRow), 9.0f);
    // pitchRow is block 0, step 0; bcSize holds the loaded seqSize.
    EXPECT_EQ (host.value (bcSize), 30.0f);
}

TEST_F (BlockEdits, ArgumentsOutsideTheirRangesChangeNothing)
{
    BlkData blocks;
    BcData chainer;
    blocks.snapshots[0].pitch[0] = 9;
    chainer.snaps[0].seqSize = 30;
    const auto before = host.allValues();

    // Blocks and snapshots are valid from 0 to 7 and kinds from 0 to 6; each call here is one past
    // an end.
    const std::vector<std::function<void()>> calls {
        [&] { host.blkParamRndRst (8, 3, 0); },
        [&] { host.blkParamRndRst (-1, 3, 1); },
        [&] { host.blkParamRndRst (0, 7, 1); },
        [&] { host.blkParamRndRst (0, -1, 1); },
        [&] { host.blkRotate (8, 1); },
        [&] { host.blkRotate (-1, 0); },
        [&] { host.blkSnapChanged (8, 0, blocks); },
        [&] { host.blkSnapChanged (0, 8, blocks); },
        [&] { host.blkSnapChanged (0, -1, blocks); },
        [&] { host.bcSnapChanged (8, chainer); },
        [&] { host.bcSnapChanged (-1, chainer); },
    };

    for (const auto& call : calls)
        call();

    EXPECT_EQ (host.allValues(), before);
    host.flushState();
    // After flushState, an empty undo history shows that no call wrote anything, even to the
    // state.
    EXPECT_FALSE (host.getUndoManager().canUndo());
}

TEST_F (BlockEdits, EachEditIsOneUndoStep)
{
    const auto defaults = host.allValues();

    // The setup writes form one transaction, the first of the four undo steps.
    host.getUndoManager().beginNewTransaction();
    fillRow (0, velocityRow, 0.3f);
    host.set (bcSize, 15.0f);
    host.flushState();
    const auto start = host.allValues();

    host.blkParamRndRst (0, 3, 0);
    host.flushState();
    const auto randomised = host.allValues();

    host.blkRotate (0, 1);
    host.flushState();
    const auto rotated = host.allValues();

    host.bcRndRst (0);
    host.flushState();
    // Each edit is followed by flushState, and undo walks back through the edits one flush at a
    // time to the defaults.
    ASSERT_NE (host.allValues(), rotated);

    host.undo();
    EXPECT_EQ (host.allValues(), rotated);
    host.undo();
    EXPECT_EQ (host.allValues(), randomised);
    host.undo();
    EXPECT_EQ (host.allValues(), start);
    host.undo();
    EXPECT_EQ (host.allValues(), defaults);
    EXPECT_FALSE (host.getUndoManager().canUndo());
}

TEST_F (BlockEdits, SnapshotLoadJoinsTheTransactionOpenWhenItRuns)
{
    BlkData blocks;
    BcData chainer;
    blocks.snapshots[3].pitch[2] = 8;
    chainer.snaps[3].stpBlk[0] = 9;

    host.getUndoManager().beginNewTransaction();
    host.set (at (1, lockRow, 0), 1.0f);
    host.flushState();

    // Both loads join the transaction holding the lock write, so one undo reverts lock, pitch and
    // block choice together.
    host.blkSnapChanged (1, 3, blocks);
    host.bcSnapChanged (3, chainer);
    host.flushState();
    ASSERT_EQ (host.value (at (1, pitchRow, 2)), 8.0f);

    host.undo();
    EXPECT_EQ (host.value (at (1, lockRow, 0)), 0.0f);
    EXPECT_EQ (host.value (at (1, pitchRow, 2)), 0.0f);
    EXPECT_EQ (host.value (bcBlockChoice), 0.0f);
    EXPECT_FALSE (host.getUndoManager().canUndo());
}

TEST_F (BlockEdits, RandomiseOrClearAllIsUndoneInOneStepWhenTheStateIsWrittenOnce)
{
    for (int block = 0; block < 8; ++block)
        for (int kind = 0; kind < 7; ++kind)
            fillRow (block, kindRows[kind], kind == 1 ? 0.0f : 0.25f);
    host.flushState();
    host.getUndoManager().clearUndoHistory();
    const auto start = host.allValues();

    for (int kind = 0; kind < 7; ++kind)
        for (int block = 0; block < 8; ++block)
            host.blkParamRndRst (block, kind, 1);
    // 56 clears followed by a single flush come back as one undo step.
    host.flushState();
    ASSERT_NE (host.allValues(), start);

    host.undo();
    EXPECT_EQ (host.allValues(), start);
    EXPECT_FALSE (host.getUndoManager().canUndo());
}

TEST_F (BlockEdits, IndexTablesAndResetValuesMatchTheParameterTable)
{
    const auto& table = host.getParamProfile();

    for (int b = 0; b < 8; ++b)
    {
        const auto prefix = "blk" + juce::String (b + 1) + "_";
        EXPECT_EQ (table.getParamID (OrvParamBase::blkSizeParamIndexes[(size_t) b]), prefix + "seqsize");
        EXPECT_EQ (table.getParamID (OrvParamBase::blkSnapParamIndexes[(size_t) b]), prefix + "snap");
        EXPECT_EQ (table.getParamID (OrvParamBase::blkFirstStepParamIndexes[(size_t) b]), prefix + "pitch_stp1");
        EXPECT_EQ (table.getParamID (OrvParamBase::blkLockParamIndexes[(size_t) b]), prefix + "lock_stp1");

        for (auto offset : OrvParamBase::blkCopyParamIndexes)
        {
            const auto id = table.getParamID (at (b, offset));
            EXPECT_TRUE (id.startsWith (prefix) && ! id.contains ("snap") && ! id.contains ("lock")) << id;
        }
    }

    for (int kind = 0; kind < 7; ++kind)
        EXPECT_EQ (OrvParamBase::rndRstResetValues[(size_t) kind], table.getDefVal (kindRows[kind])) << kind;
}
