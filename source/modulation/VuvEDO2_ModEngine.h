#pragma once

#include "modulation/GrxData.h"
#include "modulation/LfoData.h"
#include "modulation/ModGlobalData.h"
#include "modulation/OrvMod2_EngineBase.h"
#include "modulation/ProbLfoData.h"
#include "modulation/SahData.h"
#include "modulation/StepLfoData.h"
#include "orv_dsp/OnePoleLp.h"
#include "orv_dsp/OrvAudioProcBase.h"

#include <array>
#include <memory>

// The modulation host: renders the four modulator slots into the modulation signal block, at each call
// the span of samples it is given. Each slot holds one engine per modulator kind; the slot's active
// kind chooses the one that renders its channel, through the slot's smoothing filter when smoothing is
// on. A kind that has no engine writes 0.
class VuvEDO2_ModEngine : public OrvAudioProcBase
{
public:
    static constexpr int numSlots = ModGlobalData::numSlots;
    static constexpr int numKinds = ModGlobalData::numKinds;

    // The kinds in the order of a slot's active-kind parameter.
    enum Kind
    {
        lfoKind,
        probLfoKind,
        stepLfoKind,
        envelopeKind,
        sampleAndHoldKind
    };

    VuvEDO2_ModEngine (ModGlobalData& globalModel, std::array<LfoData, numSlots>& lfoModels,
                       std::array<ProbLfoData, numSlots>& probLfoModels,
                       std::array<StepLfoData, numSlots>& stepLfoModels, std::array<GrxData, numSlots>& grxModels,
                       std::array<SahData, numSlots>& sahModels);
    ~VuvEDO2_ModEngine() override;

    using OrvAudioProcBase::processBlock;

    // Message thread, while no block runs: puts the engine of one kind into a slot, prepared for the
    // current sample rate, block size and tempo. Out-of-range slots and kinds are ignored.
    void setKindEngine (int slot, int kind, std::unique_ptr<OrvMod2_EngineBase> engine);
    OrvMod2_EngineBase* getKindEngine (int slot, int kind) const noexcept;

    // The kinds are prepared anew when the sample rate changes; at the same rate a longer maximum
    // block only grows their work blocks, and a shorter one changes nothing.
    void prepare (juce::dsp::ProcessSpec& newSpec) override;

    // Both reach every kind of every slot, active or not.
    void setBpm (double newBpm);
    void setBpm (float newBpm) override;

    // Transport start: reset() restarts the step LFOs, phaseReset() the LFOs and probability LFOs.
    void reset() override;
    void phaseReset();

    // Writes samples 0..numSamples - 1 of the block's first four channels (channel s for slot
    // s + 1). hostPpq is the song position in beats, loopWrapIdx -1 or the sample at which the
    // host loop jumps back.
    void processBlock (juce::dsp::AudioBlock<float>& modSignalBlock,
                       std::array<ModDisplayPair, numSlots>& modDisplayValues, double hostPpq, bool running,
                       int loopWrapIdx, bool loopFlag, int numSamples);

    // Which slots' channels the matrix reads in the coming blocks: bit s for slot s + 1. All until
    // told otherwise; a slot not read keeps its kinds running but may leave its channel as it was.
    void setSlotsRead (int slotMask) noexcept { slotsRead = slotMask; }

    const orv::orvdsp::OnePoleLp<float>& getFilter (int slot) const noexcept { return filters[(size_t) slot]; }

private:
    void resetKind (int kind);

    ModGlobalData& globalData;
    std::array<LfoData, numSlots>& lfoData;
    std::array<ProbLfoData, numSlots>& probLfoData;
    std::array<StepLfoData, numSlots>& stepLfoData;
    std::array<GrxData, numSlots>& grxData;
    std::array<SahData, numSlots>& sahData;

    std::array<std::array<std::unique_ptr<OrvMod2_EngineBase>, numKinds>, numSlots> engines;
    std::array<orv::orvdsp::OnePoleLp<float>, numSlots> filters;
    double preparedSampleRate = 0.0;
    int slotsRead = (1 << numSlots) - 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_ModEngine)
};
