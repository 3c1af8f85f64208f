/*
 * Keeps one sequencer block's parameters and its snapshots in step with the block's parameter ids
 * and a session tree. createParamMap must run first: it fixes the block number, lists the ids
 * (direction, divide, size, snapshot choice, then one row of steps per step field) and builds a
 * tree of fresh children. isContain hands an id's index to store, which writes into the record
 * that snapshotForWrites picks; getSnapshotParamValue reads any record by that same index.
 * getStateValueTree, setValueTree and resetSnapshots run under the lock and move whole records
 * between snapshots and the tree.
 */
#include "sequencer/BlkData.h"

#include "sequencer/SnapshotValues.h"

#include <cmath>

namespace
{
// Step rows in the order their ids are listed, so a step field's position is firstStepPosition +
// row * steps + step.
enum Row
{
    pitchRow,
    onOffRow,
    tieRow,
    octaveRow,
    velocityRow,
    gateRow,
    probabilityRow,
    shiftRow,
    lockRow,
    numRows
};

constexpr int directionPosition = 0;
constexpr int dividePosition = 1;
constexpr int sizePosition = 2;
constexpr int snapshotPosition = 3;
constexpr int firstStepPosition = 4;
// The lock row comes last and is neither saved nor read back, so the rows below it are exactly the
// saved ones.
constexpr int numSavedRows = lockRow;
static_assert (firstStepPosition == ParamLayout::blockFirstStepOffset
               && snapshotPosition == ParamLayout::blockSnapOffset && numRows == ParamLayout::blockStepRows);

// One name per row in Row order, used for the parameter ids and for the saved property names
// alike.
const char* const rowNames[numRows] = { "pitch_stp", "onoff_stp", "tie_stp",   "oct_stp", "vel_stp",
                                        "gate_stp",  "prob_stp",  "shift_stp", "lock_stp" };

// Stored sessions name the saved properties after block 1 in every block's tree.
struct SavedNames
{
    // Every name carries the blk1_ prefix, so readSnapshot and writeSnapshot use the same names
    // whatever the block number.
    SavedNames()
    {
        for (int r = 0; r < numSavedRows; ++r)
            for (int s = 0; s < BlkSnapshot::numSteps; ++s)
                steps[(size_t) r][(size_t) s] = juce::String ("blk1_") + rowNames[r] + juce::String (s + 1);
    }

    const juce::Identifier direction { "blk1_seqdir" };
    const juce::Identifier divide { "blk1_seqdiv" };
    const juce::Identifier size { "blk1_seqsize" };
    std::array<std::array<juce::Identifier, BlkSnapshot::numSteps>, numSavedRows> steps;
};

const SavedNames& savedNames()
{
    static const SavedNames names;
    return names;
}

// Block numbers count from 1, so createParamMap (0) gives the prefix blk1_.
juce::String idPrefix (int blockNumber) { return "blk" + juce::String (blockNumber) + "_"; }

// The value of a step field as the tree holds it: whole numbers, flags, and reals widened to double.
juce::var savedValue (const BlkSnapshot& snapshot, int row, size_t step)
{
    // Callers pass only rows below numSavedRows, so the code after the switch is not reached from
    // the calls shown.
    switch (row)
    {
        case pitchRow: return snapshot.pitch[step].get();
        case onOffRow: return snapshot.onOff[step].get();
        case tieRow: return snapshot.tie[step].get();
        case octaveRow: return snapshot.octave[step].get();
        case velocityRow: return (double) snapshot.velocity[step].get();
        case gateRow: return (double) snapshot.gate[step].get();
        case probabilityRow: return (double) snapshot.probability[step].get();
        case shiftRow: return (double) snapshot.shift[step].get();
        default: break;
    }

    jassertfalse;
    return {};
}

// Writes direction, divide, size and every saved step field into an existing child under the
// block-1 names.
void writeSnapshot (const BlkSnapshot& snapshot, juce::ValueTree& child)
{
    using SnapshotValues::write;
    const auto& names = savedNames();

    write (child, names.direction, snapshot.direction.get());
    write (child, names.divide, snapshot.divide.get());
    write (child, names.size, snapshot.size.get());

    for (int r = 0; r < numSavedRows; ++r)
        for (size_t s = 0; s < (size_t) BlkSnapshot::numSteps; ++s)
            write (child, names.steps[(size_t) r][s], savedValue (snapshot, r, s));
}
}

BlkData::BlkData() = default;

