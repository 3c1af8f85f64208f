#include "modulation/VuvEDO2_ModEngine.h"

VuvEDO2_ModEngine::VuvEDO2_ModEngine (ModGlobalData& globalModel,
                                      std::array<LfoData, numSlots>& lfoModels,
                                      std::array<ProbLfoData, numSlots>& probLfoModels,
                                      std::array<StepLfoData, numSlots>& stepLfoModels,
                                      std::array<GrxData, numSlots>& grxModels,
                                      std::array<SahData, numSlots>& sahModels)
    : globalData (globalModel),
      lfoData (lfoModels),
      probLfoData (probLfoModels),
      stepLfoData (stepLfoModels),
      grxData (grxModels),
      sahData (sahModels)
{
}

void VuvEDO2_ModEngine::prepare (juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
}

void VuvEDO2_ModEngine::setBpm (double) {}

void VuvEDO2_ModEngine::reset() {}

void VuvEDO2_ModEngine::phaseReset() {}

void VuvEDO2_ModEngine::processBlock (juce::dsp::AudioBlock<float>& modSignalBlock,
                                      std::array<std::array<juce::Value, 2>, numSlots>&,
                                      float,
                                      bool,
                                      int,
                                      bool,
                                      int numSamples)
{
    const auto channels = juce::jmin (modSignalBlock.getNumChannels(), (size_t) numSlots);
    const auto samples = (size_t) juce::jlimit (0, (int) modSignalBlock.getNumSamples(), numSamples);

    if (channels > 0 && samples > 0)
        modSignalBlock.getSubsetChannelBlock (0, channels).getSubBlock (0, samples).clear();
}
