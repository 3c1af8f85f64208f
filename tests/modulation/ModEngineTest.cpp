/*
 * Checks the modulation host, which holds five kind engines for each of four slots and renders
 * each slot's active kind into that slot's channel. The kind is chosen by the global
 * "modN_activeeng" values, mod1 being slot 0. The host smooths a slot with its own filter when
 * that slot's "smth" switch is on. It also passes tempo, prepare and transport resets on to its
 * kinds. HostWithTestKinds puts a TestSignalEngine into every slot and kind, so each channel shows
 * which engine wrote it. The file also checks the synced rate table and the audio processor
 * defaults of the engine base class.
 */
#include "modulation/VuvEDO2_ModEngine.h"
#include "support/ModSlotModels.h"
#include "support/TestSignalEngine.h"

#include <gtest/gtest.h>

namespace
{
// A modulation host with a test kind in every slot and kind, each writing 10 * slot + kind.
struct HostWithTestKinds
{
    ModSlotModels models;
    // The host gets the global model and one model for each kind, all taken from ModSlotModels.
    VuvEDO2_ModEngine host { models.global, models.lfo, models.plfo, models.slfo, models.grx, models.sah };
    // Plain pointers, kept only to inspect the engines; setKindEngine hands ownership to the host.
    std::array<std::array<TestSignalEngine*, 5>, 4> kinds {};
    juce::AudioBuffer<float> storage { 4, 256 };
    juce::dsp::AudioBlock<float> block { storage };
    std::array<ModDisplayPair, 4> display;

    HostWithTestKinds()
    {
        for (int s = 0; s < 4; ++s)
            for (int k = 0; k < 5; ++k)
            {
                // For example, slot 2 kind 4 writes 0.24 and slot 1 kind 0 writes 0.10.
                const auto value = (float) (10 * s + k) / 100.0f;
                auto engine = std::make_unique<TestSignalEngine> (s, [value] (juce::int64) { return value; });
                kinds[(size_t) s][(size_t) k] = engine.get();
                host.setKindEngine (s, k, std::move (engine));
            }

        juce::dsp::ProcessSpec spec { 48000.0, 256, 2 };
        host.prepare (spec);
    }

    // Song position 2.5 with the transport running. These are the values the active kinds must
    // receive, as lastPpq shows.
    void render (int n = 256) { host.processBlock (block, display, 2.5f, true, -1, false, n); }
};
}

TEST (ModEngineBase, SyncedRatesFollowTheNoteValues)
{
    struct Case
    {
        float v, bpm, hz;
    };

    // The value picks one of 27 choices as v * 26.9999, truncated. So 1.0 gives 26 (32 Hz), 0.5
    // gives 13.5, truncated to 13, and -0.01 gives -0.27, truncated to 0. Values outside [0, 1],
    // NaN and a tempo of zero all give 0 Hz.
    const Case cases[] {
        { 0.5f, 120.0f, 1.5f }, // "1/2T"
        { 1.0f, 120.0f, 32.0f }, // "1/64"
        { 0.0f, 120.0f, 1.0f / 32.0f }, // "16/1"
        { -0.01f, 120.0f, 1.0f / 32.0f }, // truncated toward zero: still "16/1"
        { -0.1f, 120.0f, 0.0f },
        { 1.1f, 120.0f, 0.0f },
        { 12.5f / 26.9999f, 120.0f, 2.0f * 0.666667f }, // "1/4D"
        { 14.5f / 26.9999f, 120.0f, 2.0f }, // "1/4"
        { 14.5f / 26.9999f, 90.0f, 1.5f },
        { 4.5f / 26.9999f, 120.0f, 1.5f / 8.0f }, // "4/1T"
        { 3.5f / 26.9999f, 60.0f, 0.666667f / 8.0f }, // "2/1D"
        { std::numeric_limits<float>::quiet_NaN(), 120.0f, 0.0f },
        { 0.5f, 0.0f, 0.0f },
    };

    for (auto c : cases)
        EXPECT_NEAR (OrvMod2_EngineBase::getSyncedLfoRate (c.v, c.bpm), c.hz, 1.0e-6f) << c.v << " at " << c.bpm;
}

