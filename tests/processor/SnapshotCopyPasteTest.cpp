/*
 * These tests cover pasting a stored block or chainer snapshot record onto another snapshot, and
 * undo around snapshot switches. Pasting onto the snapshot being shown must update the live
 * parameters at once, while pasting onto a hidden snapshot must change only its stored record.
 * Self-copies and out-of-range indexes must leave the serialized state unchanged, and initializing
 * must restore every default. Each test builds a fresh processor, sets parameters with
 * setValueToValueTree, and pumps messages until showsCurrentSnapshots holds before it checks
 * anything.
 */
#include "params/ParamLayout.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/SessionFixtures.h"

#include <gtest/gtest.h>

using namespace SessionFixtures;

namespace
{
// Blocks are counted from zero, so index 4 is the fifth block.
constexpr int block5 = 4;
constexpr int blk5First = paramsPerBlock * block5;
constexpr int blk5Snap = blk5First + ParamLayout::blockSnapOffset;
// Block 5's step locks start at offset 68 inside the block, the same offset the first test uses to
// read them from blockParams.
constexpr int blk5FirstLock = blk5First + 68;
constexpr int blk1Snap = ParamLayout::blockSnapOffset;
// This is the absolute index of block 1's first velocity parameter, which the undo tests pair with
// the record's velocity[0].
constexpr int blk1Vel1 = 36;
constexpr int bcOnOff = ParamLayout::firstChainer;
constexpr int bcStpBlk1 = ParamLayout::firstChainerStepBlock;

// Values come back in offset order, so values[offset] is the block's parameter at that offset.
std::vector<float> blockParams (const Vuvedo2AudioProcessor& p, int block)
{
    std::vector<float> values;
    for (int offset = 0; offset < paramsPerBlock; ++offset)
        values.push_back (paramValue (p, paramsPerBlock * block + offset));
    return values;
}

// Only the offsets in blkCopyParamIndexes are compared, so callers check the snapshot choice and
// step locks separately.
void expectRecordShown (const Vuvedo2AudioProcessor& p, int block, const BlkSnapshot& record)
{
    for (auto offset : OrvParamBase::blkCopyParamIndexes)
        EXPECT_EQ (paramValue (p, paramsPerBlock * block + offset), blkRecordValue (record, offset))
            << "offset " << offset;
}

// Block 1's fourth snapshot made unlike any default, and block 5's step locks set.
void prepareCopy (Vuvedo2AudioProcessor& p)
{
    varyEverything (p, 21);
    // Snapshot 0 of block 5 is shown, and it is the target of the pastes that follow.
    p.setValueToValueTree (blk5Snap, 0.0f);

    // The eight locks alternate between 0 and 1, so a paste that overwrote them with one value
    // would show up.
    for (int step = 0; step < 8; ++step)
        p.setValueToValueTree (blk5FirstLock + step, (float) (step % 2));

    pumpMessagesUntil ([&p] { return (bool) showsCurrentSnapshots (p); });
}
} // namespace

TEST (SnapshotCopyPaste, BlockCopyOntoTheShownSnapshotShowsItAtOnce)
{
    Vuvedo2AudioProcessor p;
    prepareCopy (p);
    const auto before = blockParams (p, block5);

    // Block 0's snapshot 3 is pasted onto block 5's snapshot 0, which is the one shown.
    p.copyPasteBlkSnap (0, 3, block5, 0);

    const auto& source = p.getBlkData (0).snapshots[3];
    expectRecordShown (p, block5, source);
    // The snapshot choice and, below, the step locks must keep the values they had before the
    // paste.
    EXPECT_EQ (paramValue (p, blk5Snap), 0.0f);

    for (int step = 0; step < 8; ++step)
        EXPECT_EQ (paramValue (p, blk5FirstLock + step), before[(size_t) (68 + step)]);

    EXPECT_EQ (p.getBlkData (block5).snapshots[0].size.get(), source.size.get());
    EXPECT_TRUE (showsCurrentSnapshots (p));
}

TEST (SnapshotCopyPaste, BlockCopyOntoAHiddenSnapshotChangesOnlyTheRecord)
{
    Vuvedo2AudioProcessor p;
    prepareCopy (p);
    // Showing snapshot 2 makes snapshot 0, the paste target, hidden.
    p.setValueToValueTree (blk5Snap, 2.0f);
    pumpMessagesUntil ([&p] { return (bool) showsCurrentSnapshots (p); });
    const auto before = blockParams (p, block5);

    p.copyPasteBlkSnap (0, 3, block5, 0);
    EXPECT_EQ (blockParams (p, block5), before);

    // Switching back to snapshot 0 must load the record that was pasted while it was hidden.
    p.setValueToValueTree (blk5Snap, 0.0f);
    pumpMessagesUntil ([&p] { return (bool) showsCurrentSnapshots (p); });
    expectRecordShown (p, block5, p.getBlkData (0).snapshots[3]);
}

