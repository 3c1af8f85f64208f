#include "modulation/LfoData.h"

#include "modulation/ModParamConvert.h"

void LfoData::createParamMap (int slotIndex)
{
    const auto prefix = "mod" + juce::String (slotIndex + 1) + "_lfo_";
    juce::StringArray list;

    for (auto* name : { "wave", "rate", "ratesync", "ph", "phinv", "offst", "jit", "squ", "sat" })
        list.add (prefix + name);

    ids.setIds (list);
}

bool LfoData::isContain (const juce::String& id, float value)
{
    using namespace ModParamConvert;

    switch (ids.indexOf (id))
    {
        case 0: wave.store (juce::jlimit (0, 7, toInt (value))); break;
        case 1: rate.store (value); rateChanged.store (true); break;
        case 2: sync.store (toFlag (value)); rateChanged.store (true); break;
        case 3: phaseOffset.store (value); break;
        case 4: invert.store (toFlag (value)); break;
        case 5: offset.store ((value - 0.5f) * 2.0f); break;
        case 6: jitter.store (value); break;
        case 7: square.store (toFlag (value)); break;
        case 8: saturate.store (toFlag (value)); break;
        default: return false;
    }

    return true;
}
