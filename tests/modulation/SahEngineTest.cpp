#include "modulation/OrvMod2_SahEngine.h"
#include "support/KindRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
using Sah = KindRenderer<OrvMod2_SahEngine, SahData>;

constexpr float sourceUp = 2.0f; // "Up": the ramp, which reads its phase
constexpr float noise = 7.0f;

// The source rate knob for 1 Hz.
constexpr float oneHertz = 4.6051702f / 7.6009026f;

std::vector<float> sourceBlock (const Sah& sah, int n)
{
    return { sah.engine.getSourceSignal(), sah.engine.getSourceSignal() + n };
}
}

TEST (SahEngine, SourceAndSamplingRatesAreSetApart)
{
    Sah sah;
    sah.render (64, 64);
    EXPECT_NEAR (sah.engine.getSourcePhasor().getTargetRate(), 0.4472136f, 1.0e-5f);
    EXPECT_NEAR (sah.engine.getSamplingPhasor().getTargetRate(), std::sqrt (2.0f), 1.0e-5f);

    // A change of the sampling rate leaves the source where it was.
    sah.set ("_sah_dstrate", 1.0f);
    sah.render (64, 64);
    EXPECT_NEAR (sah.engine.getSamplingPhasor().getTargetRate(), 20.0f, 1.0e-4f);
    EXPECT_NEAR (sah.engine.getSourcePhasor().getTargetRate(), 0.4472136f, 1.0e-5f);

    // Synced: "1/4" at 120 BPM, both exactly; off again, the free rates return.
    sah.set ("_sah_srcsync", 1.0f);
    sah.set ("_sah_srcrate", 0.53f);
    sah.set ("_sah_dstsync", 1.0f);
    sah.set ("_sah_dstrate", 0.53f);
    sah.render (64, 64);
    EXPECT_FLOAT_EQ (sah.engine.getSourcePhasor().getTargetRate(), 2.0f);
    EXPECT_FLOAT_EQ (sah.engine.getSamplingPhasor().getTargetRate(), 2.0f);

    sah.engine.setBpm (60.0f);
    EXPECT_FLOAT_EQ (sah.engine.getSourcePhasor().getCurrentRate(), 1.0f) << "a tempo change at once";
    EXPECT_FLOAT_EQ (sah.engine.getSamplingPhasor().getCurrentRate(), 1.0f);

    sah.set ("_sah_srcsync", 0.0f);
    sah.set ("_sah_dstsync", 0.0f);
    sah.render (64, 64);
    EXPECT_NEAR (sah.engine.getSourcePhasor().getTargetRate(), OrvMod2_EngineBase::getFreeLfoRate (0.53f), 1.0e-5f);
    EXPECT_NEAR (sah.engine.getSamplingPhasor().getTargetRate(), std::exp (0.53f * 5.2983174f - 2.3025851f), 1.0e-5f);
}

TEST (SahEngine, HoldsTheSourceAtEveryWrapOfTheSamplingPhaseWhateverTheBlockSize)
{
    // The source ramp at about 0.447 Hz, sampled at 20 Hz: a staircase up the ramp, about 2400
    // samples a step, two steps in most 4096-sample blocks.
    for (int blockSize : { 4096, 64, 1 })
    {
        Sah sah;
        sah.set ("_sah_srcwave", sourceUp);
        sah.set ("_sah_dstrate", 1.0f);
        sah.render (48000, blockSize);

        const auto steps = changesOf (sah.output);
        ASSERT_EQ (steps.size(), 19u) << blockSize;

        const auto sourceRate = (double) OrvMod2_EngineBase::getFreeLfoRate (0.5f);

        for (size_t i = 0; i < steps.size(); ++i)
        {
            const auto k = steps[i];
            EXPECT_NEAR ((double) k, 2400.0 * (double) (i + 1), 1.0) << blockSize;
            EXPECT_NEAR (sah.output[k], std::fmod (sourceRate * (double) k / 48000.0, 1.0), 1.0e-4) << blockSize;
        }

        // The first block after construction samples at once: the ramp's start.
        EXPECT_EQ (sah.output[0], 0.0f);
    }
}

TEST (SahEngine, NoiseStepsAreRandomAtEveryBlockSize)
{
    // Sampled about 17 times a second (off the sample grid) while the source runs at 1 Hz: every step
    // its own random value, the same steps at every block size (a block of noise kept by its index
    // gave two values in turn at 64-sample blocks and 20 Hz).
    std::vector<float> firstSteps;

    for (int blockSize : { 64, 4096, 1000 })
    {
        Sah sah;
        sah.engine.setRandomSeed (21);
        sah.set ("_sah_srcrate", oneHertz);
        sah.set ("_sah_srcwave", noise);
        sah.set ("_sah_dstrate", 0.97f);
        sah.render (48000 * 2, blockSize);

        const auto steps = stepsOf (sah.output);
        EXPECT_EQ (steps.size(), 35u) << blockSize;
        EXPECT_LT (*std::min_element (steps.begin(), steps.end()), 0.1f);
        EXPECT_GT (*std::max_element (steps.begin(), steps.end()), 0.9f);
        EXPECT_EQ (std::set<float> (steps.begin(), steps.end()).size(), steps.size());

        if (firstSteps.empty())
            firstSteps = steps;
        else
            EXPECT_EQ (steps, firstSteps) << blockSize;
    }

    // Turned to noise, the source is noise from the next block's first sample on.
    Sah sah;
    sah.set ("_sah_srcrate", oneHertz);
    sah.render (4800, 64);
    const auto sine = sourceBlock (sah, 64);
    sah.set ("_sah_srcwave", noise);
    sah.render (64, 64);
    const auto drawn = sourceBlock (sah, 64);

    for (size_t i = 0; i < 64; ++i)
        EXPECT_GT (std::abs (drawn[i] - sine[i]), 0.0f) << i;
    EXPECT_GT (std::set<float> (drawn.begin(), drawn.end()).size(), 60u);
}
