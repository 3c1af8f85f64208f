#pragma once

#include "params/OrvParamIdMap.h"
#include "params/OrvSnapshotParamSource.h"
#include "params/ParamLayout.h"
#include "sequencer/BlkSnapshot.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>

/** The model of one sequencer block: eight snapshots of the block's pattern, the snapshot
    that parameter changes go into, the block's parameter ids and its snapshot tree.

    Parameter changes arrive through isContain() on any thread, the audio thread included,
    and are stored without a lock or an allocation. The block engine reads the snapshots on
    the audio thread while other threads write them; every field is a relaxed atomic word.
*/
class BlkData : public OrvSnapshotParamSource
{
public:
    static constexpr int numSnapshots = ParamLayout::numSnapshots;
    static constexpr int numParams = ParamLayout::paramsPerBlock;

    BlkData();

    /** Builds the 76 parameter ids and a fresh snapshot tree for block 0..7. */
    void createParamMap (int block);

    /** Stores the value (natural units) when the id is one of this block's; answers whether it was. */
    bool isContain (const juce::String& id, float value) noexcept;

    /** Takes a session's snapshot tree and reads all eight snapshots from it. */
    void setValueTree (juce::ValueTree tree);

    /** Writes the snapshots into the tree and returns a copy of it for the session. */
    juce::ValueTree getStateValueTree();

    /** Puts the default pattern into all eight snapshots and makes the first one current. */
    void resetSnapshots();

    BlkSnapshot& getCurrentSnapshot() noexcept;

    /** Reads the record without the lock: every field is a relaxed atomic. Offsets 0..2 and the eight
        step rows from pitch to shift; any other offset or snapshot gives 0. */
    float getSnapshotParamValue (int snapshot, int offset) const noexcept override;

    juce::StringArray paramIds;
    RelaxedAtomic<int> currentSnapshot { 0 };
    std::array<BlkSnapshot, numSnapshots> snapshots;
    const BlkSnapshot defaultSnapshot;
    juce::ValueTree stateTree;
    juce::CriticalSection lock;

private:
    void store (int position, float value) noexcept;
    juce::ValueTree makeFreshChild (int index) const;
    void readSnapshot (const juce::ValueTree& child, BlkSnapshot& snapshot) const;

    int blockNumber = 1;
    OrvParamIdMap positions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlkData)
};
