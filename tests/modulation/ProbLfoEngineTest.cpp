#include "modulation/ModPhaseWrap.h"
#include "modulation/OrvMod2_ProbLfoEngine.h"
#include "support/KindRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using ProbLfo = KindRenderer<OrvMod2_ProbLfoEngine, ProbLfoData>;

void weigh (ProbLfo& lfo, std::array<float, 8> weights)
{
    for (int i = 0; i < 8; ++i)
        lfo.set ("_plfo_wp" + juce::String (i + 1), weights[(size_t) i]);
}

std::array<int, 8> countDraws (ProbLfo& lfo, int draws)
{
    std::array<int, 8> counts {};
    for (int i = 0; i < draws; ++i)
    {
        const auto wave = lfo.engine.probWaveform();
        EXPECT_TRUE (juce::isPositiveAndBelow (wave, 8));
        ++counts[(size_t) juce::jlimit (0, 7, wave)];
    }
    return counts;
}

// Pearson's statistic against the expected shares.
double chiSquare (const std::array<int, 8>& counts, const std::array<double, 8>& shares, int draws)
{
    auto sum = 0.0;
    for (size_t i = 0; i < 8; ++i)
        if (shares[i] > 0.0)
            sum += std::pow (counts[i] - draws * shares[i], 2.0) / (draws * shares[i]);
    return sum;
}

// Only the ramp up plays; every cycle begins at the phase range's value.
void rampFrom (ProbLfo& lfo, float phase)
{
    weigh (lfo, { 0, 0, 0, 1, 0, 0, 0, 0 });
    lfo.set ("_plfo_rate", 0.0f);
    lfo.set ("_plfo_phrngonoff", 1.0f);
    lfo.set ("_plfo_phrngmin", phase);
    lfo.set ("_plfo_phrngmax", phase);
}
}

TEST (ProbLfoEngine, EqualWeightsDrawEveryWaveEquallyOften)
{
    constexpr int draws = 16000;
    std::array<double, 8> equal;
    equal.fill (1.0 / 8.0);

    // Weights below 0.01 truncate to 0, and all at 0 count as all equal.
    for (auto weight : { 0.5f, 1.0f, 0.0f, 0.005f })
    {
        ProbLfo lfo;
        lfo.engine.setRandomSeed (11);
        std::array<float, 8> weights;
        weights.fill (weight);
        weigh (lfo, weights);

        // 24.32 is the 0.1 % point of chi-square with seven degrees of freedom.
        EXPECT_LT (chiSquare (countDraws (lfo, draws), equal, draws), 24.32) << weight;
    }
}

TEST (ProbLfoEngine, WeightsPickTheirWavesAndAWaveAlwaysComesOut)
{
    constexpr int draws = 8000;

    ProbLfo only;
    only.engine.setRandomSeed (5);
    weigh (only, { 1, 0, 0, 0, 0, 0, 0, 0 });
    EXPECT_EQ (countDraws (only, draws)[0], draws);

    // 0.3 and 0.1: three to one, nothing else.
    ProbLfo two;
    two.engine.setRandomSeed (5);
    weigh (two, { 0, 0, 0.3f, 0, 0, 0, 0, 0.1f });
    const auto counts = countDraws (two, draws);
    EXPECT_EQ (counts[2] + counts[7], draws);
    EXPECT_LT (chiSquare (counts, { 0, 0, 0.75, 0, 0, 0, 0, 0.25 }, draws), 10.83); // one degree of freedom

    // Weights written straight into the model, past the routing's limits, still draw a wave 0..7.
    ProbLfo damaged;
    damaged.engine.setRandomSeed (5);
    damaged.model.waveWeights[0] = std::numeric_limits<float>::quiet_NaN();
    damaged.model.waveWeights[1] = -4.0f;
    damaged.model.waveWeights[2] = 1.0e9f;
    damaged.model.weightsChanged = true;
    countDraws (damaged, 100);
}

