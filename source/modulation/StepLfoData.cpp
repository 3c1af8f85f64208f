/*
 * Holds the step LFO's parameters, five loop-wide settings and five rows of per-step values, and
 * turns speed and rate choices into Hz from the tempo. createParamMap lists the five loop ids,
 * then each row's steps from 1 to numSteps; isContain recovers row and step from an index by
 * division and remainder. One rateTable serves both loopSpeedRate and mode1ChoiceRate, with the
 * mode-1 entries after the loop speeds.
 */
#include "modulation/StepLfoData.h"

#include "modulation/ModParamConvert.h"

#include <cmath>

namespace
{
// Must equal the count of names in createParamMap's first loop, or every per-step index is
// shifted.
constexpr int numLoopParams = 5;
constexpr int maxWave = 12;
constexpr int numStepRows = 5;
const char* const stepRowNames[numStepRows] { "w", "vl", "m1_r", "m2_r", "on" };

// Steps per bar and a factor: dotted values 2/3 (exactly, so that they stay on the dotted grid),
// triplets 1.5. The loop speeds first, then the mode-1 step rates from "1/64".
struct RatePair
{
    float stepsPerBar;
    double factor;
};

constexpr double dotted = 2.0 / 3.0;

// One entry fewer than the two counts together, because mode-1 choice 0 means "no rate" and has no
// entry.
constexpr std::array<RatePair, StepLfoData::numSpeeds + StepLfoData::numMode1Choices - 1> rateTable { {
    { 32, 1 },     { 16, 1.5f },    { 32, dotted },   { 16, 1 },       { 8, 1.5f },   { 16, dotted },  { 8, 1 },
    { 4, 1.5f },   { 8, dotted },   { 4, 1 },         { 2, 1.5f },     { 4, dotted }, { 2, 1 },        { 1, 1.5f },
    { 2, dotted }, { 1, 1 },        { 0.5f, 1.5f },   { 1, dotted },   { 0.5f, 1 },   { 0.25f, 1.5f }, { 0.5f, dotted },
    { 0.25f, 1 },  { 0.125f, 1 },   { 0.0625f, 1 },   { 0.03125f, 1 },

    { 64, 1 },     { 32, 1.5f },    { 64, dotted },   { 32, 1 },       { 16, 1.5f },  { 32, dotted },  { 16, 1 },
    { 8, 1.5f },   { 16, dotted },  { 8, 1 },         { 4, 1.5f },     { 8, dotted }, { 4, 1 },        { 2, 1.5f },
    { 4, dotted }, { 2, 1 },        { 1, 1.5f },      { 2, dotted },   { 1, 1 },      { 0.5f, 1.5f },  { 1, dotted },
    { 0.5f, 1 },   { 0.25f, 1.5f }, { 0.5f, dotted }, { 0.25f, 1 },
} };
}

double StepLfoData::loopSpeedRate (int speed, double bpm) noexcept
{
    const auto& pair = rateTable[(size_t) juce::jlimit (0, numSpeeds - 1, speed)];
    // bpm / 240 is bars per second at four beats a bar; e.g. {16, 1} at 120 bpm gives 16 * 120 /
    // 240 = 8 Hz.
    return std::abs (pair.factor * (double) pair.stepsPerBar * bpm / 240.0);
}

float StepLfoData::mode1ChoiceRate (int choice, float bpm) noexcept
{
    // 0 Hz makes the engine's rateOfStep fall back to the loop speed's rate.
    if (choice < 1)
        return 0.0f;

    // Choice 1 reads the first mode-1 entry at index numSpeeds; choices past the end clamp to the
    // last entry.
    const auto& pair = rateTable[(size_t) (numSpeeds - 1 + juce::jmin (choice, numMode1Choices - 1))];
    return std::abs ((float) pair.factor * pair.stepsPerBar * bpm / 240.0f);
}

StepLfoData::StepLfoData()
{
    for (size_t k = 0; k < numSteps; ++k)
    {
        wave[k].store (0);
        level[k].store (0.0f);
        mode1Rate[k].store (0);
        mode2Rate[k].store (1.0f);
        // A step counts as on while this is above 0; new steps start on.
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

    // Row r's step k (from 1) gets index 5 + r * numSteps + (k - 1).
    for (auto* row : stepRowNames)
        for (int k = 1; k <= numSteps; ++k)
            list.add (prefix + row + juce::String (k));

    ids.setIds (list);
}

float StepLfoData::mode2Multiplier (float value) noexcept
{
    // Upper half maps to 1..20 and lower half to 0.1..1; e.g. 0.75 gives 1 + 19 * 0.5 = 10.5 and
    // 0.25 gives 0.1 + 0.9 * 0.5 = 0.55.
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
            case 0:
                speed.store (toIndex (value, 0, numSpeeds - 1));
                speedChanged.store (true);
                break;
            case 1: start.store (toIndex (value, 0, numSteps - 1)); break;
            case 2: size.store (toIndex (value, 0, numSteps - 1)); break;
            case 3: rateMode.store (toIndex (value, 0, 1)); break;
            default: swing.store (toUnit (value, 0.5f)); break;
        }

        return true;
    }

    // E.g. "vl3" has index 5 + numSteps + 2, so row 1 and step 2.
    const auto step = (size_t) ((index - numLoopParams) % numSteps);

    switch ((index - numLoopParams) / numSteps)
    {
        case 0: wave[step].store (toIndex (value, 0, maxWave)); break;
        case 1: level[step].store (toUnit (value, 0.0f)); break;
        case 2:
            mode1Rate[step].store (toIndex (value, 0, numMode1Choices - 1));
            // Only this row raises a flag, because mode1RateHz also depends on the tempo and the
            // engine recomputes it.
            mode1RatesChanged.store (true);
            break;
        case 3: mode2Rate[step].store (mode2Multiplier (toUnit (value, 0.5f))); break;
        // Row 4, the "on" row.
        default: on[step].store (toUnit (value, 1.0f)); break;
    }

    return true;
}
