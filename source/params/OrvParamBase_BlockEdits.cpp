/*
 * Randomises, resets and rotates the eight blocks' step rows and the chainer's steps, and loads
 * snapshots into them, all by flat parameter index through getValueFromValueTree and
 * setValueToValueTree. Each edit first reads its active step count from a size parameter. Block
 * randomise and reset read the lock row, so locked steps keep their values. Randomise, reset and
 * rotate each open a new undo transaction, so one call is one undo step. Snapshot loads open none
 * and join whatever transaction is open.
 */
#include "params/OrvParamBase.h"
#include "params/ParamLayout.h"

#include <cmath>

namespace
{
using ParamLayout::numBlocks;
using ParamLayout::paramsPerBlock;
constexpr int numBlkSteps = ParamLayout::stepsPerBlock;

// Row kinds of the randomiser: pitch, on/off, octave, velocity, gate, probability, shift.
constexpr int numBlkKinds = 7;
constexpr int pitchKind = 0;
constexpr int onOffKind = 1;
constexpr int octaveKind = 2;
// Each kind's row offset from a block's first step index; for example, kind 3 of block 1 starts at
// 80 + 32 = 112.
constexpr std::array<int, numBlkKinds> kindRowOffsets { 0, 8, 24, 32, 40, 48, 56 };

constexpr int numBlkRows = ParamLayout::blockStepRows;

constexpr int bcFirstBlockChoice = ParamLayout::firstChainerStepBlock;
constexpr int bcFirstSnapChoice = ParamLayout::firstChainerStepSnap;
constexpr int bcSizeIndex = ParamLayout::chainerSize;
constexpr int bcNumSteps = ParamLayout::chainerSteps;
constexpr int bcNumBlockChoices = 10;
// The steps' block and snapshot choices, direction, size and speed.
constexpr int bcSnapParamCount = ParamLayout::chainerSpeed - ParamLayout::firstChainerStepBlock + 1;

// The knob reads as r = value^1.8, so small settings nudge values only slightly.
constexpr double rndRangeExponent = 1.8;

// The size parameter holds the step count minus one, so 7.0 gives 8 steps; results below 1 or
// above maxSteps are clamped.
int activeSteps (float sizeValue, int maxSteps) { return juce::jlimit (1, maxSteps, (int) sizeValue + 1); }
} // namespace

float OrvParamBase::getParamValue (int index) const
{
    // Stays 0 unless getValueFromValueTree writes the reference.
    auto value = 0.0f;
    getValueFromValueTree (value, index);
    return value;
}

// A knob value that the editor never wrote, or text that is no number, randomises over the whole range: a
// click on "R" must never do nothing. Numbers are kept within 0..1.
double OrvParamBase::rndRangeValue (const juce::var& stored)
{
    // Worked cases: the string "0.5" gives 0.5 and "1e-1" gives 0.1; "abc" or a void var gives 1;
    // -2 clamps to 0.
    auto value = 1.0;

    if (stored.isInt() || stored.isInt64() || stored.isDouble() || stored.isBool())
    {
        value = (double) stored;
    }
    else if (stored.isString())
    {
        const auto text = stored.toString().trim();
        if (! text.containsAnyOf ("0123456789") || ! text.containsOnly ("0123456789.+-eE"))
            return 1.0;

        value = text.getDoubleValue();
    }

    return std::isnan (value) ? 1.0 : juce::jlimit (0.0, 1.0, value);
}

float OrvParamBase::getBlkRndRange (int kind) const
{
    // Kinds 0 and 2..6 use the knobs "rndrange1" and "rndrange2".."rndrange6".
    const auto knob = juce::jmax (1, kind);
    const auto stored = getUiStateProperty ("rndrange" + juce::String (knob));
    // A stored 0.5 yields a range of about 0.287.
    return (float) std::pow (rndRangeValue (stored), rndRangeExponent);
}

void OrvParamBase::getBlkLockState (int block, int count, std::vector<bool>& locks) const
{
    if (! juce::isPositiveAndBelow (block, numBlocks))
        return;

    const auto first = blkLockParamIndexes[(size_t) block];
    // Appends rather than clears, at most one entry per block step; an invalid block leaves locks
    // as it was. Any lock value above 0 counts as locked.
    for (int s = 0; s < juce::jmin (count, numBlkSteps); ++s)
        locks.push_back (getParamValue (first + s) > 0.0f);
}

void OrvParamBase::getBlkParamVal (int first, int count, const std::vector<bool>& locks,
                                   std::vector<float>& values) const
{
    for (int s = 0; s < count; ++s)
    {
        // Steps past the end of locks count as unlocked. A locked step takes a copy of the entry
        // before it, or 0 if it is first, not its own value.
        const auto locked = (size_t) s < locks.size() && locks[(size_t) s];

        if (! locked)
            values.push_back (getParamValue (first + s));
        else
            values.push_back (values.empty() ? 0.0f : values.back());
    }
}

