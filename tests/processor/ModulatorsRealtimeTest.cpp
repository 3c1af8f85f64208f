#include "support/AllocationCounter.h"
#include "support/PlaybackRun.h"

#include <gtest/gtest.h>

#include <thread>

// Every modulator kind in turn in every slot, smoothed, routed by every matrix row, while another
// thread hands drawn envelope tables over and switches kinds and step values: the audio thread
// allocates nothing and takes over the tables it finds free.
TEST (ModulatorsRealtime, EveryKindAndTableHandOversWhilePlayingAllocateNothing)
{
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocation counting needs glibc";

    for (int blockSize : { 1, 64, 512 })
    {
        PlaybackRun run (blockSize);
        auto& p = run.processor;

        const float targets[] { 102, 104 + 7, 104 + 10, 103, 12, 1 + 11 * 3 + 4, 101, 5 };
        for (int row = 0; row < 8; ++row)
        {
            const auto prefix = "modmx" + juce::String (row + 1);
            p.setValueToValueTree (p.getParamIds().indexOf (prefix + "_src"), (float) (row % 4 + 1));
            p.setValueToValueTree (p.getParamIds().indexOf (prefix + "_trg"), targets[row]);
            p.setValueToValueTree (p.getParamIds().indexOf (prefix + "_dep"), 0.9f);
        }

        for (int slot = 1; slot <= 4; ++slot)
        {
            const auto prefix = "mod" + juce::String (slot);
            p.setValueToValueTree (p.getParamIds().indexOf (prefix + "_smth"), (float) (slot % 2));
            p.setValueToValueTree (p.getParamIds().indexOf (prefix + "_slfo_spd"), 0.0f);
            p.setValueToValueTree (p.getParamIds().indexOf (prefix + "_gradix_frate"), 1.0f);
        }

        run.events.reserve (400000);
        run.run (4800);

        std::atomic<bool> stop { false };
        std::atomic<int> handOvers { 0 };
        std::thread editor (
            [&]
            {
                juce::Array<float> table;
                for (int i = 0; ! stop; ++i)
                {
                    const auto slot = (size_t) (i % 4);
                    table.clearQuick();
                    for (int k = 0; k < GrxData::tableSize; ++k)
                        table.add ((float) ((k + i) % 1024) / 1023.0f);
                    p.getGrxData (slot).setEnvValList (table);
                    ++handOvers;

                    const auto id = "mod" + juce::String ((int) slot + 1);
                    p.getModGlobalData().isContain (id + "_activeeng", (float) ((i / 4) % 5));
                    p.getStepLfoData (slot).isContain (id + "_slfo_w" + juce::String (i % 16 + 1), (float) (i % 13));
                    p.getStepLfoData (slot).isContain (id + "_slfo_vl" + juce::String (i % 16 + 1),
                                                       (float) (i % 10) / 9.0f);
                    p.getStepLfoData (slot).isContain (id + "_slfo_m1_r" + juce::String (i % 16 + 1), (float) (i % 26));
                    p.getStepLfoData (slot).isContain (id + "_slfo_swg", (float) (i % 7) / 6.0f);
                    p.getGrxData (slot).isContain (id + "_gradix_sync", (float) (i % 2));
                    std::this_thread::sleep_for (std::chrono::microseconds (200));
                }
            });

        {
            // At least a second of audio, and on until the editor side has handed many tables over.
            ScopedAllocationCounter counter;
            run.run (48000);
            for (int i = 0; i < 2000 && handOvers < 50; ++i)
                run.run (4800);
            EXPECT_EQ (counter.getCount(), 0) << blockSize;
        }

        stop = true;
        editor.join();
        EXPECT_GE (handOvers.load(), 50) << blockSize;

        auto controllers = 0;
        for (const auto& e : run.events)
            controllers += e.message.isController() || e.message.isPitchWheel() ? 1 : 0;
        EXPECT_GT (controllers, 10) << blockSize;

        // The last hand-over waits for its envelope to render, and is taken over in its next block.
        for (int slot = 1; slot <= 4; ++slot)
            p.getModGlobalData().isContain ("mod" + juce::String (slot) + "_activeeng", 3.0f);
        run.run (blockSize);
        for (int slot = 0; slot < ParamLayout::numModSlots; ++slot)
            EXPECT_FALSE (p.getGrxData (slot).ready.load()) << blockSize;
    }
}
