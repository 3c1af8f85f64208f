#include "modulation/StepLfoData.h"

#include "modulation/ModParamConvert.h"

namespace
{
    constexpr int numLoopParams = 5;
    constexpr int maxSpeed = 24;
    constexpr int maxWave = 12;
    constexpr int maxMode1Rate = 25;
    constexpr int numStepRows = 5;
    const char* const stepRowNames[numStepRows] { "w", "vl", "m1_r", "m2_r", "on" };
}

StepLfoData::StepLfoData()
{
    for (size_t k = 0; k < numSteps; ++k)
    {
        wave[k].store (0);
        level[k].store (0.0f);
        mode1Rate[k].store (0);
        mode2Rate[k].store (1.0f);
        on[k].store (1.0f);
        mode1RateHz[k].store (0.0f);
    }
}

void StepLfoData::createParamMap (int newSlotIndex)
{
    slotIndex = newSlotIndex;

    const auto prefix = "mod" + juce::String (slotIndex + 1) + "_slfo_";
    juce::StringArray list;

    for (auto* name : { "spd", "start", "size", "stepratemode", "swg" })
        list.add (prefix + name);

    for (auto* row : stepRowNames)
        for (int k = 1; k <= numSteps; ++k)
            list.add (prefix + row + juce::String (k));

    ids.setIds (list);
}

float StepLfoData::mode2Multiplier (float value) noexcept
{
    if (value > 0.5f)
        return 1.0f + 19.0f * 2.0f * (value - 0.5f);

    if (value < 0.5f)
        return 0.1f + 0.9f * 2.0f * value;

    return 1.0f;
}

bool StepLfoData::isContain (const juce::String& id, float value)
{
    using namespace ModParamConvert;

    const auto index = ids.indexOf (id);

    if (index < 0)
        return false;

    if (index < numLoopParams)
    {
        switch (index)
        {
            case 0: speed.store (toIndex (value, 0, maxSpeed)); speedChanged.store (true); break;
            case 1: start.store (toIndex (value, 0, numSteps - 1)); break;
            case 2: size.store (toIndex (value, 0, numSteps - 1)); break;
            case 3: rateMode.store (toIndex (value, 0, 1)); break;
            default: swing.store (toUnit (value, 0.5f)); break;
        }

        return true;
    }

    const auto step = (size_t) ((index - numLoopParams) % numSteps);

    switch ((index - numLoopParams) / numSteps)
    {
        case 0: wave[step].store (toIndex (value, 0, maxWave)); break;
        case 1: level[step].store (toUnit (value, 0.0f)); break;
        case 2: mode1Rate[step].store (toIndex (value, 0, maxMode1Rate)); mode1RatesChanged.store (true); break;
        case 3: mode2Rate[step].store (mode2Multiplier (toUnit (value, 0.5f))); break;
        default: on[step].store (toUnit (value, 1.0f)); break;
    }

    return true;
}
