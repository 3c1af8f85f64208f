#include "orv_dsp/OrvPhasor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using orv::orvdsp::OrvPhasor;

namespace
{
juce::dsp::ProcessSpec specAt (double sampleRate, int maxBlock = 512)
{
    return { sampleRate, (juce::uint32) maxBlock, 2 };
}

// Runs the phasor for numSamples in blocks of blockSize and returns every phase it wrote.
template <typename T>
std::vector<T> run (OrvPhasor<T>& phasor, int numSamples, int blockSize)
{
    std::vector<T> phases;
    juce::AudioBuffer<T> buffer (1, blockSize);

    for (int done = 0; done < numSamples; done += blockSize)
    {
        const auto n = std::min (blockSize, numSamples - done);
        juce::dsp::AudioBlock<T> block (buffer);
        phasor.process (block, n);
        phases.insert (phases.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
    }

    return phases;
}
}

TEST (Phasor, PrepareAndTempoKeepTheirLimits)
{
    OrvPhasor<float> phasor;
    phasor.prepare (specAt (500.0));
    EXPECT_EQ (phasor.getSampleRate(), 1000.0);
    EXPECT_EQ (phasor.getRampLength(), 10);

    phasor.prepare (specAt (48000.0));
    EXPECT_EQ (phasor.getRampLength(), 480);

    phasor.setBpm (5.0);
    EXPECT_EQ (phasor.getBpm(), 10.0);
    phasor.setBpm (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (phasor.getBpm(), 10.0);

    struct Case
    {
        float given, stored;
    };

    for (auto c : { Case { 1.5f, 0.9999f }, Case { -0.2f, 0.0f }, Case { 0.25f, 0.25f },
                    Case { std::numeric_limits<float>::quiet_NaN(), 0.25f } })
    {
        phasor.setPhaseOffset (c.given);
        EXPECT_EQ (phasor.getPhaseOffset(), c.stored) << c.given;
    }
}

TEST (Phasor, ARateChangeRampsLinearlyOver10Milliseconds)
{
    OrvPhasor<double> phasor;
    phasor.prepare (specAt (48000.0));
    phasor.setRate (2.0);

    const auto step = (2.0 - 0.1) / 480.0;
    auto expectedPhase = 0.0;
    juce::AudioBuffer<double> buffer (1, 1);
    juce::dsp::AudioBlock<double> block (buffer);

    for (int k = 0; k < 480; ++k)
    {
        phasor.process (block, 1);
        const auto rate = k == 479 ? 2.0 : 0.1 + (k + 1) * step;
        EXPECT_NEAR (phasor.getCurrentRate(), rate, 1.0e-12) << k;

        // The phase moves on in every sample of the ramp, by the rate of that sample.
        EXPECT_NEAR (buffer.getSample (0, 0), expectedPhase, 1.0e-12) << k;
        expectedPhase += rate / 48000.0;
    }

    EXPECT_EQ (phasor.getCurrentRate(), 2.0);
    EXPECT_NEAR (phasor.getPhase(), expectedPhase, 1.0e-12);

    // Unprepared, a rate applies at once.
    OrvPhasor<float> unprepared;
    unprepared.setRate (3.0f);
    EXPECT_EQ (unprepared.getCurrentRate(), 3.0f);
    unprepared.setRate (std::numeric_limits<float>::infinity());
    EXPECT_EQ (unprepared.getTargetRate(), 3.0f);
}

TEST (Phasor, OutputIsTheSameWhateverTheBlockSizeAlsoDuringARamp)
{
    // A block far longer than any work buffer, with a ramp running through it.
    std::vector<double> reference;

    for (int blockSize : { 1, 64, 480, 4096, 8192, 20000 })
    {
        OrvPhasor<double> phasor;
        phasor.prepare (specAt (48000.0, blockSize));
        phasor.setRate (5.0);
        auto phases = run (phasor, 20000, blockSize);

        // A second change in the middle of the first block starts a new ramp from the current rate.
        phasor.setRate (0.5);
        auto more = run (phasor, 20000, blockSize);
        phases.insert (phases.end(), more.begin(), more.end());

        for (auto p : phases)
            ASSERT_TRUE (p >= 0.0 && p < 1.0);

        if (reference.empty())
        {
            reference = phases;
            continue;
        }

        ASSERT_EQ (phases.size(), reference.size());
        for (size_t i = 0; i < phases.size(); ++i)
            ASSERT_NEAR (phases[i], reference[i], 1.0e-9) << blockSize << " sample " << i;
    }
}

TEST (Phasor, SlowRatesAndHighSampleRatesKeepTheirPhaseInFloatToo)
{
    struct Case
    {
        double sampleRate;
        float rate;
        int seconds;
        double expected;
    };

    // 0.01 Hz over 60 s is 0.6 of a cycle; a float phase would drift or freeze on the way.
    for (auto c :
         { Case { 48000.0, 0.01f, 60, 0.6 }, Case { 384000.0, 0.01f, 60, 0.6 }, Case { 44100.0, 3.0f, 100, 0.0 } })
    {
        OrvPhasor<float> phasor;
        phasor.prepare (specAt (c.sampleRate));
        phasor.setRate (c.rate);
        run (phasor, (int) c.sampleRate / 100, 512);
        phasor.setPhase (0.0);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::dsp::AudioBlock<float> block (buffer);

        for (juce::int64 done = 0; done < (juce::int64) c.sampleRate * c.seconds; done += 512)
            phasor.process (block, 512);

        const auto samples = ((juce::int64) c.sampleRate * c.seconds + 511) / 512 * 512;
        const auto expected = std::fmod ((double) c.rate * (double) samples / c.sampleRate, 1.0);
        EXPECT_NEAR (phasor.getPhase(), expected, 1.0e-6) << c.sampleRate << " " << c.rate;
        EXPECT_NEAR (expected, c.expected, 0.03);

        // The second channel carries the same phases.
        EXPECT_EQ (buffer.getSample (1, 300), buffer.getSample (0, 300));
    }
}

TEST (Phasor, SyncedPhaseComesFromTheSongPosition)
{
    OrvPhasor<float> phasor;
    phasor.prepare (specAt (48000.0));
    phasor.setBpm (120.0);
    phasor.setRate (1.0f);

    // Not synced: no effect.
    phasor.syncToHost (3.25);
    EXPECT_EQ (phasor.getPhase(), 0.0);

    phasor.setSyncedState (1.0f);
    ASSERT_TRUE (phasor.isSynced());

    struct Case
    {
        double ppq, phase;
    };

    // 1 Hz at 120 bpm is half a cycle a beat; the target rate counts, not the one still ramping.
    for (auto c : { Case { 3.25, 0.625 }, Case { 0.0, 0.0 }, Case { -0.5, 0.75 }, Case { -1.0e-17, 0.0 },
                    Case { 1000003.5, 0.75 } })
    {
        phasor.syncToHost (c.ppq);
        EXPECT_NEAR (phasor.getPhase(), c.phase, 1.0e-9) << c.ppq;
        EXPECT_TRUE (phasor.getPhase() >= 0.0 && phasor.getPhase() < 1.0);
    }

    phasor.syncToHost (std::numeric_limits<double>::quiet_NaN());
    EXPECT_NEAR (phasor.getPhase(), 0.75, 1.0e-9);

    phasor.setSyncedState (0.5f);
    EXPECT_FALSE (phasor.isSynced());
}

TEST (Phasor, NegativeRatesAndOffsetsStayWithinOneCycle)
{
    OrvPhasor<double> phasor;
    phasor.prepare (specAt (1000.0));
    phasor.setRate (-7.3);
    phasor.setPhaseOffset (0.5);

    for (auto p : run (phasor, 3000, 64))
        ASSERT_TRUE (p >= 0.0 && p < 1.0) << p;

    EXPECT_EQ (OrvPhasor<double>::frac (-1.0e-20), 0.0);
    EXPECT_EQ (OrvPhasor<double>::frac (-0.25), 0.75);
    EXPECT_EQ (OrvPhasor<double>::frac (2.5), 0.5);
}

TEST (Phasor, ProcessReportsAWrapExactlyWhenThePhaseFalls)
{
    struct Case
    {
        double start, rate;
        int n;
        bool wraps;
    };

    // At 1000 Hz sample rate: 100 samples of 1 Hz move the phase by 0.1. A block that ends past its
    // starting phase again, a whole cycle on, reports no wrap.
    for (auto c : { Case { 0.0, 1.0, 100, false }, Case { 0.85, 1.0, 100, false }, Case { 0.95, 1.0, 100, true },
                    Case { 0.5, 1.0, 400, false }, Case { 0.5, 1.0, 600, true }, Case { 0.5, 1.0, 1100, false },
                    Case { 0.3, 1.0, 0, false } })
    {
        OrvPhasor<double> phasor;
        phasor.prepare (specAt (1000.0, 2048));
        phasor.setRate (c.rate);
        run (phasor, 10, 10);
        phasor.setPhase (c.start);

        juce::AudioBuffer<double> buffer (1, 2048);
        juce::dsp::AudioBlock<double> block (buffer);
        const auto before = phasor.getPhase();
        EXPECT_EQ (phasor.process (block, c.n), c.wraps) << c.start << " " << c.rate << " " << c.n;
        EXPECT_EQ (c.wraps, phasor.getPhase() < before);
    }
}

TEST (Phasor, AdvanceEndsExactlyWhereProcessEnds)
{
    // An unheard modulator only advances its phasor: the phase it ends on, the last phase it
    // reports and the one it reports at a chosen sample must be bit for bit those of a twin that
    // writes every block, through ramps, wraps,
    // offsets, rates of a cycle per sample and more, and negative rates, and placed by a song
    // position every block.
    struct Case
    {
        double sampleRate;
        float rate, nextRate, offset;
        int blockSize;
        bool placed = false;
    };

    for (auto c : { Case { 48000.0, 0.45f, 20.0f, 0.0f, 64 }, Case { 48000.0, 19.7f, 3.3f, 0.73f, 4096 },
                    Case { 44100.0, 0.01f, 0.011f, 0.9999f, 7 }, Case { 1000.0, 1000.0f, 1500.0f, 0.2f, 13 },
                    Case { 1000.0, -7.3f, 2.0f, 0.5f, 64 }, Case { 96000.0, 11.0f, 0.0f, 0.25f, 1 },
                    Case { 48000.0, 8.0f, 3.0f, 0.0f, 512, true }, Case { 44100.0, 19.7f, 2.0f, 0.73f, 7, true } })
    {
        OrvPhasor<float> written, advanced;

        for (auto* p : { &written, &advanced })
        {
            p->prepare (specAt (c.sampleRate, 4096));
            p->setRateAtOnce (c.rate);
            p->setPhaseOffset (c.offset);
            p->setSyncedState (c.placed ? 1.0f : 0.0f);
        }

        juce::AudioBuffer<float> buffer (1, c.blockSize);
        juce::dsp::AudioBlock<float> block (buffer);

        for (int b = 0; b < 300; ++b)
        {
            if (b == 100)
            {
                written.setRate (c.nextRate);
                advanced.setRate (c.nextRate);
            }

            for (auto* p : { &written, &advanced })
                p->syncToHost (3600.0 + b * c.blockSize / 24000.0);

            written.process (block, c.blockSize);

            // An unheard modulator's display asks for one phase of the block: the first, the
            // last, or one between, by turns.
            const auto probe = (b % 3) * (c.blockSize - 1) / 2;
            auto atProbe = -1.0f;
            const auto last = advanced.advance (c.blockSize, probe, atProbe);

            ASSERT_EQ (last, buffer.getSample (0, c.blockSize - 1)) << c.rate << " block " << b;
            ASSERT_EQ (atProbe, buffer.getSample (0, probe)) << c.rate << " block " << b;
            ASSERT_EQ (advanced.getPhase(), written.getPhase()) << c.rate << " block " << b;
            ASSERT_EQ (advanced.getCurrentRate(), written.getCurrentRate());
        }
    }
}

template <typename T>
void expectLinesAreTheWrittenPhases()
{
    // A caller that works the phases of a rising block out one by one must get the very values
    // process writes, and the phasor must end where process ends, through ramps, offsets, host
    // positions set and blocks with wraps inside (which process writes), and placed by a song
    // position every block.
    struct Case
    {
        float rate, nextRate, offset;
        int blockSize;
        bool placed = false;
    };

    for (auto c : { Case { 2.0f, 2.0f, 0.0f, 64 }, Case { 0.0625f, 19.0f, 0.73f, 512 }, Case { 90.0f, 3.0f, 0.0f, 7 },
                    Case { 11.0f, 11.0f, 0.9999f, 4096 }, Case { 0.01f, 0.01f, 0.5f, 1 },
                    Case { 2.0f, 3.0f, 0.0f, 64, true }, Case { 11.0f, 11.0f, 0.0f, 4096, true } })
    {
        OrvPhasor<T> written, lined;

        for (auto* p : { &written, &lined })
        {
            p->prepare (specAt (48000.0, 4096));
            p->setRateAtOnce ((T) c.rate);
            p->setPhaseOffset ((T) c.offset);
            p->setSyncedState (c.placed ? 1.0f : 0.0f);
        }

        juce::AudioBuffer<T> buffer (1, c.blockSize), other (1, c.blockSize);
        juce::dsp::AudioBlock<T> block (buffer), otherBlock (other);
        auto lines = 0;

        for (int b = 0; b < 200; ++b)
        {
            if (b == 50)
                for (auto* p : { &written, &lined })
                    p->setRate ((T) c.nextRate);

            if (b % 40 == 7)
                for (auto* p : { &written, &lined })
                    p->setPhase (0.3 * b);

            for (auto* p : { &written, &lined })
                p->syncToHost (7200.0 + b * c.blockSize / 24000.0);

            written.process (block, c.blockSize);

            if (lined.risesWithoutWrap (c.blockSize))
            {
                ++lines;
                const auto line = lined.advanceLine (c.blockSize);

                for (int k = 0; k < c.blockSize; ++k)
                    ASSERT_EQ (line.at (k), buffer.getSample (0, k)) << c.rate << " block " << b << " sample " << k;

                ASSERT_TRUE (lined.wroteRisingLine());
            }
            else
            {
                lined.process (otherBlock, c.blockSize);
            }

            ASSERT_EQ (lined.getPhase(), written.getPhase()) << c.rate << " block " << b;
        }

        EXPECT_GT (lines, 0) << c.rate;
    }
}

TEST (Phasor, ARisingLineWorkedOutSampleBySampleIsTheWrittenOne)
{
    expectLinesAreTheWrittenPhases<float>();
    expectLinesAreTheWrittenPhases<double>();
}
