#pragma once

#include "modulation/GrxData.h"
#include "modulation/OrvMod2_EngineBase.h"
#include "orv_dsp/OrvLookupTable.h"
#include "orv_dsp/OrvPhasor.h"

#include <array>

// The multi-point envelope: loops the slot's drawn table of 1024 values at a free rate or a
// tempo-synced note value. A newly drawn or restored table is taken over at the start of a block
// under the model's lock, tried without waiting: a block that finds the lock taken leaves the
// table waiting for the next. Transport starts leave it running; its phase is posted to display
// value [1] in the first block that starts after each 45 ms of rendered audio, counted in samples so
// that nothing wakes while no audio is rendered.
class OrvMod2_GrxEngine final : public OrvMod2_EngineBase
{
public:
    static constexpr int displayIntervalMs = 45;

    // Sync choices 0..26 play "1/64" .. "16/1"; the last choice, labelled "32/1", plays 32 bars.
    static constexpr int numSyncChoices = 28;

    OrvMod2_GrxEngine (GrxData& model, int slot);

    void prepare (juce::dsp::ProcessSpec& newSpec) override;
    void prepareLongerBlocks (juce::dsp::ProcessSpec& newSpec) override;
    void initialize() override;
    void setBpm (float newBpm) override;
    void syncToHost (double ppq) override;

    // Audio thread: takes a waiting table over, when its lock is free.
    void updateEnvTable();

    using OrvMod2_EngineBase::processBlock;
    int renderUnsmoothed (juce::dsp::AudioBlock<float>& block, ModDisplayPair& values, bool smoothOn, double hostPpq,
                          bool running, int loopWrapIdx, bool loopFlag, int n) override;

    // The rate in Hz that the model's values ask for at the tempo.
    static float rateOf (const GrxData& model, float bpm) noexcept;

    // The synced rate that the model's sync choice asks for, in cycles per quarter note.
    static double cyclesPerBeatOf (const GrxData& model) noexcept;

    const orv::orvdsp::OrvPhasor<float>& getPhasor() const noexcept { return phasor; }
    const orv::orvdsp::OrvLookupTable<float>& getTable() const noexcept { return table; }

private:
    void applyRate();
    void allocateBlock (int maximumBlockSize);

    GrxData& model;
    orv::orvdsp::OrvPhasor<float> phasor;
    orv::orvdsp::OrvLookupTable<float> table { GrxData::tableSize, true };
    std::array<float, GrxData::tableSize> work {};
    juce::AudioBuffer<float> phaseBuffer;
    int displayPeriod = 1;
    int displayCountdown = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvMod2_GrxEngine)
};
