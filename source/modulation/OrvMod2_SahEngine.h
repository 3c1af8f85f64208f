#pragma once

#include "modulation/ModDisplayCountdown.h"
#include "modulation/OrvMod2_EngineBase.h"
#include "modulation/SahData.h"
#include "orv_dsp/OrvPhasor.h"

// Modulator kind 4: a source wave (seven table shapes or noise) at its own rate, sampled at every
// wrap of a second, destination phasor and held until the next. Never reset at transport start: it
// runs on across stops and starts.
class OrvMod2_SahEngine final : public OrvMod2_EngineBase
{
public:
    static constexpr int noiseWave = 7;
    static constexpr double displayPeriodMs = 11.9;

    OrvMod2_SahEngine (SahData& model, int slot);

    using OrvMod2_EngineBase::processBlock;

    void prepare (juce::dsp::ProcessSpec& newSpec) override;

    // Grows the work blocks; phases, draws and held values run on.
    void prepareLongerBlocks (juce::dsp::ProcessSpec& newSpec) override;
    void initialize() override;

    // Only prepare calls it: both phases restart and noise is drawn anew.
    void reset() override;

    // Synced rates follow the tempo at once.
    void setBpm (float newBpm) override;
    void syncToHost (double ppq) override;

    void updateSrcPhasorRate (bool atOnce = false);
    void updateDstPhasorRate (bool atOnce = false);

    int renderUnsmoothed (juce::dsp::AudioBlock<float>& block, ModDisplayPair& values, bool smoothOn, double hostPpq,
                          bool running, int loopWrapIdx, bool loopFlag, int n) override;
    void postOutput (ModDisplayPair& values, const float* output, int numSamples) noexcept override;

    const orv::orvdsp::OrvPhasor<float>& getSourcePhasor() const noexcept { return source; }
    const orv::orvdsp::OrvPhasor<float>& getSamplingPhasor() const noexcept { return destination; }
    const float* getSourceSignal() const noexcept { return blocks.getReadPointer (sourceSignal); }
    int getDisplayPeriod() const noexcept { return display.getPeriod(); }

private:
    enum Channel
    {
        sourcePhases,
        sourceSignal,
        destinationPhases,
        numChannels
    };

    void renderSource (int wave, int n) noexcept;

    SahData& model;
    std::array<orvWavetableHandler::WaveTable, orvWavetableHandler::sahWaveNumbers.size()> tables;
    orv::orvdsp::OrvPhasor<float> source, destination;
    juce::AudioBuffer<float> blocks;
    float heldValue = 0.0f;
    float lastSourcePhase = 0.0f, lastDestinationPhase = 0.0f;
    int lastSourceWave = -1;
    bool noiseRefillPending = true;
    bool samplePending = true;
    ModDisplayCountdown display { displayPeriodMs };
};