void BlkData::createParamMap (int block)
{
    // Must be set before the fresh children are built, since makeFreshChild takes its prefix from
    // blockNumber.
    blockNumber = block + 1;
    const auto prefix = idPrefix (blockNumber);

    paramIds.clear();
    paramIds.add (prefix + "seqdir");
    paramIds.add (prefix + "seqdiv");
    paramIds.add (prefix + "seqsize");
    paramIds.add (prefix + "snap");

    // The step ids are row-major: every pitch step, then every on/off step, and so on. With N
    // steps, blk2_vel_stp3 is row 4, step index 2, so its position is 4 + 4N + 2.
    for (auto* rowName : rowNames)
        for (int s = 1; s <= BlkSnapshot::numSteps; ++s)
            paramIds.add (prefix + rowName + juce::String (s));

    jassert (paramIds.size() == numParams);

    positions.setIds (paramIds);

    // The tree is named after the block (seqblk1 for block 0) and gets one fresh child per
    // snapshot.
    stateTree = juce::ValueTree ("seqblk" + juce::String (blockNumber));

    for (int k = 0; k < numSnapshots; ++k)
        stateTree.appendChild (makeFreshChild (k), nullptr);
}

bool BlkData::isContain (const juce::String& id, float value) noexcept
{
    const auto position = positions.indexOf (id);

    // Ids of other blocks or modules change nothing.
    if (position < 0)
        return false;

    store (position, value);
    return true;
}

float BlkData::getSnapshotParamValue (int snapshot, int offset) const noexcept
{
    if (! juce::isPositiveAndBelow (snapshot, numSnapshots))
        return 0.0f;

    const auto& snap = snapshots[(size_t) snapshot];

    // Unlike the chainer, the offset here is the position itself, the same index store receives.
    switch (offset)
    {
        case directionPosition: return (float) snap.direction.get();
        case dividePosition: return (float) snap.divide.get();
        case sizePosition: return (float) snap.size.get();
        default: break;
    }

    // The snapshot choice at offset 3 and the unsaved lock row both fall outside this range and
    // give 0.
    if (! juce::isPositiveAndBelow (offset - firstStepPosition, numSavedRows * BlkSnapshot::numSteps))
        return 0.0f;

    // Division picks the row and the remainder picks the step: offset 4 + 5N + 1 is the gate row
    // at step index 1.
    const auto step = (size_t) ((offset - firstStepPosition) % BlkSnapshot::numSteps);

    switch ((offset - firstStepPosition) / BlkSnapshot::numSteps)
    {
        case pitchRow: return (float) snap.pitch[step].get();
        case onOffRow: return snap.onOff[step].get() ? 1.0f : 0.0f;
        case tieRow: return snap.tie[step].get() ? 1.0f : 0.0f;
        case octaveRow: return (float) snap.octave[step].get();
        case velocityRow: return snap.velocity[step].get();
        case gateRow: return snap.gate[step].get();
        case probabilityRow: return snap.probability[step].get();
        // After the range check only rows up to shiftRow remain, so the default case is the shift
        // row.
        default: return snap.shift[step].get();
    }
}

BlkSnapshot& BlkData::getCurrentSnapshot() noexcept
{
    // Clamped because currentSnapshot is a shared word that store writes from any thread; the
    // clamp keeps the index within snapshots.
    return snapshots[(size_t) juce::jlimit (0, numSnapshots - 1, currentSnapshot.get())];
}

void BlkData::store (int position, float value) noexcept
{
    using SnapshotValues::toUnit;
    using SnapshotValues::toWhole;

    // A value that is no number has no place in any field.
    if (! std::isfinite (value))
        return;

    // The snapshot choice decides which record later writes go to, so it is stored outside every
    // record.
    if (position == snapshotPosition)
    {
        currentSnapshot = toWhole (value, numSnapshots - 1);
        return;
    }

    // snapshotForWrites maps the current choice to the record that receives writes; the clamp
    // keeps the index inside snapshots.
    auto& snapshot = snapshots[(size_t) juce::jlimit (0, numSnapshots - 1, snapshotForWrites (currentSnapshot.get()))];

    switch (position)
    {
        case directionPosition: snapshot.direction = toWhole (value, BlkSnapshot::maxDirection); return;
        case dividePosition: snapshot.divide = toWhole (value, BlkSnapshot::maxDivide); return;
        case sizePosition: snapshot.size = toWhole (value, BlkSnapshot::maxSize); return;
        default: break;
    }

    // isContain passes only positions from paramIds, so the row here runs from pitchRow to
    // lockRow.
    const auto step = (size_t) ((position - firstStepPosition) % BlkSnapshot::numSteps);

    switch ((position - firstStepPosition) / BlkSnapshot::numSteps)
    {
        case pitchRow: snapshot.pitch[step] = toWhole (value, BlkSnapshot::maxPitch); break;
        // Flags are on for any value above 0; reals go through toUnit, and whole numbers through
        // toWhole with the field's maximum.
        case onOffRow: snapshot.onOff[step] = value > 0.0f; break;
        case tieRow: snapshot.tie[step] = value > 0.0f; break;
        case octaveRow: snapshot.octave[step] = toWhole (value, BlkSnapshot::maxOctave); break;
        case velocityRow: snapshot.velocity[step] = toUnit (value); break;
        case gateRow: snapshot.gate[step] = toUnit (value); break;
        case probabilityRow: snapshot.probability[step] = toUnit (value); break;
        case shiftRow: snapshot.shift[step] = toUnit (value); break;
        default: break; // the locks live in the parameters only
    }
}

