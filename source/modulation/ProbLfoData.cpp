/*
 * Builds one slot's probability-LFO parameter ids and stores each incoming value in the matching
 * atomic field, raising the change flag its reader checks. The order in which createParamMap adds
 * the ids is the order isContain's index arithmetic relies on: the wave weights first, then twelve
 * named settings.
 */
#include "modulation/ProbLfoData.h"

#include "modulation/ModParamConvert.h"

ProbLfoData::ProbLfoData()
{
    // Every weight starts at 0.5, so all waves begin equally weighted.
    for (auto& weight : waveWeights)
        weight.store (0.5f);
}

void ProbLfoData::createParamMap (int slotIndex)
{
    // For slotIndex 0 the prefix is "mod1_plfo_", so the first id is "mod1_plfo_wp1".
    const auto prefix = "mod" + juce::String (slotIndex + 1) + "_plfo_";
    juce::StringArray list;

    for (int i = 1; i <= numWaves; ++i)
        list.add (prefix + "wp" + juce::String (i));

    // These twelve follow the weights in this order, and isContain's cases 0 to 11 match it, so
    // inserting or moving a name shifts every case after it.
    for (auto* name : { "raterngonoff", "raterngmin", "raterngmax", "phrngonoff", "phrngmin", "phrngmax", "rate",
                        "sync", "ph", "phinv", "sat", "squ" })
        list.add (prefix + name);

    ids.setIds (list);
}

bool ProbLfoData::isContain (const juce::String& id, float value)
{
    using namespace ModParamConvert;

    const auto index = ids.indexOf (id);

    if (index < 0)
        return false;

    // Any weight change raises weightsChanged, so the reader takes all weights again.
    if (index < numWaves)
    {
        waveWeights[(size_t) index].store (toUnit (value, 0.5f));
        weightsChanged.store (true);
        return true;
    }

    // The range settings raise their own flags, rate and sync share rateChanged, and the last four
    // raise none; default is index 11, the "squ" id.
    switch (index - numWaves)
    {
        case 0:
            rateRangeOn.store (toFlag (value));
            rateRangeChanged.store (true);
            break;
        case 1:
            rateRangeLow.store (toUnit (value, 0.0f));
            rateRangeChanged.store (true);
            break;
        case 2:
            rateRangeHigh.store (toUnit (value, 1.0f));
            rateRangeChanged.store (true);
            break;
        case 3:
            phaseRangeOn.store (toFlag (value));
            phaseRangeChanged.store (true);
            break;
        case 4:
            phaseRangeLow.store (toUnit (value, 0.0f));
            phaseRangeChanged.store (true);
            break;
        case 5:
            phaseRangeHigh.store (toUnit (value, 1.0f));
            phaseRangeChanged.store (true);
            break;
        case 6:
            rate.store (toUnit (value, 0.5f));
            rateChanged.store (true);
            break;
        case 7:
            sync.store (toFlag (value));
            rateChanged.store (true);
            break;
        case 8: phaseOffset.store (toUnit (value, 0.0f)); break;
        case 9: invert.store (toFlag (value)); break;
        case 10: squareOn.store (toFlag (value)); break;
        default: saturateOn.store (toFlag (value)); break;
    }

    return true;
}
