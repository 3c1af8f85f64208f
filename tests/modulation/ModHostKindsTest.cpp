/*
 * Builds one modulation host over shared slot models and checks, slot by slot, how it owns and
 * drives the engines of every kind. HostRig constructs the host from the models it inherits,
 * prepares it at 48 kHz with 512-sample blocks, and renders into a four-channel, 8192-sample
 * buffer while the host fills one display pair per slot. Tests reach a slot's engines through
 * getKindEngine with a zero-based slot, but choose the active kind through the one-based
 * mod<N>_activeeng parameters, so the two numberings must not be mixed. The last test runs two
 * identical hosts side by side and compares their output sample for sample.
 */
#include "modulation/OrvMod2_GrxEngine.h"
#include "modulation/OrvMod2_StepLfoEngine.h"
#include "modulation/VuvEDO2_ModEngine.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/ModSlotModels.h"

#include <gtest/gtest.h>

namespace
{
struct HostRig : ModSlotModels
{
    std::unique_ptr<VuvEDO2_ModEngine> host;
    // Four channels, one per slot as the tests read them, and 8192 samples, the largest block any
    // test renders; render always wraps the whole buffer and passes the sample count separately.
    juce::AudioBuffer<float> storage { 4, 8192 };
    // Filled by processBlock; the last test compares index 0 of each pair within a tolerance and
    // index 1 exactly.
    std::array<ModDisplayPair, 4> display;

    HostRig()
    {
        // Prepared here so every test starts from a host at 48 kHz; tests that call prepare again
        // check what a second preparation keeps or resets.
        host = std::make_unique<VuvEDO2_ModEngine> (global, lfo, plfo, slfo, grx, sah);
        prepare (48000.0, 512);
    }

    void prepare (double rate, int size)
    {
        juce::dsp::ProcessSpec spec { rate, (juce::uint32) size, 2 };
        host->prepare (spec);
    }

    void render (int n, float ppq = 0.0f, bool running = true)
    {
        juce::dsp::AudioBlock<float> block (storage);
        // The song position in quarter notes and the running flag are the test's inputs; -1 and
        // false stay fixed, and n says how many of the 8192 samples the host renders.
        host->processBlock (block, display, ppq, running, -1, false, n);
    }

    OrvMod2_StepLfoEngine& stepLfo (int s)
    {
        // The first test asserts these casts succeed for every slot, which both helpers depend on
        // since they dereference the result directly.
        return *dynamic_cast<OrvMod2_StepLfoEngine*> (host->getKindEngine (s, VuvEDO2_ModEngine::stepLfoKind));
    }
    OrvMod2_GrxEngine& envelope (int s)
    {
        return *dynamic_cast<OrvMod2_GrxEngine*> (host->getKindEngine (s, VuvEDO2_ModEngine::envelopeKind));
    }

    void allSlots (int kind)
    {
        // Parameter names count slots from 1 to 4, while getKindEngine counts them from 0.
        for (int s = 1; s <= 4; ++s)
            global.isContain ("mod" + juce::String (s) + "_activeeng", (float) kind);
    }
};
}

TEST (ModHost, EachSlotHoldsItsStepLfoAndEnvelopeInKindOrder)
{
    HostRig rig;

    // For each zero-based slot the engines of kinds 2 and 3 must exist as the expected types and
    // report that same slot index.
    for (int s = 0; s < 4; ++s)
    {
        auto* step = dynamic_cast<OrvMod2_StepLfoEngine*> (rig.host->getKindEngine (s, 2));
        auto* env = dynamic_cast<OrvMod2_GrxEngine*> (rig.host->getKindEngine (s, 3));
        ASSERT_NE (step, nullptr);
        ASSERT_NE (env, nullptr);
        EXPECT_EQ (step->getSlotIndex(), s);
        EXPECT_EQ (env->getSlotIndex(), s);
    }
}

TEST (ModHost, TempoReachesEveryKindWhicheverBaseTheCallGoesThrough)
{
    HostRig rig;
    // Setting the tempo through the OrvAudioProcBase reference checks that the call reaches every
    // kind's engine even when made through that base.
    OrvAudioProcBase& asBase = *rig.host;
    asBase.setBpm (90.0f);

    for (int s = 0; s < 4; ++s)
    {
        EXPECT_EQ (rig.stepLfo (s).getBpm(), 90.0f);
        // The step rate follows bpm / 60: 90 BPM gives 1.5, and the 60 BPM set below gives 1.0.
        EXPECT_DOUBLE_EQ (rig.stepLfo (s).getStepRate(), 1.5);
        EXPECT_EQ (rig.envelope (s).getPhasor().getBpm(), 90.0);
    }

    rig.host->setBpm (60.0);
    EXPECT_DOUBLE_EQ (rig.stepLfo (3).getStepRate(), 1.0);

    juce::AudioProcessor& asProcessor = *rig.host;
    EXPECT_TRUE (asProcessor.getName().isEmpty());
}

