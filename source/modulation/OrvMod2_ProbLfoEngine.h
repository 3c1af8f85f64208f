#pragma once

#include "modulation/ModDisplayCountdown.h"
#include "modulation/OrvMod2_EngineBase.h"
#include "modulation/ProbLfoData.h"
#include "orv_dsp/OrvPhasor.h"

// Modulator kind 1: a periodic wave that draws anew at the start of every cycle which of its eight
// waves plays (by eight weights), a random hold value and, when their ranges are on, the cycle's rate
// and phase offset. Shaped by inversion, squaring ("_plfo_sat") and saturation ("_plfo_squ").
class OrvMod2_ProbLfoEngine final : public OrvMod2_EngineBase
{
public:
    static constexpr int numWaves = ProbLfoData::numWaves;
    static constexpr int randomHoldWave = numWaves - 1;
    static constexpr double displayPeriodMs = 18.0;

    OrvMod2_ProbLfoEngine (ProbLfoData& model, int slot);

    using OrvMod2_EngineBase::processBlock;

    void prepare (juce::dsp::ProcessSpec& newSpec) override;

    // Grows the work blocks; phases, draws and held values run on.
    void prepareLongerBlocks (juce::dsp::ProcessSpec& newSpec) override;
    void initialize() override;

    // Transport start: the phase restarts and the next block starts a cycle at its first sample.
    void reset() override;

    // A synced rate, drawn or not, follows the tempo at once.
    void setBpm (float newBpm) override;
    void syncToHost (double ppq) override;

    // The base rate ("_plfo_rate", "_plfo_sync") onto the phasor, ramped unless atOnce.
    void updatePhasorRate (bool atOnce = false);

    // A rate drawn from the rate range, or the base rate while the range is off.
    void probRate();

    // Draws a wave index 0..7 by the weights (taken up here only, so at a cycle start).
    int probWaveform();

    // A cycle start: new wave, hold value, and rate and phase offset where their ranges are on.
    void probProcessMain();

    int renderUnsmoothed (juce::dsp::AudioBlock<float>& block, ModDisplayPair& values, bool smoothOn, double hostPpq,
                          bool running, int loopWrapIdx, bool loopFlag, int n) override;
    void postOutput (ModDisplayPair& values, const float* output, int numSamples) noexcept override;

    const orv::orvdsp::OrvPhasor<float>& getPhasor() const noexcept { return phasor; }
    int getCurrentWave() const noexcept { return currentWave; }
    int getDisplayPeriod() const noexcept { return display.getPeriod(); }

private:
    void setPhasorRate (float syncedValue, bool atOnce);
    float drawPhaseOffset();
    // rising: the phasor wrote phases from..to - 1 as one rising line.
    void renderCycle (float* y, const float* phase, int from, int to, float offset, bool rising) const noexcept;

    // Shapes samples from..to - 1 of y in place.
    void shape (float* y, int from, int to) const noexcept;

    ProbLfoData& model;
    std::array<orvWavetableHandler::WaveTable, orvWavetableHandler::lfoWaveNumbers.size()> tables;
    int currentWave = -1;
    float heldValue = 0.0f;
    float lastPhase = 0.0f;
    bool cycleStartPending = true;

    // The drawn phase offset of the cycle that plays, in force while the phase range is on.
    float cycleOffset = 0.0f;

    // The knob value of the synced rate that plays, to follow a tempo change.
    float syncedValueInForce = 0.5f;

    orv::orvdsp::OrvPhasor<float> phasor;
    juce::AudioBuffer<float> phases;
    std::array<int, numWaves> weights;
    ModDisplayCountdown display { displayPeriodMs };
};
