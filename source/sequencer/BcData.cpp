/*
 * Keeps the block chainer's parameters and its snapshots in step with the parameter ids and with a
 * session tree. Incoming values go from isContain into store, which places each one by its index
 * in paramIds: an on/off flag, then N step blocks and N step snapshots, then direction, size,
 * speed and the current snapshot choice. Snapshot fields go into the record that snapshotForWrites
 * picks, while getSnapshotParamValue can read any record. getStateValueTree and setValueTree copy
 * between snaps and bcTree under the lock. createParamMap must run first, since it builds both the
 * ids and the tree.
 */
#include "sequencer/BcData.h"

#include "sequencer/SnapshotValues.h"

#include <cmath>

namespace
{
// These are indices into paramIds in the order createParamMap adds them. With N steps, the step
// blocks take 1..N, the step snapshots N+1..2N, and direction, size, speed and snapshot choice
// take 2N+1..2N+4.
constexpr int onOffPosition = 0;
constexpr int firstStpBlkPosition = 1;
constexpr int firstStpSnapPosition = firstStpBlkPosition + BcSnapshot::numSteps;
constexpr int seqDirPosition = firstStpSnapPosition + BcSnapshot::numSteps;
constexpr int seqSizePosition = seqDirPosition + 1;
constexpr int seqSpdPosition = seqDirPosition + 2;
constexpr int seqSnapPosition = seqDirPosition + 3;
// Ties this layout to the shared parameter layout, so a change of step count or order there fails
// to compile here instead of shifting values.
static_assert (seqDirPosition == ParamLayout::chainerDirection - ParamLayout::firstChainer
               && seqSnapPosition + 1 == ParamLayout::paramsOfChainer);

// Property names of one snapshot child, built once; the step names count from 1, as the parameter
// ids do.
struct TreeNames
{
    TreeNames()
    {
        for (int k = 0; k < BcSnapshot::numSteps; ++k)
        {
            stpBlk[(size_t) k] = "bc_stpblk" + juce::String (k + 1);
            stpSnap[(size_t) k] = "bc_stpsnap" + juce::String (k + 1);
        }
    }

    const juce::Identifier seqDir { "bc_seqdir" };
    const juce::Identifier seqSize { "bc_seqsize" };
    const juce::Identifier seqSpd { "bc_seqspd" };
    std::array<juce::Identifier, BcSnapshot::numSteps> stpBlk;
    std::array<juce::Identifier, BcSnapshot::numSteps> stpSnap;
};

const TreeNames& treeNames()
{
    // A function-local static is built on first use, and C++ makes sure that construction happens
    // once even when several threads call this.
    static const TreeNames names;
    return names;
}

// Builds a child holding the default record's values, named snap1 for index 0. The on/off flag and
// the current snapshot are never part of a child.
juce::ValueTree makeFreshChild (int index)
{
    const auto& names = treeNames();
    const BcSnapshot d;

    juce::ValueTree child ("snap" + juce::String (index + 1));

    for (size_t k = 0; k < (size_t) BcSnapshot::numSteps; ++k)
        child.setProperty (names.stpBlk[k], d.stpBlk[k].get(), nullptr);

    for (size_t k = 0; k < (size_t) BcSnapshot::numSteps; ++k)
        child.setProperty (names.stpSnap[k], d.stpSnap[k].get(), nullptr);

    child.setProperty (names.seqDir, d.seqDir.get(), nullptr);
    child.setProperty (names.seqSize, d.seqSize.get(), nullptr);
    child.setProperty (names.seqSpd, d.seqSpd.get(), nullptr);
    return child;
}

// Fills every field of the record from the child, handing readWhole each field's maximum and the
// default record's value.
void readSnapshot (const juce::ValueTree& child, BcSnapshot& snapshot)
{
    using SnapshotValues::readWhole;
    const auto& names = treeNames();
    const BcSnapshot d;

    snapshot.seqDir = readWhole (child, names.seqDir, BcSnapshot::maxSeqDir, d.seqDir);
    snapshot.seqSize = readWhole (child, names.seqSize, BcSnapshot::maxSeqSize, d.seqSize);
    snapshot.seqSpd = readWhole (child, names.seqSpd, BcSnapshot::maxSeqSpd, d.seqSpd);

    for (size_t k = 0; k < (size_t) BcSnapshot::numSteps; ++k)
    {
        snapshot.stpBlk[k] = readWhole (child, names.stpBlk[k], BcSnapshot::maxStpBlk, d.stpBlk[k]);
        snapshot.stpSnap[k] = readWhole (child, names.stpSnap[k], BcSnapshot::maxStpSnap, d.stpSnap[k]);
    }
}

// Writes into an existing child under the same names that makeFreshChild and readSnapshot use.
void writeSnapshot (const BcSnapshot& snapshot, juce::ValueTree& child)
{
    using SnapshotValues::write;
    const auto& names = treeNames();

    write (child, names.seqDir, snapshot.seqDir.get());
    write (child, names.seqSize, snapshot.seqSize.get());
    write (child, names.seqSpd, snapshot.seqSpd.get());

    for (size_t k = 0; k < (size_t) BcSnapshot::numSteps; ++k)
        write (child, names.stpBlk[k], snapshot.stpBlk[k].get());

    for (size_t k = 0; k < (size_t) BcSnapshot::numSteps; ++k)
        write (child, names.stpSnap[k], snapshot.stpSnap[k].get());
}
}

BcData::BcData() = default;

