#pragma once

#include "params/OrvParamIdMap.h"
#include "params/ParamLayout.h"

#include <array>
#include <atomic>

// The step-LFO parameters of one modulator slot that reach its engine, written by parameter
// changes on any thread and read on the audio thread. The wave selector and the step locks are
// the page's own and have no field here.
class StepLfoData
{
public:
    static constexpr int numSteps = ParamLayout::stepLfoSteps;

    StepLfoData();

    // newSlotIndex 0..3; the ids are those of slot number newSlotIndex + 1.
    void createParamMap (int newSlotIndex);

    // Stores the value when the id is one of this model's; false otherwise. Never blocks.
    bool isContain (const juce::String& id, float value);

    const juce::StringArray& getParamIdList() const noexcept { return ids.getIds(); }

    // The step-rate multiplier of a rate-mode-2 knob value: 0.1..1 below the centre, 1..20 above.
    static float mode2Multiplier (float value) noexcept;

    static constexpr int numSpeeds = 25;
    static constexpr int numMode1Choices = 26; // 0 is "Slave": the step runs at the loop speed

    // Steps per second of loop speed 0..24 ("1/32" .. "32/1") at the tempo, in double precision.
    static double loopSpeedRate (int speed, double bpm) noexcept;

    // Wave cycles per second of mode-1 choice 1..25 ("1/64" .. "4/1") at the tempo; 0 for "Slave".
    static float mode1ChoiceRate (int choice, float bpm) noexcept;

    int slotIndex = 0;

    std::array<std::atomic<int>, numSteps> wave;
    std::array<std::atomic<float>, numSteps> level;
    std::array<std::atomic<int>, numSteps> mode1Rate;
    std::array<std::atomic<float>, numSteps> mode2Rate;
    std::array<std::atomic<float>, numSteps> on;

    // Written by the engine from the mode-1 rate choices and the tempo; 0 for "Slave".
    std::array<std::atomic<float>, numSteps> mode1RateHz;

    std::atomic<int> rateMode { 0 };
    std::atomic<int> speed { 9 };
    std::atomic<int> start { 0 };
    std::atomic<int> size { 15 };
    std::atomic<float> swing { 0.5f };

    // Raised initially and by the writes they name; the engine clears a flag before it reads.
    std::atomic<bool> speedChanged { true };
    std::atomic<bool> mode1RatesChanged { true };

private:
    OrvParamIdMap ids;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepLfoData)
};
