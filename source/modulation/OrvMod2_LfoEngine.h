#pragma once

#include "modulation/LfoData.h"
#include "modulation/ModDisplayCountdown.h"
#include "modulation/OrvMod2_EngineBase.h"
#include "modulation/RndSigGen.h"
#include "orv_dsp/OrvPhasor.h"

// Modulator kind 0: seven table waves and a random hold at a free or tempo-synced rate, shaped in
// this order by inversion, jitter, squaring, saturation and a DC offset, then clipped to 0..1.
class OrvMod2_LfoEngine final : public OrvMod2_EngineBase
{
public:
    static constexpr int randomHoldWave = 7;
    static constexpr double displayPeriodMs = 13.9;

    OrvMod2_LfoEngine (LfoData& model, int slot);

    using OrvMod2_EngineBase::processBlock;

    void prepare (juce::dsp::ProcessSpec& newSpec) override;

    // Grows the work blocks; phases, draws and held values run on.
    void prepareLongerBlocks (juce::dsp::ProcessSpec& newSpec) override;
    void initialize() override;

    // Transport start: the phase restarts and a random hold draws in the next block.
    void reset() override;

    // A synced rate follows the tempo at once.
    void setBpm (float newBpm) override;
    void syncToHost (double ppq) override;
    void setRandomSeed (juce::int64 seed) override;

    int renderUnsmoothed (juce::dsp::AudioBlock<float>& block, ModDisplayPair& values, bool smoothOn, double hostPpq,
                          bool running, int loopWrapIdx, bool loopFlag, int n) override;
    void postOutput (ModDisplayPair& values, const float* output, int numSamples) noexcept override;

    const orv::orvdsp::OrvPhasor<float>& getPhasor() const noexcept { return phasor; }
    int getDisplayPeriod() const noexcept { return display.getPeriod(); }

private:
    void applyRate (bool atOnce);
    void renderRandomHold (float* y, const float* phase, int n) noexcept;
    void shape (float* y, int n) noexcept;

    // The stages after the jitter for one value, as shape gives them.
    float shapeAfterJitter (float y) const noexcept;

    // Adds the jitter line to y, or with a null y only runs it on; returns what it adds at sample probe.
    float shapeJitter (float* y, float amount, int n, int probe = -1) noexcept;

    LfoData& model;
    std::array<orvWavetableHandler::WaveTable, orvWavetableHandler::lfoWaveNumbers.size()> tables;
    float heldValue = 0.0f;
    float lastPhase = 0.0f;
    bool drawPending = true;
    orv::orvdsp::OrvPhasor<float> phasor;
    juce::AudioBuffer<float> phases;
    RndSigGen jitter;
    ModDisplayCountdown display { displayPeriodMs };
};
