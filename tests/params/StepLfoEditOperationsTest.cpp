/*
 * Tests the step LFO edits of EditTestHost. rndrstStepLfoParam(slot, row, mode) randomises (mode
 * 0) or clears (mode 1) one row group within a slot's step window. rotStepLfoParam(slot,
 * direction) shifts all six rows one place inside that window. Every value is reached through
 * at(), which turns a slot, an offset and a step into one flat index into the host's values. Tests
 * compare whole allValues() snapshots, so writes outside the intended steps are caught. Cases that
 * need their own state build a fresh EditTestHost.
 */
#include "support/EditTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace
{
// Slot-relative offsets of the step LFO's controls and rows.
constexpr int startOffset = 33;
constexpr int sizeOffset = 34;
constexpr int rateModeOffset = 36;
constexpr int waveRow = 37;
constexpr int levelRow = 53;
constexpr int lockRow = 69;
constexpr int onOffRow = 85;
constexpr int rate1Row = 101;
constexpr int rate2Row = 117;

// All six step rows; a rotation must move each of them.
constexpr int allRows[6] = { waveRow, levelRow, lockRow, onOffRow, rate1Row, rate2Row };

// Each slot's block starts 142 indices after the previous one, and each row holds 16 consecutive
// steps; at (1, levelRow, 2) is 764 + 142 + 53 + 2 = 961.
int at (int slot, int offset, int step = 0) { return 764 + 142 * slot + offset + step; }

class StepLfoEdits : public ::testing::Test
{
protected:
    // The window covers steps start through start + size and wraps past 15, so a size of 3 spans
    // four steps.
    void setWindow (int slot, int start, int size)
    {
        host.set (at (slot, startOffset), (float) start);
        host.set (at (slot, sizeOffset), (float) size);
    }

    void fillRow (int slot, int row, float v)
    {
        for (int s = 0; s < 16; ++s)
            host.set (at (slot, row, s), v);
    }

    std::vector<float> row (int slot, int row) const { return host.values (at (slot, row), 16); }

    EditTestHost host;
};
} // namespace

TEST_F (StepLfoEdits, RandomiseOnOffChangesOnlyUnlockedStepsOfTheWrappingWindow)
{
    // Start 14 with size 3 covers steps 14, 15, 0 and 1; step 15 is locked, so only three steps
    // may change.
    setWindow (0, 14, 3);
    host.set (at (0, lockRow, 15), 1.0f);
    // Every on/off step starts at 0, so any nonzero value afterwards marks a step the randomiser
    // wrote.
    fillRow (0, onOffRow, 0.0f);
    const auto before = host.allValues();

    std::set<int> changedSteps;
    auto on = 0;
    for (int round = 0; round < 100; ++round)
    {
        host.rndrstStepLfoParam (0, 1, 0);
        const auto values = row (0, onOffRow);
        for (int s = 0; s < 16; ++s)
        {
            if (values[(size_t) s] != 0.0f)
                changedSteps.insert (s);
            on += values[(size_t) s] > 0.0f ? 1 : 0;
        }

        // Zeroing the on/off row puts it back to its starting state, so any remaining difference
        // is a write outside that row.
        auto others = host.allValues();
        for (int s = 0; s < 16; ++s)
            others[(size_t) at (0, onOffRow, s)] = 0.0f;
        ASSERT_EQ (others, before);
    }

    EXPECT_EQ (changedSteps, (std::set<int> { 14, 0, 1 }));
    // 100 rounds over three unlocked steps give 300 draws, and about 70 percent of them are
    // expected to be on, within 0.07.
    EXPECT_NEAR (on / 300.0, 0.7, 0.07);
}

