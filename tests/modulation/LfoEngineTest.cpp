/*
 * Checks the LFO engine through a KindRenderer, which sets parameters by suffix, renders a number
 * of samples in blocks of a given size and collects them in output. It covers free and synced
 * rates, the value of each wave at a phase, and the order of the invert, square, saturate and
 * offset stages. It also covers clipping of non-numbers, when a rate change is heard, tempo
 * changes and song-position phase, random hold draws and jitter. Draws are made repeatable by
 * seeding the engine, so runs with different block sizes can be compared sample by sample.
 */
#include "modulation/OrvMod2_LfoEngine.h"
#include "support/KindRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
using Lfo = KindRenderer<OrvMod2_LfoEngine, LfoData>;

// Used to feed values that are not numbers into the clipping functions and the parameters.
constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr auto inf = std::numeric_limits<float>::infinity();

// The slowest free rate, so that a block reads the wave at the phase knob's value.
void holdAtPhase (Lfo& lfo, int wave, float phase)
{
    // Rate 0 is 0.01 Hz, so at 48 kHz one sample moves the phase by about 2e-7 and a one-sample
    // render reads the wave at the phase knob's value.
    lfo.set ("_lfo_rate", 0.0f);
    lfo.set ("_lfo_wave", (float) wave);
    lfo.set ("_lfo_ph", phase);
}
}

TEST (LfoEngine, RatesAreFreeOrFollowTheNoteValues)
{
    struct Case
    {
        float rate;
        bool sync;
        double bpm;
        float hz;
    };

    // Free rates span 0.01 Hz to 20 Hz geometrically: knob 0.5 gives sqrt (0.01 * 20) = 0.4472 Hz.
    // Synced rates scale with the tempo, so "1/4" is 2 Hz at 120 BPM and 1.5 Hz at 90.
    const Case cases[] {
        { 0.0f, false, 120.0, 0.01f }, { 0.5f, false, 120.0, 0.4472136f },
        { 1.0f, false, 120.0, 20.0f }, { 0.3f, true, 120.0, 0.5f }, // "1/1"
        { 0.53f, true, 120.0, 2.0f }, // "1/4"
        { 0.53f, true, 90.0, 1.5f },
    };

    for (auto c : cases)
    {
        Lfo lfo;
        lfo.bpm = c.bpm;
        lfo.set ("_lfo_rate", c.rate);
        lfo.set ("_lfo_ratesync", c.sync ? 1.0f : 0.0f);
        // One block is rendered so the engine reads its parameters; the phasor's target rate only
        // changes inside a block.
        lfo.render (64, 64);
        EXPECT_NEAR (lfo.engine.getPhasor().getTargetRate(), c.hz, c.hz * 1.0e-5f)
            << c.rate << (c.sync ? " synced" : " free");
        EXPECT_EQ (lfo.engine.getPhasor().isSynced(), c.sync);
    }
}

TEST (LfoEngine, EachWaveReadsItsShapeAtThePhase)
{
    struct Case
    {
        int wave;
        float phase, expected;
    };

    const Case cases[] {
        { 0, 0.5f, 1.0f },
        { 0, 0.25f, 0.42f },
        { 1, 0.25f, 0.5f },
        { 1, 0.75f, 0.5f },
        { 2, 0.75f, std::pow (0.5f, 0.3f) },
        { 3, 0.3f, 0.3f },
        { 4, 0.25f, 0.5f * std::pow (0.5f, 2.8f) },
        { 5, 0.3f, 1.85714f * 0.3f },
        { 5, 0.5f, 0.5f },
        { 6, 0.75f, 1.0f },
        { 6, 0.25f, 0.0f },
    };

    for (auto c : cases)
    {
        Lfo lfo;
        holdAtPhase (lfo, c.wave, c.phase);
        lfo.render (1, 1);
        // The loose 2e-3 tolerance allows for interpolation between the samples of a wave's table.
        EXPECT_NEAR (lfo.last(), c.expected, 2.0e-3f) << "wave " << c.wave << " at " << c.phase;
    }
}

