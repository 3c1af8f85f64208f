/*
 * Checks the table-playing modulation engine. It covers how the rate comes from the free knob or a
 * sync choice, and how a drawn table passes from the model to the engine under the model's lock at
 * a block start. It also covers how tables of the wrong size are refused, how a short state copy
 * is written out, and how often the phase is posted to the display. GrxRig joins a model, an
 * engine, a one-pole filter and a display pair, all prepared at 48 kHz. Its play() renders the
 * first n samples of a one-channel buffer and returns them.
 */
#include "modulation/OrvMod2_GrxEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace
{
// Calls value once for each index from 0 to size - 1. The default size, GrxData::tableSize, is the
// only length setEnvValList takes over.
juce::Array<float> tableOf (std::function<float (int)> value, int size = GrxData::tableSize)
{
    juce::Array<float> values;
    for (int k = 0; k < size; ++k)
        values.add (value (k));
    return values;
}

struct GrxRig
{
    GrxData model;
    // The 1 matches createParamMap (1) below, whose parameter names carry the "mod2_gradix_"
    // prefix that set() adds.
    OrvMod2_GrxEngine engine { model, 1 };
    orv::orvdsp::OnePoleLp<float> filter;
    ModDisplayPair display;
    // Holds 512 samples, the prepared block size, so play() must never be asked for more.
    juce::AudioBuffer<float> out { 1, 512 };

    GrxRig()
    {
        model.createParamMap (1);
        // The 45 ms posting period in the last test assumes this 48 kHz rate.
        juce::dsp::ProcessSpec spec { 48000.0, 512, 2 };
        engine.prepare (spec);
        filter.prepare (spec);
    }

    void set (const juce::String& suffix, float value)
    {
        // isContain both stores the value and reports whether the name exists, so a mistyped
        // suffix fails the test at once.
        ASSERT_TRUE (model.isContain ("mod2_gradix_" + suffix, value));
    }

    void draw (juce::Array<float> values) { model.setEnvValList (values); }

    const float* play (int n = 512, float ppq = 0.0f, bool running = false)
    {
        juce::dsp::AudioBlock<float> block (out);
        auto view = block.getSubBlock (0, (size_t) n);
        engine.processBlock (view, display, filter, false, ppq, running, -1, false, n);
        return out.getReadPointer (0);
    }
};
}

TEST (GrxEngine, RatesFollowTheFreeKnobAndTheSyncChoices)
{
    struct Case
    {
        float sync, freeRate, syncChoice, hz;
    };

    // The free rates span 0.01 Hz to 10 Hz geometrically: a knob of 0.5 gives 0.01 * 1000^0.5 =
    // sqrt (0.1), about 0.316 Hz.
    const Case cases[] {
        { 0, 1.0f, 0, 10.0f },         { 0, 0.0f, 0, 0.01f }, { 0, 0.5f, 0, std::sqrt (0.1f) },
        { 1, 0.5f, 0, 32.0f }, // "1/64"
        { 1, 0.5f, 12, 2.0f }, // "1/4", the default
        { 1, 0.5f, 26, 1.0f / 32.0f }, // "16/1"
        { 1, 0.5f, 27, 1.0f / 64.0f }, // "32/1": 32 bars
        { 1, 0.5f, 40, 1.0f / 64.0f }, // beyond the last choice: the last
    };

    for (auto c : cases)
    {
        GrxData model;
        model.createParamMap (0);
        model.isContain ("mod1_gradix_sync", c.sync);
        model.isContain ("mod1_gradix_frate", c.freeRate);
        model.isContain ("mod1_gradix_srate", c.syncChoice);
        // The tolerance is relative, 1e-5 of the expected rate, so the slowest rows are held as
        // tightly as the fastest.
        EXPECT_NEAR (OrvMod2_GrxEngine::rateOf (model, 120.0f), c.hz, c.hz * 1.0e-5f) << c.sync << " " << c.syncChoice;
    }
}

TEST (GrxEngine, ADrawnTableIsTakenOverAtTheNextBlockAndLoops)
{
    GrxRig rig;
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (rig.play()[i], 0.0f) << "no table yet";

    // A ramp table plays its phase back.
    rig.draw (tableOf ([] (int k) { return (float) k / 1023.0f; }));
    // After draw() the model's ready flag is set; the next block takes the table over and clears
    // it.
    rig.set ("frate", 1.0f);
    rig.play();
    EXPECT_FALSE (rig.model.ready.load());

    juce::AudioBuffer<float> phases (1, 512);
    juce::dsp::AudioBlock<float> phaseBlock (phases);
    // auto deduces a value, so this is a copy of the phasor. Running it predicts the next block's
    // phases without moving the engine's own phase.
    auto phasor = rig.engine.getPhasor();
    phasor.process (phaseBlock, 512);
    const auto* y = rig.play();
    for (int i = 0; i < 512; i += 7)
        EXPECT_NEAR (y[i], phases.getSample (0, i), 1.0e-5f) << i;

    // Synced and running: the phase comes from the song position (2 Hz at 120 BPM, 0.25 beats).
    rig.set ("sync", 1.0f);
    rig.set ("srate", 12.0f);
    rig.engine.setBpm (120.0f);
    // At 120 BPM, 2 Hz is 0.5 cycles per beat. At 0.25 beats the ramp reads 0.25, the value
    // checked below.
    rig.play (64, 0.0f, true); // the new rate already sets this block's phase
    y = rig.play (64, 0.25f, true);
    EXPECT_NEAR (y[0], 2.0f * 0.5f * 0.25f, 1.0e-5f);
}