TEST_F (StepLfoEdits, ClearSetsTheRowDefaultsOnUnlockedWindowSteps)
{
    struct Case
    {
        int row;
        float rateMode;
        std::vector<std::pair<int, float>> cleared; // row offset, value
    };

    // Row 0 clears wave and level, and row 1 sets on/off to 1. Row 2 clears whichever rate row the
    // rate mode picks: rate 2 to 0.5 in mode 1, rate 1 to 0 in mode 0.
    const std::vector<Case> cases {
        { 0, 0.0f, { { waveRow, 0.0f }, { levelRow, 0.0f } } },
        { 1, 0.0f, { { onOffRow, 1.0f } } },
        { 2, 1.0f, { { rate2Row, 0.5f } } },
        { 2, 0.0f, { { rate1Row, 0.0f } } },
    };

    for (const auto& c : cases)
    {
        EditTestHost fresh;
        fresh.set (at (1, startOffset), 3.0f);
        fresh.set (at (1, sizeOffset), 4.0f);
        fresh.set (at (1, rateModeOffset), c.rateMode);
        fresh.set (at (1, lockRow, 5), 1.0f);
        for (int s = 0; s < 16; ++s)
        {
            fresh.set (at (1, waveRow, s), 7.0f);
            fresh.set (at (1, levelRow, s), 0.7f);
            fresh.set (at (1, onOffRow, s), 0.0f);
            fresh.set (at (1, rate1Row, s), 9.0f);
            fresh.set (at (1, rate2Row, s), 0.9f);
        }

        // Slot 0's locks must not shield slot 1.
        for (int s = 0; s < 16; ++s)
            fresh.set (at (0, lockRow, s), 1.0f);

        auto expected = fresh.allValues();
        // Start 3 with size 4 spans steps 3 to 7; step 5 is locked, which leaves 3, 4, 6 and 7 as
        // the only steps cleared.
        for (int s : { 3, 4, 6, 7 })
            for (auto [offset, v] : c.cleared)
                expected[(size_t) at (1, offset, s)] = v;

        fresh.rndrstStepLfoParam (1, c.row, 1);
        EXPECT_EQ (fresh.allValues(), expected) << "row " << c.row << " rate mode " << c.rateMode;
    }
}

TEST_F (StepLfoEdits, RandomiseDrawsWavesLevelsAndRatesFromTheirRanges)
{
    // Start 0 with size 15 covers all 16 steps.
    setWindow (2, 0, 15);
    std::set<float> waves, rates1;
    auto lowLevel = 1.0f, highLevel = 0.0f, lowRate2 = 1.0f, highRate2 = 0.0f;

    for (int round = 0; round < 40; ++round)
    {
        host.rndrstStepLfoParam (2, 0, 0);
        // The rate mode decides which rate row group 2 writes, so it is switched between the two
        // calls to reach both rows.
        host.set (at (2, rateModeOffset), 0.0f);
        host.rndrstStepLfoParam (2, 2, 0);
        host.set (at (2, rateModeOffset), 1.0f);
        host.rndrstStepLfoParam (2, 2, 0);

        for (int s = 0; s < 16; ++s)
        {
            waves.insert (host.value (at (2, waveRow, s)));
            rates1.insert (host.value (at (2, rate1Row, s)));
            const auto level = host.value (at (2, levelRow, s));
            const auto rate2 = host.value (at (2, rate2Row, s));
            lowLevel = std::min (lowLevel, level);
            highLevel = std::max (highLevel, level);
            lowRate2 = std::min (lowRate2, rate2);
            highRate2 = std::max (highRate2, rate2);
        }
    }

    std::set<float> waves0to11, rates0to24;
    for (int w = 0; w < 12; ++w)
        waves0to11.insert ((float) w);
    for (int r = 0; r < 25; ++r)
        rates0to24.insert ((float) r);

    // 40 rounds of 16 steps give 640 draws. Waves must cover every whole number 0 to 11 and rate 1
    // every whole number 0 to 24. Level and rate 2 are continuous and must come near both ends of
    // their range.
    EXPECT_EQ (waves, waves0to11);
    EXPECT_EQ (rates1, rates0to24);
    EXPECT_GE (lowLevel, 0.0f);
    EXPECT_LT (lowLevel, 0.05f);
    EXPECT_GT (highLevel, 0.95f);
    EXPECT_LT (highLevel, 1.0f);
    EXPECT_LT (lowRate2, 0.05f);
    EXPECT_GT (highRate2, 0.95f);
}

TEST_F (StepLfoEdits, SameSeedGivesTheSameSteps)
{
    // Hosts built with the same seed must make identical draws for every row group.
    EditTestHost a (77), b (77);
    for (auto* h : { &a, &b })
        for (int r = 0; r < 3; ++r)
            h->rndrstStepLfoParam (3, r, 0);

    EXPECT_EQ (a.allValues(), b.allValues());
}

