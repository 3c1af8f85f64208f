#pragma once

#include "params/OrvParamIdMap.h"
#include "params/OrvSnapshotParamSource.h"
#include "params/ParamLayout.h"
#include "sequencer/BcSnapshot.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>

/** The model of the block chainer: whether it runs, which of its eight snapshots is current,
    and the snapshots themselves.

    Parameter changes arrive through isContain() on any thread, the audio thread included,
    and are stored without a lock or an allocation. The chainer engine reads the fields on the
    audio thread and also writes curSnap; every field is a relaxed atomic word.
*/
class BcData : public OrvSnapshotParamSource
{
public:
    static constexpr int numSnapshots = ParamLayout::numSnapshots;
    static constexpr int numParams = ParamLayout::paramsOfChainer;

    BcData();

    /** Builds the 133 parameter ids and a fresh "bc" tree. */
    void createParamMap();

    /** Stores the value (natural units) when the id is one of the chainer's; answers whether it was. */
    bool isContain (const juce::String& id, float value) noexcept;

    /** Writes the snapshots into the tree and returns a copy of it for the session. */
    juce::ValueTree getStateValueTree();

    /** Takes a session's "bc" tree and reads all eight snapshots from it; onOff and curSnap stay. */
    void setValueTree (juce::ValueTree tree);

    BcSnapshot& getCurrentSnapshot() noexcept;

    /** Offsets from the first step's block choice: 0..63 the steps' blocks, 64..127 their snapshots,
        then direction, size and speed; any other offset or snapshot gives 0. */
    float getSnapshotParamValue (int snapshot, int offset) const noexcept override;

    RelaxedAtomic<bool> onOff { true };
    RelaxedAtomic<int> curSnap { 0 };
    std::array<BcSnapshot, numSnapshots> snaps;
    juce::StringArray paramIds;
    juce::ValueTree bcTree;
    std::atomic<bool> speedChanged { false };
    juce::CriticalSection lock;

private:
    void store (int position, float value) noexcept;

    OrvParamIdMap positions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BcData)
};
