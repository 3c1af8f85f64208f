#pragma once

#include "modulation/GrxData.h"
#include "modulation/LfoData.h"
#include "modulation/ModGlobalData.h"
#include "modulation/ProbLfoData.h"
#include "modulation/SahData.h"
#include "modulation/StepLfoData.h"
#include "processor/OrvAudioProcBase.h"

#include <array>

// The modulation host: renders the four modulator slots into the modulation signal block once per
// host block. No modulator kind runs yet, so every slot's channel carries 0.
class VuvEDO2_ModEngine : public OrvAudioProcBase
{
public:
    static constexpr int numSlots = 4;

    VuvEDO2_ModEngine (ModGlobalData& globalModel,
                       std::array<LfoData, numSlots>& lfoModels,
                       std::array<ProbLfoData, numSlots>& probLfoModels,
                       std::array<StepLfoData, numSlots>& stepLfoModels,
                       std::array<GrxData, numSlots>& grxModels,
                       std::array<SahData, numSlots>& sahModels);

    using OrvAudioProcBase::processBlock;
    using OrvAudioProcBase::setBpm;

    void prepare (juce::dsp::ProcessSpec& newSpec) override;
    void setBpm (double newBpm);
    void reset() override;
    void phaseReset();

    // Writes samples 0..numSamples - 1 of the block's first four channels (channel s for slot
    // s + 1). hostPpq is the song position in beats, loopWrapIdx -1 or the sample at which the
    // host loop jumps back.
    void processBlock (juce::dsp::AudioBlock<float>& modSignalBlock,
                       std::array<std::array<juce::Value, 2>, numSlots>& modDisplayValues,
                       float hostPpq,
                       bool running,
                       int loopWrapIdx,
                       bool loopFlag,
                       int numSamples);

private:
    ModGlobalData& globalData;
    std::array<LfoData, numSlots>& lfoData;
    std::array<ProbLfoData, numSlots>& probLfoData;
    std::array<StepLfoData, numSlots>& stepLfoData;
    std::array<GrxData, numSlots>& grxData;
    std::array<SahData, numSlots>& sahData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_ModEngine)
};
