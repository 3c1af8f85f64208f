#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>

// The small wave pictures of the modulator pages, in a 100 by 100 frame with y growing downwards, built once
// for the process and shared through a SharedResourcePointer; and the filled shape of one step-LFO step.
class LfoWavePath
{
public:
    static constexpr int numLfoWaves = 8;
    static constexpr int numStepLfoWaves = 13;

    LfoWavePath();

    // Copies; an index out of range gives an empty path.
    juce::Path getWavePath (int index) const;
    juce::Path getSLfoWavePath (int index) const;

    // The step's outline for its level 0..1 in the area (whose x and y the callers keep at 0); a wave outside
    // 0..12 gives an empty path.
    juce::Path getPathForWaveSlider (int wave, float level, juce::Rectangle<float>& area) const;

private:
    using StepShapeMaker = std::function<juce::Path (float level, juce::Rectangle<float> area)>;

    void createWaveformPath();

    std::array<juce::Path, numLfoWaves> lfoWaves;
    std::array<juce::Path, numStepLfoWaves> stepLfoWaves;
    std::array<StepShapeMaker, numStepLfoWaves> stepShapeMakers;
};