TEST (ModEngineBase, AnswersAsAnAudioProcessorWithNothingToOffer)
{
    // A kind engine alone: slot index kept, tempo 120 until set, no name, no MIDI, no editor, no
    // tail, no buses.
    TestSignalEngine engine (2, [] (juce::int64) { return 0.0f; });
    EXPECT_EQ (engine.getSlotIndex(), 2);
    EXPECT_EQ (engine.getBpm(), 120.0f);
    EXPECT_TRUE (engine.getName().isEmpty());
    EXPECT_FALSE (engine.acceptsMidi() || engine.producesMidi() || engine.hasEditor());
    EXPECT_EQ (engine.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (engine.getBusCount (true) + engine.getBusCount (false), 0);

    engine.setBpm (97.0f);
    EXPECT_EQ (engine.getBpm(), 97.0f);
}

TEST (ModEngine, TheActiveKindOfEachSlotRendersItsChannel)
{
    HostWithTestKinds h;
    // 2.7 truncates to kind 2. Slot 1 is left at kind 0, the default. So the four slots read 0.02,
    // 0.10, 0.24 and 0.31.
    h.models.global.isContain ("mod1_activeeng", 2.7f);
    h.models.global.isContain ("mod3_activeeng", 4.0f);
    h.models.global.isContain ("mod4_activeeng", 1.0f);
    // Cleared so that samples past the 200 rendered ones can be seen to stay at zero.
    h.storage.clear();
    h.render (200);

    const float expected[] { 0.02f, 0.10f, 0.24f, 0.31f };

    for (int s = 0; s < 4; ++s)
    {
        EXPECT_EQ (h.storage.getSample (s, 0), expected[s]) << s;
        EXPECT_EQ (h.storage.getSample (s, 199), expected[s]) << s;
        EXPECT_EQ (h.storage.getSample (s, 200), 0.0f) << "only the block's samples";
    }

    // Only the active kinds rendered, each on a one-channel view of the block's length.
    EXPECT_EQ (h.kinds[0][2]->renders, 1);
    EXPECT_EQ (h.kinds[0][0]->renders, 0);
    EXPECT_EQ (h.kinds[0][2]->lastChannels, 1);
    EXPECT_EQ (h.kinds[0][2]->lastLength, 200);
    EXPECT_EQ (h.kinds[0][2]->lastPpq, 2.5f);
}

TEST (ModEngine, AKindChangeClearsTheSlotFilterAndSmoothingFollowsItsSwitch)
{
    HostWithTestKinds h;
    // Smoothing on for slot 1 only. The filter starts from zero, so the first sample lags below
    // 0.1 and the state becomes positive.
    h.models.global.isContain ("mod2_smth", 1.0f);
    h.render();
    EXPECT_TRUE (h.kinds[1][0]->lastSmoothOn);
    EXPECT_FALSE (h.kinds[0][0]->lastSmoothOn);
    EXPECT_GT (h.host.getFilter (1).getState (0), 0.0f);
    EXPECT_LT (h.storage.getSample (1, 0), 0.1f);

    // The same kind written again counts as a change too; the states are cleared in the next block.
    h.models.global.isContain ("mod2_smth", 0.0f);
    // Writing kind 0 again still sets the slot's kindChanged flag. A zero-sample block then clears
    // the filter state and the flag.
    h.models.global.isContain ("mod2_activeeng", 0.0f);
    h.host.processBlock (h.block, h.display, 0.0f, true, -1, false, 0);
    EXPECT_EQ (h.host.getFilter (1).getState (0), 0.0f);
    EXPECT_FALSE (h.models.global.kindChanged[1].load());

    h.render();
    EXPECT_FALSE (h.kinds[1][0]->lastSmoothOn);
    // With smoothing off the channel carries the kind's 0.1 exactly.
    EXPECT_EQ (h.storage.getSample (1, 0), 0.1f);
}

TEST (ModEngine, TempoResetsAndPreparesReachTheirKinds)
{
    HostWithTestKinds h;
    h.host.setBpm (133.0);

    for (auto& slot : h.kinds)
        for (auto* kind : slot)
        {
            EXPECT_EQ (kind->getBpm(), 133.0f);
            EXPECT_EQ (kind->prepares, 2);
        }

    // Transport start: reset() for the step LFOs, phaseReset() for LFOs and probability LFOs;
    // envelopes and sample and hold run on.
    h.host.reset();
    h.host.phaseReset();

    for (auto& slot : h.kinds)
    {
        EXPECT_EQ (slot[VuvEDO2_ModEngine::lfoKind]->resets, 1);
        EXPECT_EQ (slot[VuvEDO2_ModEngine::probLfoKind]->resets, 1);
        EXPECT_EQ (slot[VuvEDO2_ModEngine::stepLfoKind]->resets, 1);
        EXPECT_EQ (slot[VuvEDO2_ModEngine::envelopeKind]->resets, 0);
        EXPECT_EQ (slot[VuvEDO2_ModEngine::sampleAndHoldKind]->resets, 0);
    }

    // An engine put in later takes up the current tempo; slots and kinds out of range are ignored.
    auto late = std::make_unique<TestSignalEngine> (0, [] (juce::int64) { return 0.0f; });
    auto* lateEngine = late.get();
    // Replacing an engine that is already installed: the new one is given the host's current
    // tempo, 133.
    h.host.setKindEngine (0, 1, std::move (late));
    EXPECT_EQ (lateEngine->getBpm(), 133.0f);
    EXPECT_EQ (h.host.getKindEngine (0, 1), lateEngine);

    // Slot 4 and kind 5 are one past the last index; the host drops both engines and getKindEngine
    // returns nullptr for them.
    h.host.setKindEngine (4, 0, std::make_unique<TestSignalEngine> (0, [] (juce::int64) { return 0.0f; }));
    h.host.setKindEngine (0, 5, std::make_unique<TestSignalEngine> (0, [] (juce::int64) { return 0.0f; }));
    EXPECT_EQ (h.host.getKindEngine (4, 0), nullptr);
    EXPECT_EQ (h.host.getKindEngine (0, 5), nullptr);
}

TEST (ModEngine, AKindWithoutAnEngineWritesZerosIntoItsChannelOfTheBlockOnly)
{
    struct Case
    {
        int numSamples, zeroed;
    };

    // The zeroed length is the sample count limited to the prepared 128: 1000 zeroes 128 samples,
    // and 0 or -5 zeroes none.
    for (auto c : { Case { 64, 64 }, Case { 128, 128 }, Case { 1000, 128 }, Case { 0, 0 }, Case { -5, 0 } })
    {
        ModSlotModels models;
        VuvEDO2_ModEngine engine (models.global, models.lfo, models.plfo, models.slfo, models.grx, models.sah);
        juce::dsp::ProcessSpec spec { 48000.0, 128, 2 };
        engine.prepare (spec);

        // The slots' active kind, the LFO, taken out.
        for (int s = 0; s < 4; ++s)
            engine.setKindEngine (s, VuvEDO2_ModEngine::lfoKind, nullptr);

        // A fifth channel, beyond the four slots, must keep its 0.7.
        juce::AudioBuffer<float> storage (5, 128);
        for (int ch = 0; ch < 5; ++ch)
            juce::FloatVectorOperations::fill (storage.getWritePointer (ch), 0.7f, 128);

        juce::dsp::AudioBlock<float> block (storage);
        std::array<ModDisplayPair, 4> display;
        // Slot 2's display value is set beforehand; a slot without an engine must leave it as it
        // is.
        display[2][0] = 0.3;

        engine.processBlock (block, display, 4.0f, true, -1, false, c.numSamples);

        for (int ch = 0; ch < 5; ++ch)
            for (int i = 0; i < 128; ++i)
                ASSERT_EQ (storage.getSample (ch, i), ch < 4 && i < c.zeroed ? 0.0f : 0.7f)
                    << "n " << c.numSamples << " channel " << ch << " sample " << i;

        EXPECT_EQ ((double) display[2][0].get(), 0.3);
    }
}
