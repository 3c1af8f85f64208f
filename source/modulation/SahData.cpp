/*
 * Registers one slot's six sample-and-hold ids and stores each incoming value in the matching
 * atomic, with case numbers following the order of the names. The source's and the sampler's rate
 * or sync raise their own flag; wave and phase raise none.
 */
#include "modulation/SahData.h"

#include "modulation/ModParamConvert.h"

void SahData::createParamMap (int slotIndex)
{
    const auto prefix = "mod" + juce::String (slotIndex + 1) + "_sah_";
    juce::StringArray list;

    // isContain's cases 0 to 5 follow this order.
    for (auto* name : { "srcwave", "srcrate", "srcsync", "srcph", "dstrate", "dstsync" })
        list.add (prefix + name);

    ids.setIds (list);
}

bool SahData::isContain (const juce::String& id, float value)
{
    using namespace ModParamConvert;

    switch (ids.indexOf (id))
    {
        // toIndex is given the range 0 to 7 for the source wave.
        case 0: sourceWave.store (toIndex (value, 0, 7)); break;
        case 1:
            sourceRate.store (toUnit (value, 0.5f));
            sourceChanged.store (true);
            break;
        case 2:
            sourceSync.store (toFlag (value));
            sourceChanged.store (true);
            break;
        case 3: sourcePhase.store (toUnit (value, 0.0f)); break;
        case 4:
            sampleRate.store (toUnit (value, 0.5f));
            sampleChanged.store (true);
            break;
        case 5:
            sampleSync.store (toFlag (value));
            sampleChanged.store (true);
            break;
        // Ids outside this model's list give a negative index and land here.
        default: return false;
    }

    return true;
}
