/*
 * Tests MasterClock, a phase accumulator whose increment comes from a rate-table entry, the sample
 * rate and the tempo, and which renders its phase into an audio block. calcPhseIncFactor sets
 * phaseIncrement from an entry, and the slow variant makes each cycle four times longer;
 * calcSamplesPerBeat alone leaves the increment unchanged. The render tests use a marker-filled
 * buffer to check three things: each value is the phase one increment on, wrapped below 1; both
 * render calls agree; and nothing is written past the block or for zero samples.
 */
#include "sequencer/MasterClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double bpm = 120.0;
// 48000 * 60 / 120.
constexpr double samplesPerBeat = 24000.0;

// A one-channel buffer filled with a marker, so that unwritten samples show.
struct Render
{
    // values must be declared first: channel points into it and block wraps channel, and members
    // are initialized in declaration order.
    explicit Render (int n)
        : values ((size_t) n, -1.0)
        , channel (values.data())
        , block (&channel, 1, (size_t) n)
    {
    }

    std::vector<double> values;
    double* channel;
    juce::dsp::AudioBlock<double> block;
};
}

TEST (MasterClock, SelectedEntriesLastTheirNumberOfBeats)
{
    struct Case
    {
        int entry;
        double normalBeats;
    };

    // Each entry with the beats one cycle lasts in the normal variant; entry 9 is 16 beats, an
    // increment of 1 / 384000.
    const Case cases[] { { 9, 16 }, { 12, 32 }, { 15, 64 }, { 18, 128 }, { 21, 256 }, { 22, 512 }, { 23, 1024 } };

    for (const auto& c : cases)
    {
        MasterClock normal (false);
        MasterClock slow (true);
        normal.calcPhseIncFactor (c.entry, sampleRate, bpm);
        slow.calcPhseIncFactor (c.entry, sampleRate, bpm);

        EXPECT_DOUBLE_EQ (normal.phaseIncrement, 1.0 / (c.normalBeats * samplesPerBeat)) << "entry " << c.entry;
        EXPECT_DOUBLE_EQ (slow.phaseIncrement, 1.0 / (4.0 * c.normalBeats * samplesPerBeat)) << "entry " << c.entry;
    }
}

TEST (MasterClock, SlowVariantIsFourTimesSlower)
{
    MasterClock slow (true);
    // Slow entry 9 is 4 * 16 beats * 24000 = 1536000 samples a cycle, the same as normal entry
    // 15's 64 beats.
    slow.calcPhseIncFactor (9, sampleRate, bpm);
    EXPECT_DOUBLE_EQ (slow.phaseIncrement, 1.0 / 1536000.0);

    MasterClock normal (false);
    normal.calcPhseIncFactor (15, sampleRate, bpm);
    EXPECT_DOUBLE_EQ (slow.phaseIncrement, normal.phaseIncrement);
}

TEST (MasterClock, EveryEntryGivesAPositiveIncrement)
{
    MasterClock clock (false);

    for (int entry = 0; entry < MasterClock::numRateEntries; ++entry)
    {
        // Reset each time so that a positive value must come from this entry, not the previous
        // one.
        clock.phaseIncrement = 0.0;
        clock.calcPhseIncFactor (entry, sampleRate, bpm);
        EXPECT_GT (clock.phaseIncrement, 0.0) << "entry " << entry;
        EXPECT_TRUE (std::isfinite (clock.phaseIncrement)) << "entry " << entry;
    }
}

TEST (MasterClock, TempoTakesEffectOnlyWhenTheIncrementIsRecomputed)
{
    MasterClock clock (false);
    clock.calcPhseIncFactor (9, sampleRate, 120.0);
    const auto at120 = clock.phaseIncrement;

    // 60 bpm doubles samplesPerBeat to 48000, but the increment keeps its 120 bpm value until
    // calcPhseIncFactor runs again, which halves it.
    clock.calcSamplesPerBeat (sampleRate, 60.0);
    EXPECT_DOUBLE_EQ (clock.samplesPerBeat, 48000.0);
    EXPECT_DOUBLE_EQ (clock.phaseIncrement, at120);

    clock.calcPhseIncFactor (9, sampleRate, 60.0);
    EXPECT_DOUBLE_EQ (clock.phaseIncrement, at120 / 2.0);
}

TEST (MasterClock, NonPositiveTempoKeepsTheIncrementFinite)
{
    MasterClock clock (false);
    clock.calcPhseIncFactor (9, sampleRate, 120.0);
    const auto before = clock.phaseIncrement;

    // Zero tempo, zero sample rate and negative tempo each leave the last increment in place.
    clock.calcPhseIncFactor (9, sampleRate, 0.0);
    clock.calcPhseIncFactor (9, 0.0, 120.0);
    clock.calcPhseIncFactor (9, sampleRate, -30.0);
    EXPECT_DOUBLE_EQ (clock.phaseIncrement, before);
}

TEST (MasterClock, FirstValueIsOneIncrementPastThePhaseAndEachValueWrapsOnItsOwn)
{
    MasterClock clock (false);
    clock.phase = 0.9;
    clock.phaseIncrement = 0.03;

    Render out (5);
    clock.processBlock2 (out.block, 5);

    // 0.99 + 0.03 = 1.02 wraps to 0.02, and the next value builds on the wrapped phase.
    const double expected[] { 0.93, 0.96, 0.99, 0.02, 0.05 };

    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR (out.channel[k], expected[k], 1e-12) << "sample " << k;

    EXPECT_DOUBLE_EQ (clock.phase, out.channel[4]);
}

TEST (MasterClock, BothRenderCallsAgree)
{
    MasterClock a (true);
    MasterClock b (true);
    a.calcPhseIncFactor (9, sampleRate, bpm);
    b.calcPhseIncFactor (9, sampleRate, bpm);
    a.phase = b.phase = 0.999;

    Render outA (64);
    Render outB (64);
    a.processBlock (outA.block, 64);
    b.processBlock2 (outB.block, 64);

    EXPECT_EQ (outA.values, outB.values);
    EXPECT_EQ (a.phase, b.phase);
}

TEST (MasterClock, ZeroSamplesOnlyWrapThePhase)
{
    MasterClock clock (false);
    // A phase above 1 with no samples to render: only the wrap happens, and the -1 marker stays in
    // every sample.
    clock.phase = 1.25;
    clock.phaseIncrement = 0.1;

    Render out (4);
    clock.processBlock2 (out.block, 0);

    EXPECT_DOUBLE_EQ (clock.phase, 0.25);
    EXPECT_EQ (out.values, std::vector<double> (4, -1.0));
}

TEST (MasterClock, WithoutAnIncrementEveryValueIsThePhase)
{
    MasterClock clock (false);
    // Relies on the constructor's increment being zero.
    clock.phase = 0.4;

    Render out (8);
    clock.processBlock2 (out.block, 8);

    EXPECT_EQ (out.values, std::vector<double> (8, 0.4));
    EXPECT_DOUBLE_EQ (clock.phase, 0.4);
}

TEST (MasterClock, NeverWritesPastTheBlock)
{
    MasterClock clock (false);
    clock.phaseIncrement = 0.01;

    Render out (8);
    // A four-sample view asked for eight samples: only its four samples change and the fifth keeps
    // the marker. Starting from the default phase, sample 3 is four increments, 0.04.
    auto shortBlock = out.block.getSubBlock (0, 4);
    clock.processBlock2 (shortBlock, 8);

    EXPECT_NEAR (out.channel[3], 0.04, 1e-12);
    EXPECT_EQ (out.channel[4], -1.0);
}
