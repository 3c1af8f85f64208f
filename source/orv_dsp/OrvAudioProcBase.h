#pragma once

#include "orv_dsp/ModDisplayValue.h"
#include "orv_dsp/OrvPlainAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <tuple>
#include <vector>

class OrvRootScaleHandler;

// Base of the engines that the processor drives by direct calls (the main engine and the
// modulation host).
class OrvAudioProcBase : public OrvPlainAudioProcessor
{
public:
    OrvAudioProcBase();
    ~OrvAudioProcBase() override;

    using OrvPlainAudioProcessor::processBlock;

    virtual void prepare (juce::dsp::ProcessSpec& newSpec);
    virtual void process (const juce::dsp::ProcessContextReplacing<float>& context);

    // The main engine's block call.
    virtual void processBlock (juce::MidiBuffer& midiIn, juce::MidiBuffer& midiOut, OrvRootScaleHandler& scale,
                               std::array<ModDisplayPair, 4>& modDisplayValues,
                               std::vector<std::tuple<int, int>>& transposeKeys, std::tuple<int, int>& bcKey,
                               juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int& numSamples);

    virtual void parameterChanged (const juce::String& parameterId, float newValue);
    virtual void setBpm (float newBpm);

protected:
    // Placeholders until the first prepare.
    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    double bpm = 10.0;

    // Transport state of the main engine.
    bool cubaseFlag = false;
    bool waitForBeat = true;
    std::atomic<int> midiCh { 1 }; // set from the message thread
    bool loopHold = false;
    bool resetPending = false;
    int rePhaseCountdown = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvAudioProcBase)
};