TEST (LfoEngine, StagesShapeInOrderAndClipAfterTheOffset)
{
    struct Case
    {
        float phase;
        bool invert, square, saturate;
        // The offset is 2 * knob - 1: 0.5 adds nothing, 0.6 adds 0.2, 0 subtracts 1, 0.25
        // subtracts 0.5. Saturation is tanh (2x): 0.5 becomes tanh (1). In the last row 0.6
        // inverts to 0.4, squares to 0.16, saturates to tanh (0.32) and is lowered by 0.5 below
        // zero, so it clips to 0.
        float offsetKnob, expected;
    };

    // The ramp up reads its phase, so each row starts from a known value.
    const Case cases[] {
        { 0.5f, false, false, true, 0.5f, std::tanh (1.0f) },
        { 0.0f, false, false, true, 0.5f, 0.0f },
        { 0.5f, false, true, false, 0.5f, 0.25f },
        { 0.5f, false, true, true, 0.5f, std::tanh (0.5f) }, // squared, then saturated
        { 0.2f, true, true, false, 0.5f, 0.64f }, // inverted, then squared
        { 0.3f, false, false, false, 0.6f, 0.5f }, // + 0.2
        { 0.3f, false, false, false, 0.0f, 0.0f }, // - 1, clipped
        { 0.9f, true, false, false, 1.0f, 1.0f }, // 0.1 + 1, clipped
        { 0.6f, true, true, true, 0.25f, 0.0f }, // tanh (0.32) - 0.5, clipped
    };

    for (auto c : cases)
    {
        Lfo lfo;
        holdAtPhase (lfo, 3, c.phase);
        lfo.set ("_lfo_phinv", c.invert ? 1.0f : 0.0f);
        lfo.set ("_lfo_squ", c.square ? 1.0f : 0.0f);
        lfo.set ("_lfo_sat", c.saturate ? 1.0f : 0.0f);
        lfo.set ("_lfo_offst", c.offsetKnob);
        lfo.render (1, 1);
        EXPECT_NEAR (lfo.last(), c.expected, 1.0e-4f) << c.phase << " inv " << c.invert << " squ " << c.square
                                                      << " sat " << c.saturate << " offset " << c.offsetKnob;
    }

    // Inverted with the offset at its top: 1 whatever the wave.
    for (int wave = 0; wave < 8; ++wave)
    {
        Lfo lfo;
        lfo.set ("_lfo_wave", (float) wave);
        lfo.set ("_lfo_phinv", 1.0f);
        lfo.set ("_lfo_offst", 1.0f);
        lfo.render (4800, 64);
        for (auto y : lfo.output)
            ASSERT_EQ (y, 1.0f) << "wave " << wave;
    }
}

TEST (LfoEngine, ClippingTurnsWhatIsNoNumberIntoZero)
{
    // NaN and -inf become 0, +inf becomes 1.
    EXPECT_EQ (OrvMod2_EngineBase::clipToUnit (notANumber), 0.0f);
    EXPECT_EQ (OrvMod2_EngineBase::clipToUnit (inf), 1.0f);
    EXPECT_EQ (OrvMod2_EngineBase::clipToUnit (-inf), 0.0f);
    EXPECT_EQ (OrvMod2_EngineBase::clipToUnit (1.5f), 1.0f);
    EXPECT_EQ (OrvMod2_EngineBase::clipToUnit (0.25f), 0.25f);

    // The block form gives each value bit for bit as clipToUnit does, four at a time and in the rest.
    const std::vector<float> values { notANumber, inf, -inf, 1.5f, 0.25f, -0.0f, 1.0f, -0.3f, 0.999f, 2.0f, 0.5f };

    for (auto offset : { 0.0f, 0.5f, -0.75f })
    {
        auto y = values;
        // Comparing bytes with memcmp tells -0.0 from 0.0, so the block form must match clipToUnit
        // even in the sign of zero. The eleven values fill two groups of four and leave three
        // over.
        OrvMod2_EngineBase::offsetAndClipToUnit (y.data(), (int) y.size(), offset);

        for (size_t i = 0; i < y.size(); ++i)
        {
            const auto expected = OrvMod2_EngineBase::clipToUnit (values[i] + offset);
            ASSERT_EQ (std::memcmp (&y[i], &expected, sizeof (float)), 0) << offset << " " << values[i];
        }
    }

    // Values from a damaged session never reach the tables or the phasor.
    Lfo lfo;
    // NaN in five parameters; every output sample must still lie in [0, 1].
    for (auto* suffix : { "_lfo_wave", "_lfo_rate", "_lfo_ph", "_lfo_offst", "_lfo_jit" })
        lfo.set (suffix, notANumber);
    lfo.render (4800, 512);
    for (auto y : lfo.output)
        ASSERT_TRUE (y >= 0.0f && y <= 1.0f);
}

