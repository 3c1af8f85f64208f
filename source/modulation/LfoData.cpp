/*
 * Builds the nine LFO parameter ids of one slot as "mod" + slot number + "_lfo_" + suffix, and
 * stores each incoming value, converted, in the matching atomic field. The position of a suffix in
 * the id list is the case number that handles it in isContain.
 */
#include "modulation/LfoData.h"

#include "modulation/ModParamConvert.h"

void LfoData::createParamMap (int slotIndex)
{
    const auto prefix = "mod" + juce::String (slotIndex + 1) + "_lfo_";
    juce::StringArray list;

    // Keep this order in step with the switch in isContain; moving one without the other sends
    // values to the wrong field.
    for (auto* name : { "wave", "rate", "ratesync", "ph", "phinv", "offst", "jit", "squ", "sat" })
        list.add (prefix + name);

    ids.setIds (list);
}

bool LfoData::isContain (const juce::String& id, float value)
{
    using namespace ModParamConvert;

    switch (ids.indexOf (id))
    {
        case 0: wave.store (toIndex (value, 0, 7)); break;
        case 1:
            rate.store (toUnit (value, 0.5f));
            // Rate and sync both raise rateChanged, so the LFO rereads the pair whichever of them
            // moved.
            rateChanged.store (true);
            break;
        case 2:
            sync.store (toFlag (value));
            rateChanged.store (true);
            break;
        case 3: phaseOffset.store (toUnit (value, 0.0f)); break;
        case 4: invert.store (toFlag (value)); break;
        // The unit value 0..1 becomes -1..1: 0.75 gives 0.5, and the default 0.5 gives no offset.
        case 5: offset.store ((toUnit (value, 0.5f) - 0.5f) * 2.0f); break;
        case 6: jitter.store (toUnit (value, 0.0f)); break;
        case 7: square.store (toFlag (value)); break;
        case 8: saturate.store (toFlag (value)); break;
        default: return false;
    }

    return true;
}