TEST (ModHost, ALongerBlockGrowsTheKindsWithoutRestartingThemAndANewRateRestarts)
{
    HostRig rig;
    rig.allSlots (VuvEDO2_ModEngine::envelopeKind);
    juce::Array<float> ramp;
    // k / 1023 rises from 0 toward 1 across the table, so any phase past zero reads as a positive
    // value.
    for (int k = 0; k < GrxData::tableSize; ++k)
        ramp.add ((float) k / 1023.0f);
    rig.grx[0].setEnvValList (ramp);

    // Twenty blocks of 512 samples, about 0.21 s at 48 kHz, move the envelope phase past zero.
    for (int i = 0; i < 20; ++i)
        rig.render (512);

    const auto phase = rig.envelope (0).getPhasor().getPhase();
    ASSERT_GT (phase, 0.0);

    // A host that breaks its promise: 8192 samples at once, all of them rendered, phase running on.
    rig.prepare (48000.0, 8192);
    // Preparing for a larger block at the same rate must keep the running phase exactly.
    EXPECT_EQ (rig.envelope (0).getPhasor().getPhase(), phase);
    rig.render (8192);
    // The last rendered sample must equal the table value at the phase reached, showing the whole
    // 8192-sample block was rendered rather than cut to the earlier 512.
    EXPECT_NEAR (rig.storage.getSample (0, 8191),
                 rig.envelope (0).getTable().lookup ((float) rig.envelope (0).getPhasor().getPhase()), 0.01f);
    EXPECT_GT (rig.storage.getSample (0, 8191), 0.0f);

    // Announcing a shorter block or the same rate again changes nothing.
    const auto later = rig.envelope (0).getPhasor().getPhase();
    rig.prepare (48000.0, 64);
    EXPECT_EQ (rig.envelope (0).getPhasor().getPhase(), later);

    // A new sample rate prepares every kind anew.
    rig.prepare (96000.0, 8192);
    // Only a rate change resets: the phase returns to 0 and every kind, here slot index 2's
    // envelope and slot index 1's step LFO, takes the new rate.
    EXPECT_EQ (rig.envelope (0).getPhasor().getPhase(), 0.0);
    EXPECT_EQ (rig.envelope (2).getPhasor().getSampleRate(), 96000.0);
    EXPECT_EQ (rig.stepLfo (1).getCyclePhasor().getSampleRate(), 96000.0);
}

TEST (ModHost, TransportStartRestartsStepLfosAndLeavesEnvelopesRunning)
{
    HostRig rig;
    // A fractional 2.7 is expected to pick the step LFO, so the value is not rounded up to the
    // envelope's 3.
    rig.global.isContain ("mod1_activeeng", 2.7f); // step LFO
    rig.global.isContain ("mod2_activeeng", 3.0f); // envelope

    rig.render (512, 5.5f);
    // Rendered at song position 5.5 quarter notes, the step LFO sits on raw step 5.
    EXPECT_EQ (rig.stepLfo (0).getRawStep(), 5);
    const auto envelopePhase = rig.envelope (1).getPhasor().getPhase();

    rig.host->reset();
    // After reset and phaseReset every step LFO drops to raw step -1, including the one at index 2
    // that was never active, while the envelope keeps its phase.
    rig.host->phaseReset();
    EXPECT_EQ (rig.stepLfo (0).getRawStep(), -1);
    EXPECT_EQ (rig.stepLfo (2).getRawStep(), -1);
    EXPECT_EQ (rig.envelope (1).getPhasor().getPhase(), envelopePhase);
}

TEST (ModHost, SmoothingRunsTheSlotFilterOverTheActiveKind)
{
    HostRig rig;
    rig.global.isContain ("mod1_activeeng", 2.0f);
    rig.global.isContain ("mod2_activeeng", 2.0f);
    // Only the second slot smooths, so the first slot's channel gives the unfiltered value to
    // compare against.
    rig.global.isContain ("mod2_smth", 1.0f);

    for (auto* model : { &rig.slfo[0], &rig.slfo[1] })
    {
        model->isContain (model == &rig.slfo[0] ? "mod1_slfo_w1" : "mod2_slfo_w1", 12.0f);
        model->isContain (model == &rig.slfo[0] ? "mod1_slfo_vl1" : "mod2_slfo_vl1", 1.0f);
    }

    // 480 samples are 10 ms at 48 kHz; the expected smoothed value works out to about 1 - 0.534 =
    // 0.466.
    rig.render (480);
    EXPECT_EQ (rig.storage.getSample (0, 479), 1.0f);
    const auto smoothed = rig.storage.getSample (1, 479);

    // 10 Hz one-pole over 10 ms of a unit step: 1 - exp(-2 pi 10 0.01), near enough.
    EXPECT_NEAR (smoothed, 1.0f - std::exp (-2.0f * juce::MathConstants<float>::pi * 0.1f), 0.01f);
}