TEST (ProbLfoEngine, AWeightChangeIsHeardFromTheNextCycleStart)
{
    ProbLfo lfo;
    lfo.engine.setRandomSeed (1);
    weigh (lfo, { 0, 0, 0, 1, 0, 0, 0, 0 });
    lfo.set ("_plfo_rate", 1.0f); // 20 Hz: a cycle lasts 2400 samples
    lfo.render (100, 100);
    ASSERT_EQ (lfo.engine.getCurrentWave(), 3);

    weigh (lfo, { 0, 0, 0, 0, 0, 0, 1, 0 });
    lfo.render (2200, 100);
    EXPECT_EQ (lfo.engine.getCurrentWave(), 3) << "the cycle plays on";

    lfo.render (200, 100);
    EXPECT_EQ (lfo.engine.getCurrentWave(), 6);

    // The ramp ran to the wrap; from its sample on the rectangle plays (0 in its first half).
    const auto wrap = std::find_if (lfo.output.begin() + 1, lfo.output.end(), [] (float y) { return y == 0.0f; });
    ASSERT_NE (wrap, lfo.output.end());
    EXPECT_GT (*(wrap - 1), 0.99f);
    EXPECT_TRUE (std::all_of (wrap, lfo.output.end(), [] (float y) { return y == 0.0f; }));
}

TEST (ProbLfoEngine, RatesComeFromTheBaseKnobOrTheRange)
{
    struct Case
    {
        float rate, low, high;
        bool rangeOn, sync;
        float hz;
    };

    const Case cases[] {
        { 0.5f, 0.0f, 1.0f, false, false, 0.4472136f },
        { 0.5f, 0.5f, 0.5f, true, false, 0.5f * 19.99f + 0.01f }, // linear when drawn
        { 0.0f, 0.0f, 0.0f, true, false, 0.01f },
        { 0.0f, 1.0f, 1.0f, true, false, 20.0f },
        { 0.5f, 0.53f, 0.53f, true, true, 2.0f }, // "1/4", drawn
        { 0.53f, 0.0f, 1.0f, false, true, 2.0f }, // "1/4" from the knob
    };

    for (auto c : cases)
    {
        ProbLfo lfo;
        lfo.set ("_plfo_rate", c.rate);
        lfo.set ("_plfo_sync", c.sync ? 1.0f : 0.0f);
        lfo.set ("_plfo_raterngonoff", c.rangeOn ? 1.0f : 0.0f);
        lfo.set ("_plfo_raterngmin", c.low);
        lfo.set ("_plfo_raterngmax", c.high);
        lfo.render (64, 64);
        EXPECT_NEAR (lfo.engine.getPhasor().getTargetRate(), c.hz, c.hz * 1.0e-5f) << c.rate << " " << c.low;
    }
}

TEST (ProbLfoEngine, ShapingSwitchesArePairedTheOtherWayRound)
{
    struct Case
    {
        float phase;
        bool invert, satSwitch, squSwitch;
        float expected;
    };

    const Case cases[] {
        { 0.5f, false, false, false, 0.5f },
        { 0.5f, false, true, false, 0.25f }, // "_plfo_sat" squares
        { 0.5f, false, false, true, std::tanh (1.0f) }, // "_plfo_squ" saturates
        { 0.5f, false, true, true, std::tanh (0.5f) },
        { 0.2f, true, true, false, 0.64f }, // (1 - y)^2
    };

    for (auto c : cases)
    {
        ProbLfo lfo;
        rampFrom (lfo, c.phase);
        lfo.set ("_plfo_phinv", c.invert ? 1.0f : 0.0f);
        lfo.set ("_plfo_sat", c.satSwitch ? 1.0f : 0.0f);
        lfo.set ("_plfo_squ", c.squSwitch ? 1.0f : 0.0f);
        lfo.render (1, 1);
        EXPECT_NEAR (lfo.last(), c.expected, 1.0e-4f) << c.phase << " " << c.invert << c.satSwitch << c.squSwitch;
    }
}

