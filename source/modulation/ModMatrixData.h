#pragma once

#include "modulation/ModParamIdMap.h"

#include <atomic>

// One row of the modulation matrix. The target parameter is decoded as it arrives into a target
// type, a block group or a controller number, and the row's destination list.
class ModMatrixData
{
public:
    // Destinations 0..7 are the lists of blocks 1..8.
    static constexpr int destInactive = -1;
    static constexpr int destAllBlocks = 8;
    static constexpr int destGlobal = 9;
    static constexpr int destPitchBend = 10;
    static constexpr int destControlChange = 11;

    ModMatrixData() = default;

    // rowIndex 0..7; the ids are those of row number rowIndex + 1.
    void createParamMap (int rowIndex);

    // Stores and decodes the value when the id is one of this row's; false otherwise. Never blocks.
    bool isContain (const juce::String& id, float value);

    const juce::StringArray& getParamIdList() const noexcept { return ids.getIds(); }

    // The depth knob 0..1 curved to -1..1: sign(d) * |d|^1.6 with d = 2v - 1.
    static float curveDepth (float value) noexcept;

    std::atomic<int> source { 0 };
    std::atomic<int> targetType { 0 };
    std::atomic<float> depth { 0.0f };
    std::atomic<float> min { 0.0f };
    std::atomic<float> range { 1.0f };
    int row = 0;

    // 0..7 one block, 8 all blocks; -1 for a target that is not a block's.
    std::atomic<int> blockGroup { 0 };

    // 0..127 for a controller target; -1 otherwise.
    std::atomic<int> controller { 0 };

    std::atomic<int> destination { destInactive };

private:
    void decodeTarget (int value) noexcept;
    void updateDestination() noexcept;

    ModParamIdMap ids;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModMatrixData)
};
