#pragma once

#include "params/OrvParamIdMap.h"

#include <atomic>

// The six sample-and-hold parameters of one modulator slot, written by parameter changes on any
// thread and read by the slot's sample and hold on the audio thread.
class SahData
{
public:
    SahData() = default;

    // slotIndex 0..3; the ids are those of slot number slotIndex + 1.
    void createParamMap (int slotIndex);

    // Stores the value when the id is one of this model's; false otherwise. Never blocks.
    bool isContain (const juce::String& id, float value);

    const juce::StringArray& getParamIdList() const noexcept { return ids.getIds(); }

    std::atomic<int> sourceWave { 0 };
    std::atomic<float> sourceRate { 0.5f };
    std::atomic<bool> sourceSync { false };
    std::atomic<float> sourcePhase { 0.0f };
    std::atomic<float> sampleRate { 0.5f };
    std::atomic<bool> sampleSync { false };

    // Raised initially and by a rate or sync change; the engine clears a flag before it reads.
    std::atomic<bool> sourceChanged { true };
    std::atomic<bool> sampleChanged { true };

private:
    OrvParamIdMap ids;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SahData)
};
