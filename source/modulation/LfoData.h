#pragma once

#include "params/OrvParamIdMap.h"

#include <atomic>

// The nine LFO parameters of one modulator slot, written by parameter changes on any thread and
// read by the slot's LFO on the audio thread.
class LfoData
{
public:
    LfoData() = default;

    // slotIndex 0..3; the ids are those of slot number slotIndex + 1.
    void createParamMap (int slotIndex);

    // Stores the value when the id is one of this model's; false otherwise. Never blocks.
    bool isContain (const juce::String& id, float value);

    const juce::StringArray& getParamIdList() const noexcept { return ids.getIds(); }

    std::atomic<int> wave { 0 };
    std::atomic<float> rate { 0.5f };
    std::atomic<bool> sync { false };
    std::atomic<float> phaseOffset { 0.0f };
    std::atomic<bool> invert { false };
    std::atomic<float> offset { 0.0f };
    std::atomic<float> jitter { 0.0f };
    std::atomic<bool> square { false };
    std::atomic<bool> saturate { false };

    // Raised by a rate or sync change; the LFO clears it before it reads them.
    std::atomic<bool> rateChanged { true };

private:
    OrvParamIdMap ids;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoData)
};
