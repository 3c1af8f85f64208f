#include "modulation/ModMatrixData.h"

#include "modulation/BlkModTarget.h"
#include "modulation/ModParamConvert.h"

#include <cmath>

namespace
{
    constexpr int numSources = 4;
    constexpr int blockTypesPerGroup = 11;
    constexpr int firstGlobalTarget = 100;
    constexpr int firstController = 104;
    constexpr int lastController = 127;

    // Target group 0 is all blocks, groups 1..8 are blocks 1..8.
    constexpr int groupTable[] { 8, 0, 1, 2, 3, 4, 5, 6, 7 };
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

float ModMatrixData::curveDepth (float value) noexcept
{
    const auto d = (value - 0.5f) * 2.0f;
    const auto magnitude = std::pow (std::abs (d), 1.6f);
    return d < 0.0f ? -magnitude : magnitude;
}

bool ModMatrixData::isContain (const juce::String& id, float value)
{
    using namespace ModParamConvert;

    switch (ids.indexOf (id))
    {
        case 0: source.store (juce::jlimit (0, numSources, toInt (value))); break;
        case 1: decodeTarget (toInt (value)); break;
        case 2: depth.store (curveDepth (value)); break;
        case 3: min.store (value); return true;
        case 4: range.store (value); return true;
        default: return false;
    }

    updateDestination();
    return true;
}

void ModMatrixData::decodeTarget (int value) noexcept
{
    auto type = 0, group = -1, controllerNumber = -1;

    if (value >= 1 && value < firstGlobalTarget)
    {
        const auto q = (value - 1) / blockTypesPerGroup;
        type = (value - 1) % blockTypesPerGroup + 1;
        group = groupTable[q];
    }
    else if (value >= firstGlobalTarget && value < firstController)
    {
        type = value - firstGlobalTarget + (int) BlkModTarget::globalOctave;
    }
    else if (value != 0)
    {
        type = (int) BlkModTarget::controlChange;
        controllerNumber = value >= firstController ? juce::jmin (value - firstController, lastController) : 0;
    }

    // The matrix handler reads group and controller once the destination names them.
    blockGroup.store (group);
    controller.store (controllerNumber);
    targetType.store (type);
}

void ModMatrixData::updateDestination() noexcept
{
    const auto type = targetType.load();
    const auto d = depth.load();
    auto dest = destInactive;

    if ((d > 0.0f || d < 0.0f) && source.load() != 0 && type != 0)
    {
        if (type <= (int) BlkModTarget::stepPosition)
            dest = blockGroup.load();
        else if (type <= (int) BlkModTarget::transpose)
            dest = destGlobal;
        else if (type <= (int) BlkModTarget::modWheel)
            dest = destPitchBend;
        else
            dest = destControlChange;
    }

    destination.store (dest);
}