TEST (SnapshotCopyPaste, CopyOntoItselfKeepsWhatIsShown)
{
    Vuvedo2AudioProcessor p;
    prepareCopy (p);
    const auto text = stateText (p);

    p.copyPasteBlkSnap (block5, 0, block5, 0);
    // The chainer is copied onto its own current snapshot.
    p.copyPasteBcSnap (p.getBcData().curSnap, p.getBcData().curSnap);

    EXPECT_EQ (stateText (p), text);
}

TEST (SnapshotCopyPaste, ChainerCopyOntoTheShownSnapshotRewritesItsStepsOnly)
{
    Vuvedo2AudioProcessor p;
    varyEverything (p, 22);
    // Chainer snapshot 4 is made the shown one before the paste.
    p.setValueToValueTree (bcSnapChoice, 4.0f);
    pumpMessagesUntil ([&p] { return (bool) showsCurrentSnapshots (p); });
    // The chainer is switched off after the load, to check that the paste leaves this parameter
    // alone.
    p.setValueToValueTree (bcOnOff, 0.0f);

    // Snapshot 0 is pasted onto the shown snapshot 4, so the step parameters must now equal
    // snaps[0].
    p.copyPasteBcSnap (0, 4);

    for (int i = 0; i < bcSnapParams; ++i)
        EXPECT_EQ (paramValue (p, bcStpBlk1 + i), bcRecordValue (p.getBcData().snaps[0], i)) << i;

    EXPECT_EQ (paramValue (p, bcOnOff), 0.0f);
    EXPECT_EQ (paramValue (p, bcSnapChoice), 4.0f);
    EXPECT_TRUE (showsCurrentSnapshots (p));

    // Onto a snapshot that is not shown: the parameters stay.
    const auto shown = paramValue (p, bcStpBlk1);
    // Snapshot 1's first step block is made to differ from the shown value: 3 if the shown value
    // is 9, otherwise 9.
    p.getBcData().snaps[1].stpBlk[0] = (int) shown == 9 ? 3 : 9;
    p.copyPasteBcSnap (1, 6);
    EXPECT_EQ (paramValue (p, bcStpBlk1), shown);
    EXPECT_EQ (p.getBcData().snaps[6].stpBlk[0].get(), p.getBcData().snaps[1].stpBlk[0].get());
}

TEST (SnapshotCopyPaste, IndexesOutsideTheModelsChangeNothing)
{
    Vuvedo2AudioProcessor p;
    prepareCopy (p);
    const auto text = stateText (p);

    // In each call exactly one argument is -1 or 8, indexes that the test name treats as outside
    // the models.
    p.copyPasteBlkSnap (-1, 0, 0, 0);
    p.copyPasteBlkSnap (0, 8, 0, 0);
    p.copyPasteBlkSnap (0, 0, 8, 0);
    p.copyPasteBlkSnap (0, 0, 0, -1);
    p.copyPasteBcSnap (8, 0);
    p.copyPasteBcSnap (0, -1);

    EXPECT_EQ (stateText (p), text);
}

TEST (SnapshotCopyPaste, InitializeAllShowsEveryDefaultWhicheverChainerSnapshotWasCurrent)
{
    Vuvedo2AudioProcessor p;
    varyEverything (p, 23);
    // The current snapshots are moved away from 0 so the reset has to bring both back.
    p.setValueToValueTree (bcSnapChoice, 3.0f);
    p.setValueToValueTree (blk1Snap, 2.0f);
    pumpMessagesUntil ([&p] { return (bool) showsCurrentSnapshots (p); });

    p.initSnapshots();
    p.initializeAllParamValues();
    pumpMessagesUntil ([&p] { return (bool) showsCurrentSnapshots (p); });

    // ASSERT stops at the first mismatch and names its parameter id.
    for (int index = 0; index < OrvValueTreeHandler::numParams; ++index)
        ASSERT_EQ (paramValue (p, index), p.getParamProfile().getDefVal (index)) << p.getParamIds()[index];

    // A default-constructed BcSnapshot serves as the reference for every chainer record.
    const BcSnapshot chainerDefault;
    for (int b = 0; b < ParamLayout::numBlocks; ++b)
    {
        const auto& block = p.getBlkData (b);
        EXPECT_EQ (block.currentSnapshot.get(), 0);
        for (const auto& s : block.snapshots)
            for (auto offset : OrvParamBase::blkCopyParamIndexes)
                ASSERT_EQ (blkRecordValue (s, offset), blkRecordValue (block.defaultSnapshot, offset));
    }

    for (const auto& s : p.getBcData().snaps)
        for (int i = 0; i < bcSnapParams; ++i)
            ASSERT_EQ (bcRecordValue (s, i), bcRecordValue (chainerDefault, i));

    EXPECT_TRUE (showsCurrentSnapshots (p));
}

