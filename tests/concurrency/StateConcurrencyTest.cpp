/*
 * Checks that a host's save, taken on one thread, never catches a load running on another thread
 * halfway through. HostThreads builds two varied sessions and records the load-only values that a
 * save of each one holds. It then runs a loader thread that alternates between the two sessions
 * and a saver thread that compares every save with both records. Meanwhile the message thread runs
 * a given step and pumps messages.
 */
#include "support/SessionFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using namespace SessionFixtures;

// Each seed varies the session its own way, so seeds 21 and 22 give two sessions a save can tell
// apart.
juce::MemoryBlock variedState (juce::int64 seed)
{
    Vuvedo2AudioProcessor source;
    varyEverything (source, seed);
    return hostState (source);
}

void restore (Vuvedo2AudioProcessor& p, const juce::MemoryBlock& state)
{
    p.setStateInformation (state.getData(), (int) state.getSize());
}

std::unique_ptr<juce::XmlElement> saved (Vuvedo2AudioProcessor& p)
{
    const auto data = hostState (p);
    return juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());
}

// The modulator and matrix values, which only a load changes in these tests.
juce::StringArray loadOnlyValues (const Vuvedo2AudioProcessor& p, const juce::XmlElement& state)
{
    juce::StringArray values;
    // The range runs from firstModulator up to, but not including, recordLength, in parameter
    // order. Two arrays are equal only when every value matches at the same place.
    for (int index = ParamLayout::firstModulator; index < ParamLayout::recordLength; ++index)
        values.add (state.getStringAttribute (p.getParamIds()[index]));
    return values;
}

// Saves on one host thread and loads of two alternating sessions on another, while the message thread
// renames, tweaks, switches snapshots, edits the editor's settings and undoes.
struct HostThreads
{
    explicit HostThreads (Vuvedo2AudioProcessor& processor)
        : p (processor)
        , stateA (variedState (21))
        , stateB (variedState (22))
    {
        // The value sets come from a save made after a restore, so they are in the form a later
        // save is compared against. B is restored first and A last, so the run starts in session
        // A.
        restore (p, stateB);
        valuesB = loadOnlyValues (p, *saved (p));
        restore (p, stateA);
        valuesA = loadOnlyValues (p, *saved (p));
    }

    void run (int milliseconds, const std::function<void (juce::Random&)>& messageThreadStep)
    {
        std::atomic<bool> stop { false };

        std::thread loader (
            [&]
            {
                for (int i = 0; ! stop; ++i)
                {
                    // Even turns load B and odd turns load A, so the first load already changes
                    // the session.
                    restore (p, i % 2 == 0 ? stateB : stateA);
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                }
            });

        std::thread saver (
            [&]
            {
                while (! stop)
                {
                    const auto state = saved (p);
                    // A save that fails to parse gives an empty array, which matches neither set
                    // and so counts as half-loaded.
                    const auto values = state != nullptr ? loadOnlyValues (p, *state) : juce::StringArray();
                    ++saves;
                    if (values != valuesA && values != valuesB)
                        ++halfLoaded;
                }
            });

        // At least the given time and ten saves, which take much longer in a sanitizer's build.
        juce::Random r (5);
        const auto start = juce::Time::getMillisecondCounter();
        const auto elapsed = [start] { return (int) (juce::Time::getMillisecondCounter() - start); };
        // The 120000 ms cap ends the loop even if ten saves never come.
        while ((elapsed() < milliseconds || saves < 10) && elapsed() < 120000)
        {
            messageThreadStep (r);
            pumpMessages (1);
        }

        stop = true;
        loader.join();
        saver.join();
        // Lets the work queued by the last loads and edits run before the test checks its results.
        pumpMessages (50);
    }

    Vuvedo2AudioProcessor& p;
    const juce::MemoryBlock stateA, stateB;
    juce::StringArray valuesA, valuesB;
    std::atomic<int> saves { 0 }, halfLoaded { 0 };
};
} // namespace

TEST (StateConcurrency, ASaveNeverSeesHalfALoad)
{
    Vuvedo2AudioProcessor p;
    HostThreads threads (p);
    // The step does nothing, so apart from message pumping only the two host threads touch the
    // processor.
    threads.run (1000, [] (juce::Random&) {});

    EXPECT_GE (threads.saves.load(), 10);
    EXPECT_EQ (threads.halfLoaded.load(), 0);
}

TEST (StateConcurrency, HostSavesAndLoadsRunCleanWhileTheMessageThreadEdits)
{
    Vuvedo2AudioProcessor p;
    HostThreads threads (p);

    threads.run (
        2000,
        [&p] (juce::Random& r)
        {
            // Names long enough to live on the heap.
            p.getPresetNameValue().setValue ("A preset with a long name, number " + juce::String (r.nextInt (100000)));
            p.presetIsTweaked();
            p.setCurrentPresetPath ("/presets/a folder with a long name/preset " + juce::String (r.nextInt (100000))
                                    + ".zip");
            p.setValueToValueTree (OrvParamBase::blkSnapParamIndexes[(size_t) r.nextInt (8)], (float) r.nextInt (8));
            p.setValueToValueTree (bcSnapChoice, (float) r.nextInt (8));
            p.setValueToValueTree (OrvParamBase::blkFirstStepParamIndexes[0], (float) r.nextInt (12));
            p.setRndRange (r.nextInt (6), r.nextFloat());
            p.mainTabIndexIsChanged (r.nextInt (4));
            p.setMidiCh (1 + r.nextInt (16));
            p.undo();
        });

    EXPECT_GE (threads.saves.load(), 10);
    EXPECT_EQ (threads.halfLoaded.load(), 0);

    // Once everything has settled, the parameters show every block's and the chainer's current snapshot.
    restore (p, threads.stateA);
    // A restore made on the message thread must end with the parameters showing the current
    // snapshots once queued work has run.
    EXPECT_TRUE (pumpMessagesUntil ([&p] { return (bool) showsCurrentSnapshots (p); }));
}
