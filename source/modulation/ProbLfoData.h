#pragma once

#include "params/OrvParamIdMap.h"

#include <array>
#include <atomic>

// The twenty probability-LFO parameters of one modulator slot, written by parameter changes on
// any thread and read by the slot's probability LFO on the audio thread.
class ProbLfoData
{
public:
    static constexpr int numWaves = 8;

    ProbLfoData();

    // slotIndex 0..3; the ids are those of slot number slotIndex + 1.
    void createParamMap (int slotIndex);

    // Stores the value and raises the flag it affects when the id is one of this model's; false
    // otherwise. Never blocks.
    bool isContain (const juce::String& id, float value);

    const juce::StringArray& getParamIdList() const noexcept { return ids.getIds(); }

    std::array<std::atomic<float>, numWaves> waveWeights;
    std::atomic<bool> rateRangeOn { false };
    std::atomic<float> rateRangeLow { 0.0f };
    std::atomic<float> rateRangeHigh { 1.0f };
    std::atomic<bool> phaseRangeOn { false };
    std::atomic<float> phaseRangeLow { 0.0f };
    std::atomic<float> phaseRangeHigh { 1.0f };
    std::atomic<float> rate { 0.5f };
    std::atomic<bool> sync { false };
    std::atomic<float> phaseOffset { 0.0f };
    std::atomic<bool> invert { false };
    std::atomic<bool> squareOn { false }; // "_plfo_sat"
    std::atomic<bool> saturateOn { false }; // "_plfo_squ"

    // Raised initially so that the first rendered block applies every setting; the engine clears
    // a flag before it reads the values it guards.
    std::atomic<bool> rateChanged { true };
    std::atomic<bool> rateRangeChanged { true };
    std::atomic<bool> phaseRangeChanged { true };
    std::atomic<bool> weightsChanged { true };

private:
    OrvParamIdMap ids;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProbLfoData)
};
