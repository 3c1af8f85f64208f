/*
 * Decodes one matrix row. Source, target and depth are packed into one atomic word through a
 * compare-exchange loop that derives the destination again from the whole routing on every write.
 * Min and range are separate atomics. Every accepted store then advances the change count with
 * release order, so a reader that acquires the count sees the value.
 */
#include "modulation/ModMatrixData.h"

#include "modulation/BlkModTarget.h"
#include "modulation/ModParamConvert.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int blockTypesPerGroup = 11;
constexpr int firstGlobalTarget = 100;
constexpr int firstController = 104;
constexpr int lastController = 127;
// Targets 104..232 are controllers; 232 would be controller 128 and is clipped to 127.
constexpr int lastTarget = 232;

// Target group 0 is all blocks, groups 1..8 are blocks 1..8.
constexpr int groupTable[] { 8, 0, 1, 2, 3, 4, 5, 6, 7 };

// Widened to 64 bits before the shift, so fields above bit 31 do not overflow an int.
juce::uint64 field (int value, int shift) noexcept { return (juce::uint64) (juce::uint32) value << shift; }
}

void ModMatrixData::createParamMap (int rowIndex)
{
    row = rowIndex;

    const auto prefix = "modmx" + juce::String (row + 1) + "_";
    juce::StringArray list;

    for (auto* name : { "src", "trg", "dep", "min", "rng" })
        list.add (prefix + name);

    ids.setIds (list);
}

// Knob 0 gives -1, 0.5 gives 0, and 0.75 gives 0.5^1.6, about 0.33.
float ModMatrixData::curveDepth (float value) noexcept
{
    const auto d = (value - 0.5f) * 2.0f;
    const auto magnitude = std::pow (std::abs (d), 1.6f);
    return d < 0.0f ? -magnitude : magnitude;
}

bool ModMatrixData::isContain (const juce::String& id, float value)
{
    // An id that is not this row's leaves the change count alone.
    if (! storeField (ids.indexOf (id), value))
        return false;

    // After the store, so that the audio thread sees the value with the count.
    changeCount.fetch_add (1, std::memory_order_release);
    return true;
}

bool ModMatrixData::storeField (int index, float value) noexcept
{
    using namespace ModParamConvert;

    switch (index)
    {
        case 0:
        {
            const auto source = toIndex (value, 0, numSources);
            updateRouting ([source] (Routing& r) { r.source = source; });
            return true;
        }
        case 1:
        {
            // A negative target, or one that is not a number, is no target.
            const auto target = toIndex (value, 0, lastTarget);
            updateRouting ([target] (Routing& r) { decodeTarget (target, r); });
            return true;
        }
        case 2:
        {
            const auto depth = curveDepth (toUnit (value, 0.5f));
            updateRouting ([depth] (Routing& r) { r.depth = depth; });
            return true;
        }
        case 3: min.store (toUnit (value, 0.0f)); return true;
        case 4: range.store (toUnit (value, 1.0f)); return true;
        default: return false;
    }
}

template <typename Change>
void ModMatrixData::updateRouting (Change change) noexcept
{
    // Host automation and the editor may write the same row at once; neither change is lost.
    auto word = routingWord.load();

    for (;;)
    {
        // A failed exchange reloads word with the current value, and the change is applied again
        // to it, so a concurrent write is kept; a weak exchange may also fail spuriously, hence
        // the loop.
        auto routing = unpack (word);
        change (routing);
        routing.destination = destinationOf (routing);

        if (routingWord.compare_exchange_weak (word, pack (routing)))
            return;
    }
}

void ModMatrixData::decodeTarget (int value, Routing& routing) noexcept
{
    routing.targetType = 0;
    routing.blockGroup = -1;
    routing.controller = -1;

    if (value >= 1 && value < firstGlobalTarget)
    {
        // Target 25 gives type 24 % 11 + 1 = 3 and group groupTable[2] = 1, block 2. Targets 1..11
        // use groupTable[0] = 8, all blocks, and target 99 gives type 11 in block 8.
        routing.targetType = (value - 1) % blockTypesPerGroup + 1;
        routing.blockGroup = groupTable[(value - 1) / blockTypesPerGroup];
    }
    else if (value >= firstGlobalTarget && value < firstController)
    {
        routing.targetType = value - firstGlobalTarget + (int) BlkModTarget::globalOctave;
    }
    else if (value >= firstController)
    {
        routing.targetType = (int) BlkModTarget::controlChange;
        routing.controller = juce::jmin (value - firstController, lastController);
    }
}

int ModMatrixData::destinationOf (const Routing& routing) noexcept
{
    const auto type = routing.targetType;

    // A depth of zero or a NaN depth fails both comparisons, so the row is inactive.
    if (! (routing.depth > 0.0f || routing.depth < 0.0f) || routing.source == 0 || type == 0)
        return destInactive;

    // For a block target, the block group is itself the destination index.
    if (type <= (int) BlkModTarget::stepPosition)
        return routing.blockGroup;

    if (type <= (int) BlkModTarget::transpose)
        return destGlobal;

    if (type <= (int) BlkModTarget::modWheel)
        return destPitchBend;

    return destControlChange;
}

juce::uint64 ModMatrixData::pack (const Routing& routing) noexcept
{
    // The depth's bit pattern is copied unchanged, so unpack restores the exact float.
    juce::uint32 depthBits;
    std::memcpy (&depthBits, &routing.depth, sizeof (depthBits));

    // The -1 defaults are stored plus one, as 0. Controller + 1 reaches at most 128, which fits
    // its 8 bits.
    return (juce::uint64) depthBits | field (routing.source, sourceShift) | field (routing.targetType, typeShift)
        | field (routing.blockGroup + 1, groupShift) | field (routing.controller + 1, controllerShift)
        | field (routing.destination + 1, destinationShift);
}
