#pragma once

#include "modulation/OrvMod2_EngineBase.h"

#include <gtest/gtest.h>

#include <vector>

// One modulator kind rendered alone, as the modulation host drives it, in blocks of a chosen size,
// keeping everything it wrote. Its parameters go in by id suffix, as the routing stores them.
template <typename Engine, typename Model>
struct KindRenderer
{
    static constexpr int maxBlockSize = 8192;

    Model model;
    Engine engine { model, 0 };
    orv::orvdsp::OnePoleLp<float> filter;
    ModDisplayPair display;
    juce::AudioBuffer<float> storage { 1, maxBlockSize };
    std::vector<float> output;
    bool running = false;
    double bpm = 120.0;
    double sampleRate = 48000.0;
    juce::int64 rendered = 0;
    bool prepared = false;

    KindRenderer() { model.createParamMap (0); }

    // As the host does before the first block; parameters set before it are in force from the start.
    void prepare (double newSampleRate = 48000.0, int maximumBlockSize = maxBlockSize)
    {
        sampleRate = newSampleRate;
        juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) maximumBlockSize, 1 };
        engine.setBpm ((float) bpm);
        engine.prepare (spec);
        filter.prepare (spec);
        prepared = true;
    }

    void set (const juce::String& suffix, float value)
    {
        EXPECT_TRUE (model.isContain ("mod1" + suffix, value)) << suffix;
    }

    // The song position at the next block's start, for a transport that started at the first sample.
    double ppq() const { return (double) rendered / sampleRate * bpm / 60.0; }

    // Renders numSamples in blocks of blockSize (the last one shorter).
    void render (juce::int64 numSamples, int blockSize, bool smoothOn = false)
    {
        for (juce::int64 done = 0; done < numSamples;)
        {
            const auto n = (int) juce::jmin ((juce::int64) blockSize, numSamples - done);
            renderBlock (n, smoothOn);
            done += n;
        }
    }

    void renderBlock (int n, bool smoothOn = false)
    {
        if (! prepared)
            prepare();

        juce::dsp::AudioBlock<float> block (storage);
        auto view = block.getSubBlock (0, (size_t) n);
        engine.processBlock (view, display, filter, smoothOn, ppq(), running, -1, false, n);
        output.insert (output.end(), storage.getReadPointer (0), storage.getReadPointer (0) + n);
        rendered += n;
    }

    float last() const { return output.back(); }
};

// The values an output steps through, one for each run of equal samples.
inline std::vector<float> stepsOf (const std::vector<float>& output)
{
    std::vector<float> result;
    for (size_t i = 0; i < output.size(); ++i)
        if (i == 0 || output[i] != output[i - 1])
            result.push_back (output[i]);
    return result;
}

// Two lists of samples that agree but for a sample of rounding where a phase lands a hair from a wrap.
inline testing::AssertionResult sameSamples (const std::vector<size_t>& expected, const std::vector<size_t>& actual)
{
    if (expected.size() != actual.size())
        return testing::AssertionFailure() << actual.size() << " samples, expected " << expected.size();

    for (size_t i = 0; i < expected.size(); ++i)
        if (expected[i] + 1 < actual[i] || actual[i] + 1 < expected[i])
            return testing::AssertionFailure() << "sample " << actual[i] << ", expected " << expected[i];

    return testing::AssertionSuccess();
}

// The samples at which a rendered output changes value.
inline std::vector<size_t> changesOf (const std::vector<float>& output)
{
    std::vector<size_t> result;
    for (size_t i = 1; i < output.size(); ++i)
        if (output[i] != output[i - 1])
            result.push_back (i);
    return result;
}
