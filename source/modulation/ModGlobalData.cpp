/*
 * Holds the slot-level ids: first one "_activeeng" per slot, then one "_smth" per slot. An index
 * below numSlots sets a slot's kind, any later index sets its smoothing flag, and the slot is the
 * index modulo numSlots.
 */
#include "modulation/ModGlobalData.h"

#include "modulation/ModParamConvert.h"

ModGlobalData::ModGlobalData()
{
    for (size_t s = 0; s < numSlots; ++s)
    {
        activeKind[s].store (0);
        smoothOn[s].store (false);
        kindChanged[s].store (false);
    }
}

void ModGlobalData::createParamMap()
{
    juce::StringArray list;

    for (auto* name : { "_activeeng", "_smth" })
        for (int slot = 1; slot <= numSlots; ++slot)
            list.add ("mod" + juce::String (slot) + name);

    ids.setIds (list);
}

bool ModGlobalData::isContain (const juce::String& id, float value)
{
    const auto index = ids.indexOf (id);

    if (index < 0)
        return false;

    const auto slot = (size_t) (index % numSlots);

    if (index < numSlots)
    {
        activeKind[slot].store (ModParamConvert::toIndex (value, 0, numKinds - 1));
        // Raised on every write, even one that repeats the current kind.
        kindChanged[slot].store (true);
    }
    else
    {
        smoothOn[slot].store (ModParamConvert::toFlag (value));
    }

    return true;
}
