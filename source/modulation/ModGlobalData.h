#pragma once

#include "params/OrvParamIdMap.h"
#include "params/ParamLayout.h"

#include <array>
#include <atomic>

// The slot-level parameters of the four modulator slots: which kind each slot runs and whether
// its output is smoothed. Written by parameter changes on any thread, read on the audio thread.
class ModGlobalData
{
public:
    static constexpr int numSlots = ParamLayout::numModSlots;
    static constexpr int numKinds = 5;

    ModGlobalData();

    void createParamMap();

    // Stores the value when the id is one of this model's; false otherwise. Never blocks.
    bool isContain (const juce::String& id, float value);

    const juce::StringArray& getParamIdList() const noexcept { return ids.getIds(); }

    // 0 LFO, 1 probability LFO, 2 step LFO, 3 multi-point envelope, 4 sample and hold.
    std::array<std::atomic<int>, numSlots> activeKind;
    std::array<std::atomic<bool>, numSlots> smoothOn;

    // Raised when a slot's kind is written; the modulation host clears it.
    std::array<std::atomic<bool>, numSlots> kindChanged;

private:
    OrvParamIdMap ids;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModGlobalData)
};
