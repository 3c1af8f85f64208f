#include "support/SessionFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace
{
using namespace SessionFixtures;

constexpr int blk4Snap = 3 * ParamLayout::paramsPerBlock + ParamLayout::blockSnapOffset;
constexpr int blk4StepOne = 3 * ParamLayout::paramsPerBlock + ParamLayout::blockFirstStepOffset;
constexpr int stepOne = ParamLayout::blockFirstStepOffset;

// A restore on a host thread, held at the first value it writes while the message thread runs, and what the
// plug-in announces from its message thread from the restore on: what a host hears there and queues to hand
// back, as JUCE's VST3 host does.
class QueuedWorkDuringRestore : public ::testing::Test, private juce::AudioProcessorListener
{
protected:
    QueuedWorkDuringRestore() { p.addListener (this); }
    ~QueuedWorkDuringRestore() override { p.removeListener (this); }

    // On a host thread, before() and then the restore of data, held until whileHeld() has run on the message
    // thread; then the message thread runs until the work queued meanwhile has had its turn.
    void restoreHeld (const juce::MemoryBlock& data, const std::function<void()>& before,
                      const std::function<void()>& whileHeld)
    {
        std::thread host (
            [&]
            {
                before();
                armed = true;
                p.setStateInformation (data.getData(), (int) data.getSize());
            });

        const auto held = waitWithoutMessages ([this] { return reached.load(); });
        if (held)
            whileHeld();
        resume = true;
        host.join();

        ASSERT_TRUE (held) << "the restore wrote no value";
        letQueuedWorkRun();
    }

    // Until the request poll and the timers of the work queued so far have had a turn since now.
    void letQueuedWorkRun() { ASSERT_TRUE (pumpMessagesPastDelay (juce::jmax (p.getRequestPollIntervalMs(), 5))); }

    juce::StringArray heardFromTheMessageThread()
    {
        const std::lock_guard<std::mutex> sl (lock);
        return heard;
    }

    Vuvedo2AudioProcessor p;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        if (! armed)
            return;

        if (juce::MessageManager::existsAndIsCurrentThread())
        {
            const std::lock_guard<std::mutex> sl (lock);
            heard.add (p.getParamIds()[index] + " = " + juce::String (value) + (resume ? " after" : " during")
                       + " the restore");
        }
        else if (! reached.exchange (true))
        {
            waitWithoutMessages ([this] { return resume.load(); });
        }
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::atomic<bool> armed { false }, reached { false }, resume { false };
    std::mutex lock;
    juce::StringArray heard;
};
} // namespace

// A block's snapshot choice, its first pitch and the chainer's snapshot choice, each set by the host between two
// steps just before it restores a session on the same thread: the reports of the values in use and the snapshot
// loads they ask for are made neither while the restore runs nor after it, which answered them all.
TEST_F (QueuedWorkDuringRestore, WhatTheHostSetJustBeforeARestoreIsAnsweredNeitherDuringItNorAfterIt)
{
    Vuvedo2AudioProcessor source;
    source.setValueToValueTree (blk4Snap, 5.0f);
    source.setValueToValueTree (ParamLayout::chainerSnap, 2.0f);
    ASSERT_TRUE (pumpMessagesUntil ([&source] { return (bool) showsCurrentSnapshots (source); }));
    const auto data = hostState (source);

    restoreHeld (
        data,
        [this]
        {
            for (const auto index : { blk4Snap, blk4StepOne, ParamLayout::chainerSnap })
                p.getParameters()[index]->setValueNotifyingHost (0.3f);
        },
        [this]
        {
            // The chainer's snapshot load has its own timer, started as the host set the choice.
            ASSERT_TRUE (pumpMessagesUntil ([this] { return p.isTimerRunning (p.bcSnapTimer); }));
            letQueuedWorkRun();
        });

    EXPECT_EQ (heardFromTheMessageThread().joinIntoString ("\n"), "");
    EXPECT_TRUE (showsCurrentSnapshots (p));

    for (int index = 0; index < OrvValueTreeHandler::numParams; ++index)
        ASSERT_EQ (paramValue (p, index), paramValue (source, index)) << p.getParamIds()[index];
}

// The announcement of what a restore put back waits for a second restore that runs meanwhile, and after it has
// nothing to say: the second restore's values are the ones the host holds.
TEST_F (QueuedWorkDuringRestore, RestoredValuesAreNotAnnouncedWhileTheNextRestoreRuns)
{
    const auto first = hostState (p);
    Vuvedo2AudioProcessor source;
    source.setValueToValueTree (stepOne, 8.0f);
    const auto second = hostState (source);

    // Announced from the message thread and changed by the first restore: it is to be announced again.
    p.getParameters()[stepOne]->setValueNotifyingHost (5.0f / 11.0f);

    restoreHeld (
        second, [&] { p.setStateInformation (first.getData(), (int) first.getSize()); },
        [this]
        {
            ASSERT_TRUE (pumpMessagesUntil ([this] { return p.isTimerRunning (p.restoredValuesTimer); }));
            letQueuedWorkRun();
        });

    EXPECT_EQ (heardFromTheMessageThread().joinIntoString ("\n"), "");
    EXPECT_EQ (paramValue (p, stepOne), 8.0f);
}