TEST_F (StepLfoEdits, RotationMovesAllSixRowsWithinTheWindow)
{
    struct Case
    {
        int start;
        int direction;
        std::vector<int> window;
        std::vector<int> order; // position j takes the value of position order[j]
    };

    // Direction 1 moves each value one step later in the window, with the last value wrapping to
    // the first; direction 0 moves each value one step earlier. The start 14 cases cover the wrap
    // past step 15.
    const std::vector<Case> cases {
        { 0, 1, { 0, 1, 2, 3 }, { 3, 0, 1, 2 } },
        { 0, 0, { 0, 1, 2, 3 }, { 1, 2, 3, 0 } },
        { 14, 1, { 14, 15, 0, 1 }, { 3, 0, 1, 2 } },
        { 14, 0, { 14, 15, 0, 1 }, { 1, 2, 3, 0 } },
    };

    for (const auto& c : cases)
    {
        EditTestHost fresh;
        fresh.set (at (1, startOffset), (float) c.start);
        fresh.set (at (1, sizeOffset), 3.0f);

        // Distinct values within each row's range; binary rows get a single 1.
        for (int s = 0; s < 16; ++s)
        {
            fresh.set (at (1, waveRow, s), (float) (1 + s % 12));
            fresh.set (at (1, levelRow, s), 0.05f * (float) s);
            // The lock sits on the first window step and is expected to rotate like any other
            // value, so rotation does not skip locked steps.
            fresh.set (at (1, lockRow, s), s == c.window[0] ? 1.0f : 0.0f);
            fresh.set (at (1, onOffRow, s), s == c.window[1] ? 0.0f : 1.0f);
            fresh.set (at (1, rate1Row, s), (float) (s + 2));
            fresh.set (at (1, rate2Row, s), 0.9f - 0.05f * (float) s);
        }

        auto expected = fresh.allValues();
        const auto before = expected;
        for (auto offset : allRows)
            for (size_t j = 0; j < 4; ++j)
                expected[(size_t) at (1, offset, c.window[j])] =
                    before[(size_t) at (1, offset, c.window[(size_t) c.order[j]])];

        fresh.rotStepLfoParam (1, c.direction);
        EXPECT_EQ (fresh.allValues(), expected) << "start " << c.start << " direction " << c.direction;
    }

    // Size 0 leaves a one-step window at step 9, so rotating either way changes nothing, even
    // though step 10 holds a different wave.
    setWindow (0, 9, 0);
    host.set (at (0, waveRow, 9), 4.0f);
    host.set (at (0, waveRow, 10), 6.0f);
    const auto single = host.allValues();
    host.rotStepLfoParam (0, 0);
    host.rotStepLfoParam (0, 1);
    EXPECT_EQ (host.allValues(), single);
}

TEST_F (StepLfoEdits, EachEditIsOneUndoStep)
{
    const auto defaults = host.allValues();

    host.rndrstStepLfoParam (0, 0, 0);
    // flushState follows each edit, and the test expects exactly two separate undo steps and
    // nothing further to undo.
    host.flushState();
    const auto randomised = host.allValues();
    ASSERT_NE (randomised, defaults);

    host.rotStepLfoParam (0, 1);
    host.flushState();
    ASSERT_NE (host.allValues(), randomised);

    host.undo();
    EXPECT_EQ (host.allValues(), randomised);
    host.undo();
    EXPECT_EQ (host.allValues(), defaults);
    EXPECT_FALSE (host.getUndoManager().canUndo());
}

TEST_F (StepLfoEdits, ArgumentsOutsideTheirRangesChangeNothing)
{
    const auto before = host.allValues();

    // Slots outside 0 to 3 and row groups outside 0 to 2 must be refused without writing a value
    // or leaving an undo step.
    const std::vector<std::function<void()>> calls {
        [&] { host.rndrstStepLfoParam (4, 0, 0); }, [&] { host.rndrstStepLfoParam (-1, 1, 1); },
        [&] { host.rndrstStepLfoParam (0, 3, 0); }, [&] { host.rndrstStepLfoParam (0, -1, 1); },
        [&] { host.rotStepLfoParam (4, 1); },       [&] { host.rotStepLfoParam (-1, 0); },
    };

    for (const auto& call : calls)
        call();

    EXPECT_EQ (host.allValues(), before);
    host.flushState();
    EXPECT_FALSE (host.getUndoManager().canUndo());
}

TEST_F (StepLfoEdits, IndexTablesAndResetValuesMatchTheParameterTable)
{
    const auto& table = host.getParamProfile();
    const char* const controls[7] = { "start", "size", "stepratemode", "w1", "on1", "m1_r1", "m2_r1" };
    const char* const rows[6] = { "w1", "vl1", "lk1", "on1", "m1_r1", "m2_r1" };

    for (int m = 0; m < 4; ++m)
    {
        const auto prefix = "mod" + juce::String (m + 1) + "_slfo_";
        for (size_t k = 0; k < 7; ++k)
            EXPECT_EQ (table.getParamID (OrvParamBase::stepLfoParamIndexes[(size_t) m][k]), prefix + controls[k]);
        for (size_t k = 0; k < 6; ++k)
            EXPECT_EQ (table.getParamID (OrvParamBase::stepLfoRowIndexes[(size_t) m][k]), prefix + rows[k]);
    }

    const int resetRows[4] = { waveRow, onOffRow, rate1Row, rate2Row };
    // Entries 7 to 10 of rndRstResetValues must equal the table defaults of the wave, on/off, rate
    // 1 and rate 2 rows.
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ (OrvParamBase::rndRstResetValues[7 + k], table.getDefVal (at (0, resetRows[k]))) << k;
}