TEST (ModHost, TheProcessorsPollHandsDisplayValuesToTheMessageThread)
{
    // The full processor exposes per-slot post arrays written on the audio side and juce::Values
    // read on the message thread.
    Vuvedo2AudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    p.getModDisplayPost (2)[0] = 0.375;
    p.getModDisplayPost (3)[1] = 7.0;

    juce::Value listened;
    listened.referTo (p.getModDisplayValue (3, 1));
    // Waits until the poll has run on the message thread and delivered the value posted for slot
    // 3, index 1.
    pumpMessagesUntil ([&listened] { return ! listened.getValue().isVoid(); });

    EXPECT_EQ ((double) p.getModDisplayValue (2, 0).getValue(), 0.375);
    EXPECT_EQ ((int) listened.getValue(), 7);
    // A slot never posted to reads 0.0 rather than void.
    EXPECT_EQ ((double) p.getModDisplayValue (0, 0).getValue(), 0.0);
}

TEST (ModHost, ASlotNobodyReadsRunsOnSoThatARowAddedLaterHearsTheSameSignal)
{
    // Two hosts alike, with fixed seeds; the second is told for a while that no row reads any slot.
    // From the moment it is read again every channel must be bit for bit the first host's, and the
    // display values the same all along.
    auto configure = [] (HostRig& rig, std::array<int, 4> kinds)
    {
        for (int s = 0; s < 4; ++s)
        {
            const auto slot = "mod" + juce::String (s + 1);
            // Each pass of the outer loop gives the four slots a different mix of engine kinds.
            rig.global.isContain (slot + "_activeeng", (float) kinds[(size_t) s]);
            rig.lfo[(size_t) s].isContain (slot + "_lfo_wave", s == 1 ? 7.0f : (float) s);
            rig.lfo[(size_t) s].isContain (slot + "_lfo_rate", 0.93f);
            rig.lfo[(size_t) s].isContain (slot + "_lfo_jit", s == 0 ? 0.6f : 0.0f);
            rig.plfo[(size_t) s].isContain (slot + "_plfo_raterngonoff", 1.0f);
            rig.plfo[(size_t) s].isContain (slot + "_plfo_phrngonoff", 1.0f);
            rig.plfo[(size_t) s].isContain (slot + "_plfo_rate", 0.9f);

            juce::Array<float> table;
            for (int k = 0; k < 1024; ++k)
                table.add ((float) ((k * 37) % 1024) / 1023.0f);
            rig.grx[(size_t) s].setEnvValList (table);

            for (int k = 0; k < VuvEDO2_ModEngine::numKinds; ++k)
                rig.host->getKindEngine (s, k)->setRandomSeed (100 + 10 * s + k);
        }
    };

    for (auto kinds : { std::array<int, 4> { 0, 0, 1, 2 }, std::array<int, 4> { 3, 4, 1, 0 } })
    {
        HostRig heard, unheard;
        configure (heard, kinds);
        configure (unheard, kinds);
        // Mask 0 tells this host no slot is read; 0xf, set at block 200, marks all four as read
        // again.
        unheard.host->setSlotsRead (0);

        auto done = 0;

        for (int b = 0; b < 300; ++b)
        {
            // Block sizes cycle through 64, 7 and 300 samples so the comparison crosses uneven
            // block boundaries.
            const auto n = b % 3 == 0 ? 64 : (b % 3 == 1 ? 7 : 300);

            if (b == 200)
                unheard.host->setSlotsRead (0xf);

            // Both hosts get the same song position, one quarter note per 24000 rendered samples.
            const auto ppq = (float) done / 24000.0f;
            heard.render (n, ppq);
            unheard.render (n, ppq);
            done += n;

            for (int s = 0; s < 4; ++s)
            {
                // Posts are lowered by a random amount below 0.00001 of their own.
                ASSERT_NEAR (heard.display[(size_t) s][0].get(), unheard.display[(size_t) s][0].get(), 0.00001)
                    << s << " block " << b;
                ASSERT_EQ (heard.display[(size_t) s][1].get(), unheard.display[(size_t) s][1].get())
                    << s << " block " << b;

                // Samples are compared only once the slots are read again, while display values
                // are compared from the first block.
                if (b >= 200)
                {
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ (heard.storage.getSample (s, i), unheard.storage.getSample (s, i))
                            << "slot " << s << " kind " << kinds[(size_t) s] << " block " << b << " sample " << i;
                }
            }
        }
    }
}