TEST (SnapshotUndo, UndoAfterABlockSnapshotSwitchLeavesTheStoredSnapshotsAlone)
{
    Vuvedo2AudioProcessor p;
    // The stored record is written directly, without going through the parameters.
    p.getBlkData (0).snapshots[1].velocity[0] = 0.25f;

    p.getUndoManager().beginNewTransaction();
    // The edit lands in the shown snapshot 0 and sits in its own transaction, separate from the
    // switch.
    p.setValueToValueTree (blk1Vel1, 0.75f);
    p.getValueTreeState()->copyState();

    // A gesture on the snapshot choice opens its own transaction.
    p.getUndoManager().beginNewTransaction();
    p.setValueToValueTree (blk1Snap, 1.0f);
    p.getValueTreeState()->copyState();

    // Undoing the switch must bring snapshot 0 back without rewriting either stored record:
    // snapshot 1 keeps 0.25 and snapshot 0 keeps the 0.75 edit.
    p.undo();
    pumpMessagesUntil ([&p] { return (bool) showsCurrentSnapshots (p); });

    EXPECT_EQ (p.getBlkData (0).snapshots[1].velocity[0].get(), 0.25f);
    EXPECT_EQ (p.getBlkData (0).snapshots[0].velocity[0].get(), 0.75f);
    EXPECT_TRUE (showsCurrentSnapshots (p));
}

TEST (SnapshotUndo, UndoAfterAChainerSnapshotSwitchLeavesTheStoredSnapshotsAlone)
{
    Vuvedo2AudioProcessor p;
    // Snapshot 1's first step block is set to 7 directly in its record.
    p.getBcData().snaps[1].stpBlk[0] = 7;

    p.getUndoManager().beginNewTransaction();
    p.setValueToValueTree (bcStpBlk1, 5.0f);
    p.getValueTreeState()->copyState();

    p.getUndoManager().beginNewTransaction();
    p.setValueToValueTree (bcSnapChoice, 1.0f);
    pumpMessagesUntil ([&p] { return (bool) showsCurrentSnapshots (p); });
    p.getValueTreeState()->copyState();

    p.undo();
    pumpMessagesUntil ([&p] { return (bool) showsCurrentSnapshots (p); });

    EXPECT_EQ (p.getBcData().snaps[1].stpBlk[0].get(), 7);
    // The edit of 5 made before the switch must survive in snapshot 0's record.
    EXPECT_EQ (p.getBcData().snaps[0].stpBlk[0].get(), 5);
    EXPECT_TRUE (showsCurrentSnapshots (p));
}

TEST (SnapshotUndo, UndoAfterAPasteOntoTheShownSnapshotKeepsThePastedPattern)
{
    Vuvedo2AudioProcessor p;
    p.getBlkData (0).snapshots[5].velocity[0] = 0.25f;

    p.getUndoManager().beginNewTransaction();
    p.setValueToValueTree (blk1Vel1, 0.75f);
    p.getValueTreeState()->copyState();

    // Snapshot 5 holds velocity 0.25 and is pasted onto the shown snapshot 0 without opening a new
    // transaction.
    p.copyPasteBlkSnap (0, 5, 0, 0);
    p.undo();
    pumpMessagesUntil ([&p] { return (bool) showsCurrentSnapshots (p); });

    // After the undo, the pasted 0.25 must still be shown and stored in both records, not the 0.75
    // edit.
    EXPECT_EQ (paramValue (p, blk1Vel1), 0.25f);
    EXPECT_EQ (p.getBlkData (0).snapshots[0].velocity[0].get(), 0.25f);
    EXPECT_EQ (p.getBlkData (0).snapshots[5].velocity[0].get(), 0.25f);
}
