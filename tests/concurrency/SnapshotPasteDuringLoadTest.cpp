#include "support/SessionFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{
using namespace SessionFixtures;

constexpr int stepOnePitch = ParamLayout::blockFirstStepOffset;
constexpr int stepTwoPitch = stepOnePitch + 1;
constexpr int stepThreePitch = stepOnePitch + 2;

// Block 1's snapshot k holds the pitch (first + k + s) % 12 at step s, and snapshot 3 is shown; `swing` tells the
// session apart where a load writes it after the blocks.
juce::MemoryBlock sessionShowingSnapshot3 (int first, float swing)
{
    Vuvedo2AudioProcessor source;
    for (int k = 0; k < ParamLayout::numSnapshots; ++k)
        for (int s = 0; s < BlkSnapshot::numSteps; ++s)
            source.getBlkData (0).snapshots[(size_t) k].pitch[(size_t) s] = (first + k + s) % 12;

    source.setValueToValueTree (ParamLayout::blockSnapOffset, 2.0f);
    source.setValueToValueTree (ParamLayout::globalSwing, swing);
    pumpMessagesUntil ([&source] { return (bool) showsCurrentSnapshots (source); });
    return hostState (source);
}

std::vector<int> pitches (const BlkSnapshot& s)
{
    std::vector<int> values;
    for (const auto& pitch : s.pitch)
        values.push_back (pitch.get());
    return values;
}

// Waits, without running the message loop, until done() holds or the limit has passed.
bool waitFor (const std::function<bool()>& done, int maxMilliseconds = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMilliseconds;
    while (! done() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (1);
    return done();
}

// Once, at the first change of a parameter on the message thread or on another thread, as chosen, and once
// armed: sets `reached` and holds that thread there until `resume` holds.
class PauseAtChange : public juce::AudioProcessorValueTreeState::Listener
{
public:
    PauseAtChange (
        Vuvedo2AudioProcessor& processor, int index, bool onMessageThread, std::atomic<bool>& reachedFlag,
        std::function<bool()> resumeWhen, std::function<bool()> armed = [] { return true; })
        : p (processor)
        , id (processor.getParamIds()[index])
        , messageThread (onMessageThread)
        , reached (reachedFlag)
        , resume (std::move (resumeWhen))
        , isArmed (std::move (armed))
    {
        p.getValueTreeState()->addParameterListener (id, this);
    }

    ~PauseAtChange() override { p.getValueTreeState()->removeParameterListener (id, this); }

    void parameterChanged (const juce::String&, float) override
    {
        if (juce::MessageManager::existsAndIsCurrentThread() != messageThread || ! isArmed() || reached)
            return;

        reached = true;
        waitFor (resume);
    }

private:
    Vuvedo2AudioProcessor& p;
    const juce::String id;
    const bool messageThread;
    std::atomic<bool>& reached;
    std::function<bool()> resume, isArmed;
};
} // namespace

// The message thread pastes block 1's snapshot 5 onto the shown snapshot 3 while a host restores a session on
// a thread of its own, each thread held where the other's turn would come if both went ahead: the paste's write
// target made, then the load's; the paste ended, then the load. The paste is applied to the restored session,
// and the snapshot shown afterwards takes the edits made to it.
TEST (SnapshotPasteDuringLoad, APasteOverlappingAHostLoadIsAppliedAfterItAndLeavesNoWriteTargetBehind)
{
    Vuvedo2AudioProcessor p;
    const auto before = sessionShowingSnapshot3 (0, 1.0f), restored = sessionShowingSnapshot3 (5, 1.5f);
    p.setStateInformation (before.getData(), (int) before.getSize());
    ASSERT_TRUE (pumpMessagesUntil ([&p] { return (bool) showsCurrentSnapshots (p); }));

    std::atomic<bool> loadPaused { false }, pasteTargetMade { false }, loadTargetMade { false },
        pasteReturned { false }, loadDone { false };

    // The load has written its parameters and not yet its records: it waits for the paste to start.
    const PauseAtChange afterLoadParameters (p, ParamLayout::globalSwing, false, loadPaused,
                                             [&] { return pasteTargetMade || pasteReturned; });

    // The paste writes its values with its target made: it waits for the load to make its own.
    const PauseAtChange inPaste (p, stepThreePitch, true, pasteTargetMade, [&] { return loadTargetMade || loadDone; });

    // The load shows its snapshot 3 with its target made: it waits for the paste to end.
    const PauseAtChange inLoadReload (
        p, stepOnePitch, false, loadTargetMade, [&] { return pasteReturned.load(); },
        [&] { return loadPaused.load(); });

    std::thread host (
        [&]
        {
            p.setStateInformation (restored.getData(), (int) restored.getSize());
            loadDone = true;
        });

    const auto loadPausedBeforeThePaste = waitFor ([&] { return loadPaused.load(); });
    p.copyPasteBlkSnap (0, 4, 0, 2);
    pasteReturned = true;
    host.join();
    ASSERT_TRUE (loadPausedBeforeThePaste);

    const auto& block = p.getBlkData (0);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return pitches (block.snapshots[2]) == pitches (block.snapshots[4]); }))
        << "the paste is lost";
    EXPECT_TRUE (pumpMessagesUntil ([&p] { return (bool) showsCurrentSnapshots (p); }));

    // Show snapshot 8 and set step 2's pitch to 11: snapshot 8 takes it.
    const auto pastedStepTwo = block.snapshots[2].pitch[1].get();
    p.setValueToValueTree (ParamLayout::blockSnapOffset, 7.0f);
    ASSERT_TRUE (pumpMessagesUntil (
        [&]
        {
            return block.currentSnapshot.get() == 7
                && paramValue (p, stepTwoPitch) == (float) block.snapshots[7].pitch[1].get();
        }));
    ASSERT_NE (block.snapshots[7].pitch[1].get(), 11);

    p.setValueToValueTree (stepTwoPitch, 11.0f);
    EXPECT_EQ (block.snapshots[7].pitch[1].get(), 11);
    EXPECT_EQ (block.snapshots[2].pitch[1].get(), pastedStepTwo);
}