void BcData::createParamMap()
{
    // Ids must be added in the order of the position constants, since isContain hands an id's
    // index to store as its position.
    paramIds.clear();
    paramIds.add ("bc_onoff");

    for (int k = 1; k <= BcSnapshot::numSteps; ++k)
        paramIds.add ("bc_stpblk" + juce::String (k));

    for (int k = 1; k <= BcSnapshot::numSteps; ++k)
        paramIds.add ("bc_stpsnap" + juce::String (k));

    paramIds.add ("bc_seqdir");
    paramIds.add ("bc_seqsize");
    paramIds.add ("bc_seqspd");
    paramIds.add ("bc_seqsnap");

    jassert (paramIds.size() == numParams);

    positions.setIds (paramIds);

    // Replaces any tree held before with numSnapshots fresh children, so getStateValueTree has one
    // child per record to write.
    bcTree = juce::ValueTree ("bc");

    for (int i = 0; i < numSnapshots; ++i)
        bcTree.appendChild (makeFreshChild (i), nullptr);
}

bool BcData::isContain (const juce::String& id, float value) noexcept
{
    const auto position = positions.indexOf (id);

    // An id that is not the chainer's changes nothing.
    if (position < 0)
        return false;

    store (position, value);
    return true;
}

float BcData::getSnapshotParamValue (int snapshot, int offset) const noexcept
{
    if (! juce::isPositiveAndBelow (snapshot, numSnapshots))
        return 0.0f;

    const auto& snap = snaps[(size_t) snapshot];
    // The offset counts from the first step block, so offset 0 is position 1. With N steps, offset
    // N+2 is position N+3, which is a step snapshot at step (N+2) % N = 2.
    const auto position = offset + firstStpBlkPosition;
    const auto step = (size_t) (position - firstStpBlkPosition) % (size_t) BcSnapshot::numSteps;

    if (position >= firstStpBlkPosition && position < firstStpSnapPosition)
        return (float) snap.stpBlk[step].get();

    if (position >= firstStpSnapPosition && position < seqDirPosition)
        return (float) snap.stpSnap[step].get();

    // Only the three sequence fields remain here; the on/off flag, the snapshot choice and any
    // offset outside the layout give 0.
    switch (position)
    {
        case seqDirPosition: return (float) snap.seqDir.get();
        case seqSizePosition: return (float) snap.seqSize.get();
        case seqSpdPosition: return (float) snap.seqSpd.get();
        default: return 0.0f;
    }
}

BcSnapshot& BcData::getCurrentSnapshot() noexcept
{
    // curSnap is written by store and by the engine; clamping keeps the index inside snaps
    // whatever it holds.
    return snaps[(size_t) juce::jlimit (0, numSnapshots - 1, curSnap.get())];
}

void BcData::store (int position, float value) noexcept
{
    using SnapshotValues::toWhole;

    // A value that is no number has no place in any field.
    if (! std::isfinite (value))
        return;

    // The on/off flag and the snapshot choice live outside the records, so both return before any
    // record is picked.
    switch (position)
    {
        case onOffPosition: onOff = value > 0.0f; return;
        case seqSnapPosition: curSnap = toWhole (value, numSnapshots - 1); return;
        default: break;
    }

    // All other values go into the record that snapshotForWrites picks for the current choice,
    // clamped to a valid index.
    auto& snapshot = snaps[(size_t) juce::jlimit (0, numSnapshots - 1, snapshotForWrites (curSnap.get()))];

    // Positions 0 and seqSnapPosition returned above, and isContain passes only indices of
    // paramIds, so this chain covers every remaining position. Below firstStpSnapPosition only the
    // step blocks are left.
    if (position < firstStpSnapPosition)
    {
        snapshot.stpBlk[(size_t) (position - firstStpBlkPosition)] = toWhole (value, BcSnapshot::maxStpBlk);
    }
    else if (position < seqDirPosition)
    {
        snapshot.stpSnap[(size_t) (position - firstStpSnapPosition)] = toWhole (value, BcSnapshot::maxStpSnap);
    }
    else if (position == seqDirPosition)
    {
        snapshot.seqDir = toWhole (value, BcSnapshot::maxSeqDir);
    }
    else if (position == seqSizePosition)
    {
        snapshot.seqSize = toWhole (value, BcSnapshot::maxSeqSize);
    }
    else if (position == seqSpdPosition)
    {
        snapshot.seqSpd = toWhole (value, BcSnapshot::maxSeqSpd);
        // Raised on every speed write, even of the same value, so the reader can notice it;
        // nothing here lowers it.
        speedChanged.store (true);
    }
}

juce::ValueTree BcData::getStateValueTree()
{
    const juce::ScopedLock sl (lock);

    // Only children that exist are written; any children beyond numSnapshots stay as they are.
    for (int i = 0; i < juce::jmin (numSnapshots, bcTree.getNumChildren()); ++i)
    {
        auto child = bcTree.getChild (i);
        writeSnapshot (snaps[(size_t) i], child);
    }

    // Returns a deep copy, so the caller cannot change bcTree through the returned tree.
    return bcTree.createCopy();
}

void BcData::setValueTree (juce::ValueTree tree)
{
    // An invalid tree leaves the records and the held tree unchanged.
    if (! tree.isValid())
        return;

    const juce::ScopedLock sl (lock);

    // Children are taken by index, not by type name, and onOff and curSnap keep their values.
    bcTree = tree.createCopy();

    for (int i = 0; i < numSnapshots; ++i)
    {
        auto child = bcTree.getChild (i);

        // An older or damaged tree may hold fewer snapshots: the missing ones take the defaults
        // and get a child of their own, so that the next save keeps all eight.
        if (! child.isValid())
        {
            child = makeFreshChild (i);
            // Appending at the end keeps indices aligned: with eight snapshots, a tree of 5
            // children gets snap6, snap7 and snap8 at indices 5 to 7.
            bcTree.appendChild (child, nullptr);
        }

        readSnapshot (child, snaps[(size_t) i]);
    }
}
