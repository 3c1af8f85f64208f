#pragma once

#include "modulation/OrvMod2_EngineBase.h"
#include "modulation/StepLfoData.h"
#include "orv_dsp/OrvPhasor.h"
#include "orv_dsp/OrvSwinger.h"

#include <array>

// The step LFO: a 16-step cycle clock locked to the host's song position, optionally swung, picks
// the step; the loop start and size pick which of the sixteen steps plays; the played step sounds
// its own wave at its own rate, scaled by its level, or silence while it is off. It renders only
// while the transport runs and posts the played step to display value [1].
class OrvMod2_StepLfoEngine final : public OrvMod2_EngineBase
{
public:
    static constexpr int numSteps = StepLfoData::numSteps;
    static constexpr int numWaves = 13;

    // A new step starts this many samples before the clock reaches it.
    static constexpr int changeLead = 30;

    OrvMod2_StepLfoEngine (StepLfoData& model, int slot);

    void prepare (juce::dsp::ProcessSpec& newSpec) override;
    void prepareLongerBlocks (juce::dsp::ProcessSpec& newSpec) override;
    void initialize() override;
    void reset() override;
    void setBpm (float newBpm) override;
    void syncToHost (double ppq) override;

    using OrvMod2_EngineBase::processBlock;
    int renderUnsmoothed (juce::dsp::AudioBlock<float>& block, ModDisplayPair& values, bool smoothOn, double hostPpq,
                          bool running, int loopWrapIdx, bool loopFlag, int n) override;

    int getPlayedStep() const noexcept { return playedStep; }
    int getRawStep() const noexcept { return rawStep; }
    double getStepRate() const noexcept { return stepRate; }
    const orv::orvdsp::OrvPhasor<double>& getCyclePhasor() const noexcept { return cyclePhasor; }
    const orv::orvdsp::OrvPhasor<double>& getStepPhasor() const noexcept { return stepPhasor; }

    // out[i] = level * orvWavetableHandler::read of a table's points at phases[i] as a float, for n
    // values: a step's output.
    static void readStep (const float* points, const double* phases, float* out, int n, float level) noexcept;

private:
    struct StepValues
    {
        int wave;
        bool on;
        float level;
    };

    void allocateBlocks (int maximumBlockSize);
    void applySpeed();
    void applyMode1Rates();
    double rateOfStep (int step) const noexcept;
    StepValues valuesOfStep (int step) const noexcept;
    int loopStep (juce::int64 clockStep) const noexcept;
    void render (float* out, const StepValues& step, int from, int to, const double* phases) const noexcept;

    StepLfoData& model;
    std::array<orvWavetableHandler::WaveTable, numWaves> waveTables;

    juce::int64 cycleCount = 0;
    orv::orvdsp::OrvPhasor<double> cyclePhasor;
    juce::AudioBuffer<double> cycleBuffer;
    int rawStep = -1;
    int playedStep = 0;
    double lastCycleEndPhase = -1.0;
    orv::orvdsp::OrvPhasor<double> stepPhasor;
    juce::AudioBuffer<double> stepBuffer;
    double stepRate = 0.1;
    std::array<int, 64> stepOrder {};
    orv::orvdsp::OrvSwinger<double> swinger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvMod2_StepLfoEngine)
};
