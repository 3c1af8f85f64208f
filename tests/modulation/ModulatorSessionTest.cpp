/*
 * Checks two things about the processor at session level, driven through a PlaybackRun. First,
 * values the audio side posts for each of the four modulator slots reach the slots' juce::Value
 * objects, and their listeners, only after messages are pumped. Second, with all three kinds
 * running and eight matrix rows active, four seconds of playback allocate nothing, at 64- and
 * 4096-sample blocks, while another thread keeps changing their settings.
 */
#include "processor/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/PlaybackRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
void set (Vuvedo2AudioProcessor& p, const juce::String& id, float value)
{
    // The id is turned into its index in the processor's parameter list before the value is
    // written.
    p.setValueToValueTree (p.getParamIds().indexOf (id), value);
}

// Slots 1 and 2 as LFOs with jitter (one a random hold), 3 a probability LFO drawing its rate and
// phase, 4 sample and hold of noise.
void runAllThreeKinds (Vuvedo2AudioProcessor& p)
{
    set (p, "mod1_lfo_jit", 0.8f);
    set (p, "mod1_lfo_rate", 0.9f);
    set (p, "mod2_lfo_jit", 0.3f);
    set (p, "mod2_lfo_wave", 7.0f);
    set (p, "mod2_lfo_ratesync", 1.0f);
    set (p, "mod3_activeeng", 1.0f);
    set (p, "mod3_plfo_raterngonoff", 1.0f);
    set (p, "mod3_plfo_phrngonoff", 1.0f);
    set (p, "mod3_smth", 1.0f);
    set (p, "mod4_activeeng", 4.0f);
    set (p, "mod4_sah_srcwave", 7.0f);
    set (p, "mod4_sah_dstrate", 1.0f);
}
}

TEST (ModulatorSession, TheKindsPostsReachTheObservableValuesOnlyOnTheMessageThread)
{
    PlaybackRun run (64);
    auto& p = run.processor;
    runAllThreeKinds (p);

    struct Counter : juce::Value::Listener
    {
        void valueChanged (juce::Value&) override { ++calls; }
        int calls = 0;
    } counter;
    // A juce::Value copy shares its source with the original, so the listener on this copy hears
    // changes made to the slot's value.
    auto shown = p.getModDisplayValue (0, 0);
    shown.addListener (&counter);

    run.run (4800);
    for (size_t slot = 0; slot < 4; ++slot)
    {
        // After the run but before any pumping, each slot has posted a nonzero value while its
        // Value is still void.
        EXPECT_NE (p.getModDisplayPost (slot)[0].get(), 0.0) << slot;
        EXPECT_TRUE (p.getModDisplayValue (slot, 0).getValue().isVoid()) << "nothing is written on the audio side";
    }

    // True only when every slot's Value holds exactly its latest post.
    auto published = [&p]
    {
        for (size_t slot = 0; slot < 4; ++slot)
            if (p.getModDisplayValue (slot, 0).getValue().isVoid()
                || (double) p.getModDisplayValue (slot, 0).getValue() != p.getModDisplayPost (slot)[0].get())
                return false;
        return true;
    };

    EXPECT_TRUE (pumpMessagesUntil (published));
    EXPECT_TRUE (pumpMessagesUntil ([&counter] { return counter.calls > 0; }));

    // A later post is a change, so the listeners hear of it again.
    const auto calls = counter.calls;
    run.run (4800);
    EXPECT_TRUE (pumpMessagesUntil (published));
    EXPECT_TRUE (pumpMessagesUntil ([&counter, calls] { return counter.calls > calls; }));
    shown.removeListener (&counter);
}

TEST (ModulatorSession, EveryKindRunningWithEveryRowActiveAllocatesNothing)
{
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocation counting needs glibc";

    for (int blockSize : { 64, 4096 })
    {
        PlaybackRun run (blockSize);
        auto& p = run.processor;
        runAllThreeKinds (p);

        const float targets[] { 102, 104 + 7, 104 + 10, 103, 12, 1 + 11 * 3 + 4, 101, 5 };
        for (int row = 0; row < 8; ++row)
        {
            const auto prefix = "modmx" + juce::String (row + 1);
            // Rows 1 to 8 take sources 1, 2, 3, 4, 1, 2, 3, 4, so each slot feeds two rows.
            set (p, prefix + "_src", (float) (row % 4 + 1));
            set (p, prefix + "_trg", targets[row]);
            set (p, prefix + "_dep", 0.9f);
        }

        // The event list gets its room before counting begins.
        run.events.reserve (200000);
        // One second plays before the counter starts, so only the later four seconds are counted.
        run.run (48000);

        // Rates, weights, waves and kinds change from another thread meanwhile.
        std::atomic<bool> stop { false };
        std::thread changer (
            [&]
            {
                for (int i = 0; ! stop; ++i)
                {
                    // Values step through 0, 0.1 up to 1.0, and every 50 passes slot 2 switches
                    // between kinds 0 and 4.
                    const auto v = (float) (i % 11) / 10.0f;
                    p.getLfoData (0).isContain ("mod1_lfo_rate", v);
                    p.getLfoData (1).isContain ("mod2_lfo_wave", (float) (i % 8));
                    p.getProbLfoData (2).isContain ("mod3_plfo_wp" + juce::String (i % 8 + 1), v);
                    p.getProbLfoData (2).isContain ("mod3_plfo_sync", (float) (i % 2));
                    p.getSahData (3).isContain ("mod4_sah_srcwave", (float) (i % 8));
                    p.getSahData (3).isContain ("mod4_sah_dstsync", (float) (i % 3 == 0));
                    p.getModGlobalData().isContain ("mod2_activeeng", (float) ((i / 50) % 2 == 0 ? 0 : 4));
                    std::this_thread::yield();
                }
            });

        {
            ScopedAllocationCounter counter;
            run.run (48000 * 4);
            EXPECT_EQ (counter.getCount(), 0) << blockSize;
        }

        // Stopping only after the count keeps the changes going for the whole counted run.
        stop = true;
        changer.join();

        auto controllers = 0;
        for (const auto& e : run.events)
            controllers += e.message.isController() || e.message.isPitchWheel() ? 1 : 0;
        // The counted run must still have produced more than 500 controller or pitch-wheel events.
        EXPECT_GT (controllers, 500);
    }
}
