#include "processor/PluginProcessor.h"

#include <utility>

namespace
{
bool isSnapshotIndex (int index) { return juce::isPositiveAndBelow (index, BlkData::numSnapshots); }
}

void Vuvedo2AudioProcessor::copyPasteBlkSnap (int srcBlock, int srcSnap, int dstBlock, int dstSnap)
{
    if (! juce::isPositiveAndBelow (srcBlock, (int) blkData.size())
        || ! juce::isPositiveAndBelow (dstBlock, (int) blkData.size()) || ! isSnapshotIndex (srcSnap)
        || ! isSnapshotIndex (dstSnap))
        return;

    pasteInTurn ([this, srcBlock, srcSnap, dstBlock, dstSnap] { pasteBlkSnap (srcBlock, srcSnap, dstBlock, dstSnap); });
}

void Vuvedo2AudioProcessor::copyPasteBcSnap (int srcSnap, int dstSnap)
{
    if (! isSnapshotIndex (srcSnap) || ! isSnapshotIndex (dstSnap))
        return;

    pasteInTurn ([this, srcSnap, dstSnap] { pasteBcSnap (srcSnap, dstSnap); });
}

void Vuvedo2AudioProcessor::pasteInTurn (std::function<void()> paste)
{
    JUCE_ASSERT_MESSAGE_THREAD
    pendingPastes.push_back (std::move (paste));
    runPendingPastes();
}

void Vuvedo2AudioProcessor::runPendingPastes()
{
    // A paste writes a snapshot's values into the parameters as a snapshot load does, and waits as one does
    // for a load on a host thread: the load's records would take the older values, and the load's write
    // target and the paste's, made on two threads, would be put back out of their order.
    const juce::ScopedTryLock loading (stateLoadLock);

    if (! loading.isLocked())
    {
        startTimer (snapshotPasteTimer, intervalMsOf (snapshotPasteTimer));
        return;
    }

    for (const auto& paste : std::exchange (pendingPastes, {}))
        paste();
}

void Vuvedo2AudioProcessor::pasteBlkSnap (int srcBlock, int srcSnap, int dstBlock, int dstSnap)
{
    const std::lock_guard<std::mutex> copying (snapshotLock);
    auto& destination = blkData[(size_t) dstBlock];

    {
        // A session saved on a host thread meanwhile sees the old record or the new one, never a mix.
        const juce::ScopedLock sl (destination.lock);
        destination.snapshots[(size_t) dstSnap] = blkData[(size_t) srcBlock].snapshots[(size_t) srcSnap];
    }

    auto shownSnapshot = 0.0f;
    getValueFromValueTree (shownSnapshot, blkSnapParamIndexes[(size_t) dstBlock]);

    if ((int) shownSnapshot != dstSnap)
        return;

    blkSnapChanged (dstBlock, dstSnap, destination);
    forgetUndoHistory();
}

void Vuvedo2AudioProcessor::pasteBcSnap (int srcSnap, int dstSnap)
{
    const std::lock_guard<std::mutex> copying (snapshotLock);

    {
        const juce::ScopedLock sl (bcData.lock);
        bcData.snaps[(size_t) dstSnap] = bcData.snaps[(size_t) srcSnap];
    }

    auto shownSnapshot = 0.0f;
    getValueFromValueTree (shownSnapshot, ParamLayout::chainerSnap);

    if ((int) shownSnapshot != dstSnap)
        return;

    bcSnapChanged (dstSnap, bcData);
    forgetUndoHistory();
}

void Vuvedo2AudioProcessor::initSnapshots()
{
    for (auto& block : blkData)
        block.resetSnapshots();

    // The chainer's stored snapshots go too: otherwise the parameter reset that follows switches
    // the chainer to its first snapshot and shows the old pattern again.
    {
        const juce::ScopedLock sl (bcData.lock);

        for (auto& snapshot : bcData.snaps)
            snapshot = BcSnapshot();
    }

    forgetUndoHistory();
}

void Vuvedo2AudioProcessor::loadBlkSnapshot (int block)
{
    blkSnapChanged (block, blkData[(size_t) block].currentSnapshot, blkData[(size_t) block]);
    forgetUndoHistory();
}

void Vuvedo2AudioProcessor::loadPendingBcSnap()
{
    const juce::ScopedTryLock loading (stateLoadLock);

    if (! loading.isLocked())
    {
        startTimer (bcSnapTimer, intervalMsOf (bcSnapTimer));
        return;
    }

    const auto pending = pendingBcSnap.load();

    if (pending == lastLoadedBcSnap)
        return;

    lastLoadedBcSnap = pending;
    bcSnapChanged (bcData.curSnap, bcData);
    forgetUndoHistory();
}

void Vuvedo2AudioProcessor::runUndoStep (const std::function<void()>& step)
{
    // Not beside a load on a host thread, whose values are no part of the history.
    const juce::ScopedTryLock loading (stateLoadLock);

    if (! loading.isLocked())
        return;

    // A snapshot switch already in the models (host automation, a chainer key) loads first, and
    // with it the history that belonged to the snapshot before goes.
    if (undoHistoryStale.exchange (false))
        forgetUndoHistory();

    loadRequestedBlkSnapshots();
    timerCallback (bcKeyTimer);
    stopTimer (bcSnapTimer);
    loadPendingBcSnap();

    // The history belongs to the snapshots shown now; a switch during the undo is loaded after it.
    std::array<std::optional<OrvSnapshotParamSource::ScopedWriteTarget>, ParamLayout::numBlocks> blockTargets;
    for (size_t b = 0; b < blkData.size(); ++b)
        blockTargets[b].emplace (blkData[b], blkData[b].currentSnapshot.get());
    const OrvSnapshotParamSource::ScopedWriteTarget chainerTarget (bcData, bcData.curSnap.get());

    step();
}

void Vuvedo2AudioProcessor::reloadCurrentSnapshots()
{
    // Requests made before are answered here; the load's own choices made them too.
    blkSnapRequests = 0;

    for (int block = 0; block < (int) blkData.size(); ++block)
        blkSnapChanged (block, blkData[(size_t) block].currentSnapshot, blkData[(size_t) block]);

    bcSnapChanged (bcData.curSnap, bcData);
    lastLoadedBcSnap = bcData.curSnap;
}

void Vuvedo2AudioProcessor::forgetUndoHistory()
{
    // Undoing across a snapshot change would write the values that one snapshot showed into
    // another. An undo that itself changes the snapshot must not lose its own transaction.
    if (valueTreeState == nullptr || undoManager.isPerformingUndoRedo())
        return;

    // The parameter state records changed values only when it writes them into its tree; writing
    // them now makes them part of the history that is dropped.
    valueTreeState->copyState();
    undoManager.clearUndoHistory();
}