TEST (GrxEngine, AHandOverThatFindsTheLockTakenWaitsForTheNextBlock)
{
    GrxRig rig;
    rig.draw (tableOf ([] (int) { return 0.5f; }));

    {
        std::atomic<bool> held { false }, release { false };
        // The editor thread takes the model's lock and keeps it until release is set, standing in
        // for an editor that is writing a table.
        std::thread editor (
            [&]
            {
                const juce::ScopedLock sl (rig.model.lock);
                held = true;
                while (! release)
                    std::this_thread::yield();
            });

        while (! held)
            std::this_thread::yield();

        // With the lock taken the block keeps its old state: silence, and ready still true so the
        // hand-over is retried.
        EXPECT_EQ (rig.play()[100], 0.0f);
        EXPECT_TRUE (rig.model.ready.load());
        release = true;
        editor.join();
    }

    // Once the lock is free, the first block afterwards takes the constant 0.5 table.
    EXPECT_EQ (rig.play()[100], 0.5f);
    EXPECT_FALSE (rig.model.ready.load());
}

TEST (GrxEngine, HandOverGivesThePreviousTableBackAndRefusesOtherSizes)
{
    GrxData model;
    // Index 3 holds 1.5 and index 4 holds NaN. Taking a table over clamps the first to 1 and turns
    // the second into 0.
    auto first =
        tableOf ([] (int k) { return k == 3 ? 1.5f : (k == 4 ? std::numeric_limits<float>::quiet_NaN() : 0.25f); });
    model.setEnvValList (first);
    // The hand-over swaps arrays. With no table before it, first comes back empty; with one before
    // it, the caller gets the previous table.
    EXPECT_TRUE (first.isEmpty());
    EXPECT_TRUE (model.ready.load());
    EXPECT_EQ (model.liveTable[3], 1.0f);
    EXPECT_EQ (model.liveTable[4], 0.0f);
    EXPECT_EQ (model.stateCopy, model.liveTable);

    auto second = tableOf ([] (int) { return 0.75f; });
    model.setEnvValList (second);
    EXPECT_EQ (second.size(), GrxData::tableSize);
    EXPECT_EQ (second[0], 0.25f);
    EXPECT_EQ (model.liveTable[0], 0.75f);

    for (int size : { 0, 1, 1023, 1025, 4096 })
    {
        // Cleared first, so a refused call can be seen to leave ready unset.
        model.ready = false;
        auto wrong = tableOf ([] (int) { return 0.1f; }, size);
        model.setEnvValList (wrong);
        EXPECT_EQ (wrong.size(), size);
        EXPECT_FALSE (model.ready.load()) << size;
        EXPECT_EQ (model.liveTable[0], 0.75f) << size;
    }

    // A state copy shorter than a table is written out padded, never read past its end.
    {
        const juce::ScopedLock sl (model.lock);
        // The state copy is shrunk under the same lock the engine uses.
        model.stateCopy.resize (10);
    }
    juce::MemoryBlock written;
    written.fromBase64Encoding (model.getGradixTabelStateAsString());
    // 4096 bytes are 1024 floats: the ten kept values, then zeros.
    ASSERT_EQ (written.getSize(), 4096u);
    EXPECT_EQ (((const float*) written.getData())[9], 0.75f);
    EXPECT_EQ (((const float*) written.getData())[10], 0.0f);
}

TEST (GrxEngine, ItsPhaseIsPostedInTheFirstBlockStartingAfterEach45msOfAudio)
{
    // 48000 * 0.045 = 2160 samples.
    constexpr int period = 2160; // 45 ms at 48 kHz

    for (const int n : { 64, 500, 512 })
    {
        GrxRig rig;
        rig.set ("frate", 0.8f);
        int position = 0, lastTick = 0, posts = 0;

        while (position < 48000)
        {
            // -1 marks "nothing posted in this block".
            rig.display[1] = -1.0;
            // A post carries the phase at the start of the block that makes it.
            const auto phaseBefore = rig.engine.getPhasor().getPhase();
            rig.play (n);

            // A tick at every period of rendered audio; the first block starting at or after it posts.
            const auto due = position - lastTick >= period;
            if (due)
            {
                EXPECT_NEAR (rig.display[1].get(), phaseBefore, 1.0e-6) << "block " << n << " at " << position;
                lastTick = position;
                ++posts;
            }
            else
            {
                EXPECT_EQ (rig.display[1].get(), -1.0) << "block " << n << " at " << position;
            }

            position += n;
        }

        // Each post comes at most period + n samples after the last. For n = 512 that allows 48000
        // / 2672 - 1, about 16 posts in one second.
        EXPECT_GE (posts, 48000 / (period + n) - 1) << "block " << n;
        EXPECT_EQ (rig.display[0].get(), 0.0);
    }
}