// Builds a child holding defaultSnapshot, its properties named with this block's own prefix, plus
// a snapshot choice of 0.
juce::ValueTree BlkData::makeFreshChild (int index) const
{
    const auto prefix = idPrefix (blockNumber);
    const auto& d = defaultSnapshot;

    juce::ValueTree child ("snap" + juce::String (index + 1));
    child.setProperty (prefix + "seqdir", d.direction.get(), nullptr);
    child.setProperty (prefix + "seqdiv", d.divide.get(), nullptr);
    child.setProperty (prefix + "seqsize", d.size.get(), nullptr);
    child.setProperty (prefix + "snap", 0, nullptr);

    for (int r = 0; r < numSavedRows; ++r)
        for (size_t s = 0; s < (size_t) BlkSnapshot::numSteps; ++s)
            child.setProperty (prefix + rowNames[r] + juce::String (s + 1), savedValue (d, r, s), nullptr);

    return child;
}

void BlkData::setValueTree (juce::ValueTree tree)
{
    // An invalid tree changes nothing.
    if (! tree.isValid())
        return;

    const juce::ScopedLock sl (lock);

    // Children are matched by index, and currentSnapshot keeps its value.
    stateTree = tree.createCopy();

    for (int k = 0; k < numSnapshots; ++k)
    {
        auto child = stateTree.getChild (k);

        // An older or damaged tree may hold fewer snapshots: the missing ones take the defaults
        // and get a child of their own, so that the next save keeps all eight.
        if (! child.isValid())
        {
            child = makeFreshChild (k);
            // Appending keeps indices aligned: with eight snapshots, a tree of 5 children gets
            // fresh children at indices 5 to 7.
            stateTree.appendChild (child, nullptr);
        }

        readSnapshot (child, snapshots[(size_t) k]);
    }
}

juce::ValueTree BlkData::getStateValueTree()
{
    const juce::ScopedLock sl (lock);

    // Children beyond numSnapshots are left as they were, and the returned copy keeps them.
    for (int k = 0; k < juce::jmin (numSnapshots, stateTree.getNumChildren()); ++k)
    {
        auto child = stateTree.getChild (k);
        writeSnapshot (snapshots[(size_t) k], child);
    }

    // Returns a deep copy, so the session's tree and stateTree share no nodes.
    return stateTree.createCopy();
}

void BlkData::resetSnapshots()
{
    const juce::ScopedLock sl (lock);

    // The tree itself is not touched; the next getStateValueTree writes the defaults into its
    // children.
    currentSnapshot = 0;

    // Assignment copies each field of the default record in turn.
    for (auto& snapshot : snapshots)
        snapshot = defaultSnapshot;
}

// Reads every saved field under the block-1 names, passing the default record's value and, for
// whole numbers, the field's maximum; the lock row is never read.
void BlkData::readSnapshot (const juce::ValueTree& child, BlkSnapshot& snapshot) const
{
    using namespace SnapshotValues;
    const auto& names = savedNames();
    const auto& d = defaultSnapshot;

    snapshot.direction = readWhole (child, names.direction, BlkSnapshot::maxDirection, d.direction);
    snapshot.divide = readWhole (child, names.divide, BlkSnapshot::maxDivide, d.divide);
    snapshot.size = readWhole (child, names.size, BlkSnapshot::maxSize, d.size);

    for (size_t s = 0; s < (size_t) BlkSnapshot::numSteps; ++s)
    {
        snapshot.pitch[s] = readWhole (child, names.steps[pitchRow][s], BlkSnapshot::maxPitch, d.pitch[s]);
        snapshot.onOff[s] = readFlag (child, names.steps[onOffRow][s], d.onOff[s]);
        snapshot.tie[s] = readFlag (child, names.steps[tieRow][s], d.tie[s]);
        snapshot.octave[s] = readWhole (child, names.steps[octaveRow][s], BlkSnapshot::maxOctave, d.octave[s]);
        snapshot.velocity[s] = readUnit (child, names.steps[velocityRow][s], d.velocity[s]);
        snapshot.gate[s] = readUnit (child, names.steps[gateRow][s], d.gate[s]);
        snapshot.probability[s] = readUnit (child, names.steps[probabilityRow][s], d.probability[s]);
        snapshot.shift[s] = readUnit (child, names.steps[shiftRow][s], d.shift[s]);
    }
}
