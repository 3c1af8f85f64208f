#pragma once

#include "params/OrvParamIdMap.h"
#include "params/ParamLayout.h"

#include <atomic>
#include <cstring>

// One row of the modulation matrix. The target parameter is decoded as it arrives into a target
// type, a block group or a controller number, and the row's destination list.
class ModMatrixData
{
public:
    // Destinations 0..7 are the lists of blocks 1..8.
    static constexpr int destInactive = -1;
    static constexpr int destAllBlocks = ParamLayout::numBlocks;
    static constexpr int destGlobal = 9;
    static constexpr int destPitchBend = 10;
    static constexpr int destControlChange = 11;

    static constexpr int numSources = 4;

    // What the matrix handler routes. Published whole, so the audio thread never pairs one state's
    // destination with another state's controller or block group.
    struct Routing
    {
        int source = 0; // 0 none, 1..4 the modulator slot
        int targetType = 0; // a BlkModTarget code, 0 none
        int blockGroup = -1; // 0..7 one block, 8 all blocks; -1 for a target that is not a block's
        int controller = -1; // 0..127 for a controller target; -1 otherwise
        int destination = destInactive;
        float depth = 0.0f; // curved, -1..1
    };

    ModMatrixData() = default;

    // rowIndex 0..7; the ids are those of row number rowIndex + 1.
    void createParamMap (int rowIndex);

    // Stores and decodes the value when the id is one of this row's; false otherwise. Never blocks.
    bool isContain (const juce::String& id, float value);

    const juce::StringArray& getParamIdList() const noexcept { return ids.getIds(); }

    Routing getRouting() const noexcept { return unpack (routingWord.load()); }

    // The routing as one word, which changes whenever the routing does.
    juce::uint64 getRoutingWord() const noexcept { return routingWord.load(); }

    // How many stores the row has taken: it moves on with every one, after the value.
    juce::uint32 getChangeCount() const noexcept { return changeCount.load (std::memory_order_acquire); }

    // The depth knob 0..1 curved to -1..1: sign(d) * |d|^1.6 with d = 2v - 1.
    static float curveDepth (float value) noexcept;

    // These two never decide whether or where the row routes. Stored through isContain only, so that
    // the change count follows every store.
    float getMin() const noexcept { return min.load(); }
    float getRange() const noexcept { return range.load(); }

    int row = 0;

private:
    bool storeField (int index, float value) noexcept;

    template <typename Change>
    void updateRouting (Change change) noexcept;

    static void decodeTarget (int value, Routing& routing) noexcept;
    static int destinationOf (const Routing& routing) noexcept;
    // Field positions in the routing word above the depth's 32 bits; -1 is stored as 0.
    static constexpr int sourceShift = 32, typeShift = 35, groupShift = 40, controllerShift = 44, destinationShift = 52;

    static juce::uint64 pack (const Routing& routing) noexcept;

    static int fieldAt (juce::uint64 word, int shift, int bits) noexcept
    {
        return (int) ((word >> shift) & ((1u << bits) - 1u));
    }

    static Routing unpack (juce::uint64 word) noexcept
    {
        Routing routing;
        const auto depthBits = (juce::uint32) word;
        std::memcpy (&routing.depth, &depthBits, sizeof (depthBits));

        routing.source = fieldAt (word, sourceShift, typeShift - sourceShift);
        routing.targetType = fieldAt (word, typeShift, groupShift - typeShift);
        routing.blockGroup = fieldAt (word, groupShift, controllerShift - groupShift) - 1;
        routing.controller = fieldAt (word, controllerShift, destinationShift - controllerShift) - 1;
        routing.destination = fieldAt (word, destinationShift, 4) - 1;
        return routing;
    }

    std::atomic<juce::uint64> routingWord { pack (Routing {}) };
    static_assert (std::atomic<juce::uint64>::is_always_lock_free);
    std::atomic<float> min { 0.0f };
    std::atomic<float> range { 1.0f };
    std::atomic<juce::uint32> changeCount { 0 };

    OrvParamIdMap ids;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModMatrixData)
};