void OrvParamBase::blkParamRndRst (int block, int kind, int mode)
{
    if (! juce::isPositiveAndBelow (block, numBlocks) || ! juce::isPositiveAndBelow (kind, numBlkKinds))
        return;

    undoManager.beginNewTransaction();

    // count never exceeds numBlkSteps, so locks holds an entry for each s read below.
    const auto count = activeSteps (getParamValue (blkSizeParamIndexes[(size_t) block]), numBlkSteps);
    const auto first = blkFirstStepParamIndexes[(size_t) block] + kindRowOffsets[(size_t) kind];

    std::vector<bool> locks;
    std::vector<float> values;
    getBlkLockState (block, count, locks);
    getBlkParamVal (first, count, locks, values);

    // On/off always randomises over the full range, whatever its knob says.
    const auto range = kind == onOffKind ? 1.0f : getBlkRndRange (kind);

    for (int s = 0; s < count; ++s)
    {
        if (locks[(size_t) s])
            continue;

        const auto current = values[(size_t) s];
        float value;

        // Any nonzero mode resets to the kind's default. Pitch is scaled by 0.09 into the
        // randomiser and back by 11. Octave is scaled by 0.25 and back by 4, with half-to-even
        // rounding, so 2.5 becomes 2.
        if (mode != 0)
            value = rndRstResetValues[(size_t) kind];
        else if (kind == pitchKind)
            value = 11.0f * paramRandomizer.getRndValue (current * 0.09f, range, 0.0f, 1.0f);
        else if (kind == onOffKind)
            value = paramRandomizer.getRndValue (current, 1.0f, 0.0f, 1.0f) >= 0.6f ? 1.0f : 0.0f;
        else if (kind == octaveKind)
            value = OrvParamRandomizer::roundHalfToEven (
                paramRandomizer.getRndValue (current * 0.25f, range, 0.0f, 1.0f) * 4.0f);
        else
            value = paramRandomizer.getRndValue (current, range, 0.0f, 1.0f);

        setValueToValueTree (first + s, value);
    }
}

void OrvParamBase::bcRndRst (int mode)
{
    undoManager.beginNewTransaction();

    const auto count = activeSteps (getParamValue (bcSizeIndex), bcNumSteps);

    for (int s = 0; s < count; ++s)
    {
        // Mode 0 draws a block choice from 0..9 and leaves the snapshot choice alone. Other modes
        // set the block choice to 0, and mode 1 also clears the snapshot choice.
        if (mode == 0)
        {
            setValueToValueTree (bcFirstBlockChoice + s, (float) editRandom.nextInt (bcNumBlockChoices));
            continue;
        }

        setValueToValueTree (bcFirstBlockChoice + s, 0.0f);

        if (mode == 1)
            setValueToValueTree (bcFirstSnapChoice + s, 0.0f);
    }
}

void OrvParamBase::rotateParamValues (const std::array<int, 64>& indexes, int count, int direction)
{
    if (count < 1)
        return;

    // Direction 1 shifts by one step; any other direction shifts by count - 1, which is one step
    // the other way. A count of 1 gives shift 0 and writes back the same value.
    const auto shift = (direction == 1 ? 1 : juce::jmax (1, count - 1)) % count;

    // All values are read before any is written, so no write feeds a later read. With count 4 and
    // direction 1, {a,b,c,d} becomes {d,a,b,c}; the other direction gives {b,c,d,a}.
    std::array<float, 64> values {};
    for (int j = 0; j < count; ++j)
        values[(size_t) j] = getParamValue (indexes[(size_t) j]);

    for (int p = 0; p < count; ++p)
        setValueToValueTree (indexes[(size_t) p], values[(size_t) ((p - shift + count) % count)]);
}

void OrvParamBase::blkRotate (int block, int direction)
{
    if (! juce::isPositiveAndBelow (block, numBlocks))
        return;

    undoManager.beginNewTransaction();

    const auto count = activeSteps (getParamValue (blkSizeParamIndexes[(size_t) block]), numBlkSteps);
    // A one-step block has nothing to turn.
    if (count < 2)
        return;

    // Locks travel with their steps, so the lock row turns like the others.
    for (int row = 0; row < numBlkRows; ++row)
    {
        std::array<int, 64> indexes {};
        // Rows lie numBlkSteps apart, and only the first count steps of each row turn.
        for (int s = 0; s < count; ++s)
            indexes[(size_t) s] = blkFirstStepParamIndexes[(size_t) block] + row * numBlkSteps + s;

        rotateParamValues (indexes, count, direction);
    }
}

void OrvParamBase::bcRotate (int direction)
{
    undoManager.beginNewTransaction();

    const auto count = activeSteps (getParamValue (bcSizeIndex), bcNumSteps);

    // Only the block choices turn; each step keeps its snapshot choice.
    std::array<int, 64> indexes {};
    for (int s = 0; s < count; ++s)
        indexes[(size_t) s] = bcFirstBlockChoice + s;

    rotateParamValues (indexes, count, direction);
}

void OrvParamBase::blkSnapChanged (int block, int snapshot, const OrvSnapshotParamSource& model)
{
    if (! juce::isPositiveAndBelow (block, numBlocks)
        || ! juce::isPositiveAndBelow (snapshot, ParamLayout::numSnapshots))
        return;

    // The model is asked by block-relative offset, so every block reads the same snapshot layout
    // at its own base index.
    for (auto offset : blkCopyParamIndexes)
        setValueToValueTree (paramsPerBlock * block + offset, model.getSnapshotParamValue (snapshot, offset));
}

void OrvParamBase::bcSnapChanged (int snapshot, const OrvSnapshotParamSource& model)
{
    if (! juce::isPositiveAndBelow (snapshot, ParamLayout::numSnapshots))
        return;

    // Model index i maps to the chainer parameter bcFirstBlockChoice + i, for bcSnapParamCount
    // parameters ending at the speed.
    for (int i = 0; i < bcSnapParamCount; ++i)
        setValueToValueTree (bcFirstBlockChoice + i, model.getSnapshotParamValue (snapshot, i));
}
