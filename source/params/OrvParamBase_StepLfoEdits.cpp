/*
 * Randomises, resets and rotates the step rows of the step-LFO slots, each call in its own undo
 * transaction. A slot's start and size parameters pick a window of steps that wraps past the last
 * step, and only steps in that window change. Randomise or reset works by row: 0 sets wave and
 * level together, 1 sets on/off, and 2 sets whichever rate row the slot's rate mode selects; it
 * skips locked steps. Rotate turns all six rows over the window, the lock row included.
 */
#include "params/OrvParamBase.h"
#include "params/ParamLayout.h"

namespace
{
constexpr int numSlots = ParamLayout::numModSlots;
constexpr int numLfoSteps = ParamLayout::stepLfoSteps;
constexpr int numEditRows = 3;

// Positions in a slot's entry of stepLfoParamIndexes.
constexpr size_t startParam = 0;
constexpr size_t sizeParam = 1;
constexpr size_t rateModeParam = 2;

// Positions in a slot's entry of stepLfoRowIndexes.
constexpr size_t waveRow = 0;
constexpr size_t levelRow = 1;
constexpr size_t lockRow = 2;
constexpr size_t onOffRow = 3;
constexpr size_t rate1Row = 4;
constexpr size_t rate2Row = 5;
constexpr size_t numLfoRows = 6;

// Entries of rndRstResetValues that belong to the step-LFO rows.
constexpr size_t waveReset = 7;
constexpr size_t onOffReset = 8;
constexpr size_t rate1Reset = 9;
constexpr size_t rate2Reset = 10;
constexpr float levelReset = 0.0f;

// Waves 0..11 and mode-1 rates 0..24 are drawn; the top value of each range never is.
constexpr int numRandomWaves = 12;
constexpr int numRandomRates = 25;
constexpr float onOffThreshold = 0.3f;

// The size + 1 steps from start, wrapping past the last step to the first.
struct StepWindow
{
    StepWindow (float start, float size)
        : count (juce::jlimit (1, numLfoSteps, (int) size + 1))
    {
        // The double modulo keeps a negative start in range. With 16 steps, start 14 and size 3
        // give count 4 and steps 14, 15, 0, 1, and a start of -1 begins at 15.
        const auto first = (((int) start % numLfoSteps) + numLfoSteps) % numLfoSteps;
        for (int j = 0; j < count; ++j)
            steps[(size_t) j] = (first + j) % numLfoSteps;
    }

    std::array<int, numLfoSteps> steps {};
    int count;
};
} // namespace

void OrvParamBase::rndrstStepLfoParam (int slot, int row, int mode)
{
    if (! juce::isPositiveAndBelow (slot, numSlots) || ! juce::isPositiveAndBelow (row, numEditRows))
        return;

    undoManager.beginNewTransaction();

    const auto& params = stepLfoParamIndexes[(size_t) slot];
    const auto& rows = stepLfoRowIndexes[(size_t) slot];
    const StepWindow window (getParamValue (params[startParam]), getParamValue (params[sizeParam]));
    // Any rate-mode value above 0 selects the mode-2 rate row.
    const auto rateMode2 = getParamValue (params[rateModeParam]) > 0.0f;
    const auto randomise = mode == 0;

    std::array<bool, numLfoSteps> locked {};
    // Locks are read for every step, because the wrapped window indexes them by step number, not
    // by position.
    for (int s = 0; s < numLfoSteps; ++s)
        locked[(size_t) s] = getParamValue (rows[lockRow] + s) > 0.0f;

    for (int j = 0; j < window.count; ++j)
    {
        const auto s = window.steps[(size_t) j];
        if (locked[(size_t) s])
            continue;

        // A random level lies in 0..1; a reset level is 0.
        if (row == 0)
        {
            setValueToValueTree (rows[waveRow] + s,
                                 randomise ? (float) editRandom.nextInt (numRandomWaves)
                                           : rndRstResetValues[waveReset]);
            setValueToValueTree (rows[levelRow] + s, randomise ? editRandom.nextFloat() : levelReset);
        }
        else if (row == 1)
        {
            // A random step is on when the draw exceeds 0.3, about seven times in ten.
            const auto on =
                randomise ? (editRandom.nextFloat() > onOffThreshold ? 1.0f : 0.0f) : rndRstResetValues[onOffReset];
            setValueToValueTree (rows[onOffRow] + s, on);
        }
        else if (rateMode2)
        {
            setValueToValueTree (rows[rate2Row] + s,
                                 randomise ? editRandom.nextFloat() : rndRstResetValues[rate2Reset]);
        }
        else
        {
            setValueToValueTree (rows[rate1Row] + s,
                                 randomise ? (float) editRandom.nextInt (numRandomRates)
                                           : rndRstResetValues[rate1Reset]);
        }
    }
}

void OrvParamBase::rotStepLfoParam (int slot, int direction)
{
    if (! juce::isPositiveAndBelow (slot, numSlots))
        return;

    undoManager.beginNewTransaction();

    const auto& params = stepLfoParamIndexes[(size_t) slot];
    const StepWindow window (getParamValue (params[startParam]), getParamValue (params[sizeParam]));

    // Locks travel with their steps, and both rate rows turn whatever the rate mode.
    for (size_t row = 0; row < numLfoRows; ++row)
    {
        std::array<int, 64> indexes {};
        // Indexes follow the window's wrapped order, so with steps 14, 15, 0, 1 and direction 1
        // the value at step 1 moves to step 14.
        for (int j = 0; j < window.count; ++j)
            indexes[(size_t) j] = stepLfoRowIndexes[(size_t) slot][row] + window.steps[(size_t) j];

        rotateParamValues (indexes, window.count, direction);
    }
}