TEST (LfoEngine, ARateChangeIsHeardFromTheNextBlock)
{
    Lfo lfo;
    lfo.set ("_lfo_wave", 3.0f);
    // The ramp wave at the default rate, which the next line takes to be the knob at 0.5. Each
    // sample then rises by rate / 48000.
    lfo.render (256, 64);

    // 0.4472 Hz / 48000, about 9.3e-6 per sample.
    const auto slow = (double) OrvMod2_EngineBase::getFreeLfoRate (0.5f) / 48000.0;
    EXPECT_NEAR (lfo.output[255] - lfo.output[254], slow, 1.0e-6);

    lfo.set ("_lfo_rate", 1.0f);
    // Setting the knob alone leaves the phasor as it was until a block reads it.
    EXPECT_NEAR (lfo.engine.getPhasor().getTargetRate(), 0.4472136f, 1.0e-5f) << "nothing changes between blocks";

    // The next block ramps towards 20 Hz over 10 ms from its first sample on.
    lfo.renderBlock (64);
    EXPECT_EQ (lfo.engine.getPhasor().getTargetRate(), OrvMod2_EngineBase::getFreeLfoRate (1.0f));
    // The step at the next block's first samples is already above the old one, and it keeps
    // growing towards the end of the block as the rate ramps.
    EXPECT_GT (lfo.output[257] - lfo.output[256], slow * 1.01);
    EXPECT_GT (lfo.output[319] - lfo.output[318], lfo.output[257] - lfo.output[256]);
}

TEST (LfoEngine, ASyncedRateFollowsATempoChangeAtOnce)
{
    Lfo lfo;
    lfo.set ("_lfo_ratesync", 1.0f);
    lfo.set ("_lfo_rate", 0.53f); // "1/4"
    lfo.running = true;
    lfo.render (4096, 4096);

    // A synced "1/4" at 60 BPM is 1 Hz; setBpm sets the current rate to the target at once,
    // without the 10 ms ramp.
    lfo.engine.setBpm (60.0f);
    EXPECT_FLOAT_EQ (lfo.engine.getPhasor().getTargetRate(), 1.0f);
    EXPECT_EQ (lfo.engine.getPhasor().getCurrentRate(), lfo.engine.getPhasor().getTargetRate()) << "no ramp";

    // While the transport runs the phase comes from the song position.
    lfo.set ("_lfo_wave", 3.0f);
    lfo.bpm = 60.0;
    lfo.render (4096, 4096);
    // Two 4096-sample blocks at 1 Hz: the ramp at sample 8191 reads 8191 / 48000, about 0.1706.
    EXPECT_NEAR (lfo.last(), (4096.0 + 4095.0) / 48000.0, 1.0e-4);
}