TEST (ProbLfoEngine, EveryCycleStartsAtItsWrapWithItsOwnRateWhateverTheBlockSize)
{
    // The random hold alone, 16 to 20 Hz drawn anew each cycle: at 4096-sample blocks most blocks hold
    // two cycle starts, each a new value.
    std::vector<float> firstSteps;
    std::vector<size_t> firstStarts;

    for (int blockSize : { 4096, 64, 1 })
    {
        ProbLfo lfo;
        lfo.engine.setRandomSeed (9);
        weigh (lfo, { 0, 0, 0, 0, 0, 0, 0, 1 });
        lfo.set ("_plfo_raterngonoff", 1.0f);
        lfo.set ("_plfo_raterngmin", 0.8f);
        lfo.set ("_plfo_raterngmax", 1.0f);
        lfo.render (48000, blockSize);

        const auto starts = changesOf (lfo.output);
        EXPECT_GE (starts.size(), 16u);
        EXPECT_LE (starts.size(), 20u);

        // No cycle shorter than 20 Hz allows, none longer than 16 Hz.
        for (size_t i = 1; i < starts.size(); ++i)
        {
            EXPECT_GE (starts[i] - starts[i - 1], 2400u - 2u);
            EXPECT_LE (starts[i] - starts[i - 1], 3000u + 2u);
        }

        if (firstSteps.empty())
        {
            firstSteps = stepsOf (lfo.output);
            firstStarts = starts;
        }
        else
        {
            EXPECT_EQ (stepsOf (lfo.output), firstSteps) << "block size " << blockSize;
            EXPECT_TRUE (sameSamples (firstStarts, starts)) << "block size " << blockSize;
        }
    }
}

TEST (ProbLfoEngine, ACycleBeginsAtItsDrawnPhaseAndTheKnobActsWhileTheRangeIsOff)
{
    ProbLfo lfo;
    lfo.engine.setRandomSeed (4);
    rampFrom (lfo, 0.0f);
    lfo.set ("_plfo_rate", 1.0f);
    lfo.set ("_plfo_phrngmin", 0.2f);
    lfo.set ("_plfo_phrngmax", 0.4f);
    lfo.set ("_plfo_ph", 0.7f);
    lfo.render (48000, 4096);

    // Each 2400-sample cycle plays the ramp from its drawn phase round to the same phase again.
    std::vector<float> beginnings;
    for (size_t start = 0; start < lfo.output.size(); start += 2400)
        beginnings.push_back (lfo.output[start]);

    for (auto y : beginnings)
    {
        EXPECT_GE (y, 0.2f - 1.0e-3f);
        EXPECT_LE (y, 0.4f + 1.0e-3f);
    }
    EXPECT_GT (*std::max_element (beginnings.begin(), beginnings.end())
                   - *std::min_element (beginnings.begin(), beginnings.end()),
               0.05f);

    // With the range off the phase knob is the offset, from the next block on. Twenty cycles have
    // run: the phase is back at the start.
    lfo.set ("_plfo_phrngonoff", 0.0f);
    lfo.render (1, 1);
    EXPECT_NEAR (lfo.last(), 0.7f, 1.0e-3f);
}

TEST (ProbLfoEngine, ResetStartsACycleAtTheFirstSampleAndTheHoldChangesEveryCycle)
{
    ProbLfo lfo;
    lfo.engine.setRandomSeed (2);
    weigh (lfo, { 0, 0, 0, 0, 0, 0, 0, 1 });
    lfo.set ("_plfo_rate", 1.0f);
    lfo.render (1000, 250);
    const auto held = lfo.last();

    lfo.engine.reset();
    EXPECT_EQ (lfo.engine.getCurrentWave(), -1);
    lfo.render (2400 * 3, 250);
    EXPECT_NE (lfo.output[1000], held);
    EXPECT_EQ (lfo.engine.getCurrentWave(), 7);

    // One value per cycle, a new one at each start even though the wave stays the random hold.
    const auto starts = changesOf (lfo.output);
    ASSERT_EQ (starts.size(), 3u);
    EXPECT_EQ (starts[0], 1000u);
    EXPECT_NEAR ((double) starts[1], 1000 + 2400, 1.0);
    EXPECT_NEAR ((double) starts[2], 1000 + 4800, 1.0);
}

