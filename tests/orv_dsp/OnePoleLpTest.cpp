#include "orv_dsp/OnePoleLp.h"

#include <gtest/gtest.h>

#include <array>

using orv::orvdsp::OnePoleLp;

TEST (OnePoleLp, CoefficientComesFromTheCutoffAndTheLimitedSampleRate)
{
    struct Case
    {
        double sampleRate, fs;
    };

    for (auto c :
         { Case { 48000.0, 48000.0 }, Case { 500.0, 1000.0 }, Case { 0.0, 1000.0 }, Case { 192000.0, 192000.0 } })
    {
        OnePoleLp<float> filter;
        filter.prepare ({ c.sampleRate, 64, 2 });
        const auto g = std::tan (juce::MathConstants<double>::pi * 10.0 / c.fs);
        EXPECT_EQ (filter.getSampleRate(), (float) c.fs);
        EXPECT_NEAR (filter.getCoefficient(), g / (1.0 + g), 1.0e-7) << c.sampleRate;
    }
}

TEST (OnePoleLp, SmoothsAStepTowardItsValueAndClearsDyingStates)
{
    OnePoleLp<float> filter;
    filter.prepare ({ 48000.0, 48000, 2 });
    const auto G = filter.getCoefficient();

    juce::AudioBuffer<float> buffer (2, 48000);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 1.0f, 48000);
    buffer.clear (1, 0, 48000);
    juce::dsp::AudioBlock<float> block (buffer);
    filter.processBlock (block, 48000);

    // The first output is G; a 10 Hz one-pole settles well within a second; channels stay apart.
    EXPECT_NEAR (buffer.getSample (0, 0), G, 1.0e-7f);
    EXPECT_NEAR (buffer.getSample (0, 47999), 1.0f, 1.0e-4f);
    EXPECT_LT (buffer.getSample (0, 4800), 0.999f);
    EXPECT_EQ (buffer.getSample (1, 47999), 0.0f);

    // A state of 5e-9 after a block becomes 0; one of 2e-8 stays.
    for (auto [target, kept] : { std::pair { 5.0e-9f, false }, std::pair { 2.0e-8f, true } })
    {
        filter.reset();
        juce::AudioBuffer<float> one (1, 1);
        one.setSample (0, 0, target / (2.0f * G));
        juce::dsp::AudioBlock<float> oneBlock (one);
        filter.processBlock (oneBlock, 1);
        EXPECT_EQ (filter.getState (0) != 0.0f, kept) << target;
    }

    filter.reset();
    EXPECT_EQ (filter.getState (0), 0.0f);
    EXPECT_EQ (filter.getState (1), 0.0f);
}

TEST (OnePoleLp, SideBySideIsBitForBitEachFilterAlone)
{
    // The modulation host smooths its slots side by side; every slot must get exactly what its own
    // filter gives alone, for any number of slots, with states that differ and die away, in blocks
    // of whole groups of eight and four samples, with some left over, and shorter than four.
    for (int n : { 300, 67, 12, 8, 7, 3 })
        for (int count = 1; count <= OnePoleLp<float>::maxSideBySide; ++count)
        {
            std::array<OnePoleLp<float>, 4> alone, together;
            juce::AudioBuffer<float> expected (4, n), actual (4, n);
            juce::Random random (count);

            for (int l = 0; l < count; ++l)
            {
                const auto rate = 44100.0 * (l + 1);
                alone[(size_t) l].prepare ({ rate, (juce::uint32) n, 2 });
                together[(size_t) l].prepare ({ rate, (juce::uint32) n, 2 });

                // Lane 0 dies into the flush at the block's end, the others move.
                for (int i = 0; i < n; ++i)
                    expected.setSample (l, i, l == 0 ? (i == 0 ? 1.0e-6f : 0.0f) : random.nextFloat());
            }

            actual.makeCopyOf (expected);

            for (int block = 0; block < 3; ++block)
            {
                std::array<OnePoleLp<float>*, 4> filters {};
                std::array<float*, 4> channels {};

                for (int l = 0; l < count; ++l)
                {
                    auto view = juce::dsp::AudioBlock<float> (expected).getSingleChannelBlock ((size_t) l);
                    alone[(size_t) l].processBlock (view, n);
                    filters[(size_t) l] = &together[(size_t) l];
                    channels[(size_t) l] = actual.getWritePointer (l);
                }

                OnePoleLp<float>::processSideBySide (filters.data(), channels.data(), count, n);

                for (int l = 0; l < count; ++l)
                {
                    ASSERT_EQ (together[(size_t) l].getState (0), alone[(size_t) l].getState (0))
                        << n << " " << count << " " << l;

                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ (actual.getSample (l, i), expected.getSample (l, i))
                            << n << " " << count << " " << l << " " << i;
                }
            }

            EXPECT_EQ (together[0].getState (0), 0.0f) << "a dying state is flushed";
        }
}
