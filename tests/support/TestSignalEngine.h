#pragma once

#include "modulation/OrvMod2_EngineBase.h"

#include <functional>

// A modulator kind for tests: writes a scripted signal, a function of the samples it has rendered
// while the transport ran since its last reset, into its slot's channel. It counts the calls the
// modulation host makes.
class TestSignalEngine : public OrvMod2_EngineBase
{
public:
    using Signal = std::function<float (juce::int64 runningSample)>;

    TestSignalEngine (int slot, Signal signalFunction)
        : OrvMod2_EngineBase (slot)
        , signal (std::move (signalFunction))
    {
        initialize();
    }

    void prepare (juce::dsp::ProcessSpec& newSpec) override
    {
        spec = newSpec;
        ++prepares;
    }

    void initialize() override {}

    void reset() override
    {
        runningSample = 0;
        ++resets;
    }

    int renderUnsmoothed (juce::dsp::AudioBlock<float>& block, ModDisplayPair&, bool smoothOn, double hostPpq,
                          bool running, int, bool, int n) override
    {
        ++renders;
        lastPpq = hostPpq;
        lastSmoothOn = smoothOn;
        lastChannels = (int) block.getNumChannels();
        lastLength = (int) block.getNumSamples();

        for (int i = 0; i < n; ++i)
            block.setSample (0, i, signal (runningSample + (running ? i : 0)));

        if (running)
            runningSample += n;

        return n;
    }

    using OrvMod2_EngineBase::processBlock;

    Signal signal;
    juce::int64 runningSample = 0;
    int prepares = 0, resets = 0, renders = 0, lastChannels = 0, lastLength = 0;
    float lastPpq = -1.0f;
    bool lastSmoothOn = false;
};
