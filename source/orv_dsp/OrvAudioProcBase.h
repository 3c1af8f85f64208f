#pragma once

#include "orv_dsp/ModDisplayValue.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <tuple>
#include <vector>

class OrvRootScaleHandler;

// Base of the engines that the processor drives by direct calls (the main engine and the
// modulation host). It is an audio processor only for its interface and is never handed to a
// host; of the audio processor's own operations it answers no name, no MIDI, no editor, no tail
// and no programs, and the rest do nothing.
class OrvAudioProcBase : public juce::AudioProcessor
{
public:
    OrvAudioProcBase();
    ~OrvAudioProcBase() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    using juce::AudioProcessor::processBlock;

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
    float lastLoopPpq = -1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvAudioProcBase)
};
