#include "HostedPlugin.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{
// As a validator does from its own thread: the call runs on the message thread, which the test's main thread
// keeps turning, and the caller waits for it.
void onMessageThread (const std::function<void()>& call)
{
    juce::WaitableEvent done;
    juce::MessageManager::callAsync (
        [&]
        {
            call();
            done.signal();
        });
    done.wait();
}

juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    onMessageThread ([&] { plugin.getStateInformation (state); });
    return state;
}
} // namespace

// JUCE's VST3 host hands the values a plug-in announces from its own message thread back to it on a timer. The
// plug-in answers a host's set at once, between the host's steps (a whole value) or with a snapshot's 67 values
// (a snapshot choice); a restore asked for meanwhile must hold against what comes back after it.
TEST (Vst3PluginSession, ARestoreRightAfterTheHostSetsAValueHoldsEveryRestoredValue)
{
    auto plugin = HostedPlugin::loadVst3();
    ASSERT_NE (plugin, nullptr);

    std::atomic<bool> finished { false };
    std::vector<std::string> notRestored;
    juce::MemoryBlock original;

    std::thread validator (
        [&]
        {
            juce::Random random (0x2d5ab9a);
            const auto& params = plugin->getParameters();

            // Every value at random, the snapshots among them, then the state before put back.
            const auto fresh = stateOf (*plugin);
            for (auto* p : params)
                p->setValue (random.nextFloat());
            onMessageThread ([&] { plugin->setStateInformation (fresh.getData(), (int) fresh.getSize()); });

            original = stateOf (*plugin);

            // Each block's snapshot choice and its first step's pitch, in turn, many times.
            for (int turn = 0; turn < 640; ++turn)
            {
                auto* p = params[(turn / 2 % 8) * 76 + 3 + turn % 2];
                const auto before = p->getValue();
                p->setValue (random.nextFloat());
                onMessageThread ([&] { plugin->setStateInformation (original.getData(), (int) original.getSize()); });

                if (std::abs (p->getValue() - before) > 1.0e-6f)
                    notRestored.push_back ("turn " + std::to_string (turn) + ": " + p->getName (64).toStdString() + " "
                                           + std::to_string (before) + " -> " + std::to_string (p->getValue()));
            }

            finished = true;
        });

    pumpMessagesUntil ([&] { return finished.load(); }, 600 * 1000);
    validator.join();

    for (const auto& line : notRestored)
        ADD_FAILURE() << line;

    // Once the host's timer has handed back what it kept, the plug-in still holds the state restored last.
    ASSERT_TRUE (pumpMessagesPastDelay (100));
    juce::MemoryBlock after;
    plugin->getStateInformation (after);
    EXPECT_TRUE (after == original) << "the plug-in's state changed after its restore";
}