TEST (LfoEngine, RandomHoldDrawsAtEveryWrapAtItsOwnSampleWhateverTheBlockSize)
{
    // 20 Hz: at 4096-sample blocks most blocks hold two wraps.
    std::vector<size_t> wraps;
    {
        Lfo ramp;
        ramp.set ("_lfo_rate", 1.0f);
        ramp.set ("_lfo_wave", 3.0f);
        ramp.render (48000, 4096);
        // A drop of more than 0.5 between neighbours marks a wrap of the ramp.
        for (size_t i = 1; i < ramp.output.size(); ++i)
            if (ramp.output[i] < ramp.output[i - 1] - 0.5f)
                wraps.push_back (i);
    }
    // 20 Hz over one second gives about 20 wraps; 19 allows one lost at an edge.
    ASSERT_GE (wraps.size(), 19u);

    std::vector<float> firstSteps;

    for (int blockSize : { 4096, 64, 1000, 1 })
    {
        Lfo lfo;
        // The same seed in every run, so all block sizes must draw the same values at the same
        // samples.
        lfo.engine.setRandomSeed (7);
        lfo.set ("_lfo_rate", 1.0f);
        lfo.set ("_lfo_wave", 7.0f);
        lfo.render (48000, blockSize);

        EXPECT_TRUE (sameSamples (wraps, changesOf (lfo.output))) << "block size " << blockSize;

        if (firstSteps.empty())
            firstSteps = stepsOf (lfo.output);
        else
            EXPECT_EQ (stepsOf (lfo.output), firstSteps) << "block size " << blockSize;
    }

    // Right after a reset the first block draws at its first sample.
    Lfo lfo;
    lfo.engine.setRandomSeed (7);
    lfo.set ("_lfo_wave", 7.0f);
    lfo.render (64, 64);
    // The reset makes the first sample of the next block, sample 64, a draw, and no other sample
    // in it changes.
    lfo.engine.reset();
    lfo.render (64, 64);
    EXPECT_NE (lfo.output[64], lfo.output[63]);
    EXPECT_EQ (changesOf (lfo.output), std::vector<size_t> { 64 });
}

TEST (LfoEngine, JitterAddsAContinuousRandomLineOfItsGain)
{
    struct Case
    {
        float jitter, gain;
    };

    // The gain grows with the jitter squared: 0.25 * 100 * 0.0066666, about 0.167 at half jitter,
    // and about 0.667 at full jitter.
    for (auto c : { Case { 0.5f, 0.25f * 100.0f * 0.0066666f }, Case { 1.0f, 100.0f * 0.0066666f } })
    {
        std::vector<float> first;

        for (int blockSize : { 4096, 64 })
        {
            // A steady 0.5 underneath: the ramp held at the middle.
            Lfo lfo;
            lfo.engine.setRandomSeed (3);
            holdAtPhase (lfo, 3, 0.5f);
            lfo.set ("_lfo_jit", c.jitter);
            lfo.render (48000, blockSize);

            auto largest = 0.0f, steepest = 0.0f;
            for (size_t i = 0; i < lfo.output.size(); ++i)
            {
                largest = std::max (largest, std::abs (lfo.output[i] - 0.5f));
                if (i > 0)
                    steepest = std::max (steepest, std::abs (lfo.output[i] - lfo.output[i - 1]));
            }

            // Clipping to [0, 1] around the steady 0.5 limits any excursion to 0.5, even when the
            // gain is larger.
            EXPECT_LE (largest, std::min (0.5f, c.gain) + 1.0e-3f) << c.jitter;
            EXPECT_GT (largest, 0.3f * std::min (0.5f, c.gain)) << c.jitter;

            // From one random point to the next at the generator's rate, jitter squared times 100 Hz.
            const auto rate = c.jitter * c.jitter * 100.0f;
            // At full jitter the generator runs at 100 Hz. The steepest step may then be 2 * 0.667
            // * 100 / 48000, about 2.8e-3, with 5% to spare.
            EXPECT_LE (steepest, 2.0f * c.gain * rate / 48000.0f * 1.05f) << c.jitter;

            // The 64-sample run must follow the 4096-sample run to within 1e-5 at every sample.
            if (first.empty())
                first = lfo.output;
            else
                for (size_t i = 0; i < first.size(); ++i)
                    ASSERT_NEAR (lfo.output[i], first[i], 1.0e-5f) << "sample " << i;
        }
    }
}