TEST (ProbLfoEngine, EveryWaveReadsThePhasorsPhasesPlusTheOffsetAsThePlainReadDoes)
{
    // A cycle's phases plus the offset are read as rising lines on either side of the sample where
    // the sum reaches 1, where the phasor wrote one line. Every sample must be the plain block read
    // of a twin phasor's phases plus the offset, cycle by cycle, for each table wave, at slow and
    // fast rates, without an offset too (where a phase written as 1 reads as 0), in blocks with and
    // without wraps inside.
    struct Case
    {
        int wave;
        float rate, offset;
        int blockSize;
    };

    orvWavetableHandler handler;

    for (auto c : { Case { 0, 0.3f, 0.0f, 64 }, Case { 1, 0.95f, 0.0f, 64 }, Case { 2, 0.6f, 0.0f, 7 },
                    Case { 3, 1.0f, 0.0f, 4096 }, Case { 4, 0.0f, 0.0f, 64 }, Case { 5, 0.8f, 0.0f, 100 },
                    Case { 6, 0.5f, 0.0f, 64 }, Case { 3, 0.9f, 0.3f, 64 }, Case { 0, 1.0f, 0.9999f, 64 },
                    Case { 4, 0.7f, 0.5f, 4096 }, Case { 1, 0.95f, 0.01f, 13 } })
    {
        ProbLfo lfo;
        std::array<float, 8> weights {};
        weights[(size_t) c.wave] = 1.0f;
        weigh (lfo, weights);
        lfo.set ("_plfo_rate", c.rate);

        if (c.offset > 0.0f)
        {
            lfo.set ("_plfo_phrngonoff", 1.0f);
            lfo.set ("_plfo_phrngmin", c.offset);
            lfo.set ("_plfo_phrngmax", c.offset);
        }

        lfo.render (48000, c.blockSize);

        orvWavetableHandler::WaveTable table;
        handler.fillTable (table, orvWavetableHandler::lfoWaveNumbers[(size_t) c.wave]);
        orv::orvdsp::OrvPhasor<float> twin;
        twin.prepare ({ 48000.0, 4096, 1 });
        twin.setRateAtOnce (OrvMod2_EngineBase::getFreeLfoRate (c.rate));
        juce::AudioBuffer<float> phases (1, c.blockSize);
        std::vector<float> shifted ((size_t) c.blockSize), expected ((size_t) c.blockSize);
        auto previous = 0.0f;

        for (int done = 0; done < 48000; done += c.blockSize)
        {
            const auto n = juce::jmin (c.blockSize, 48000 - done);
            juce::dsp::AudioBlock<float> block (phases);
            twin.process (block, n);
            const auto* phase = phases.getReadPointer (0);

            for (int i = 0; i < n; ++i)
            {
                const auto x = phase[i] + c.offset;
                shifted[(size_t) i] = x < 1.0f ? x : x - 1.0f;
            }

            ModPhaseWrap::walk (
                phase, n, done == 0 ? phase[0] : previous, false,
                [&] (int from, int to)
                { orvWavetableHandler::readBlock (table, shifted.data() + from, expected.data() + from, to - from); },
                [] (int) {});

            previous = phase[n - 1];

            for (int i = 0; i < n; ++i)
                ASSERT_EQ (lfo.output[(size_t) (done + i)], expected[(size_t) i])
                    << c.wave << " " << c.rate << " " << c.offset << " sample " << done + i;
        }
    }
}
