#include "orv_dsp/OnePoleLp.h"

#include <gtest/gtest.h>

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
