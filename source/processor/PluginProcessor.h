#pragma once

#include "params/OrvParamBase.h"
#include "params/PluginSettingState.h"

#include <juce_audio_processors/juce_audio_processors.h>

class Vuvedo2AudioProcessor : public juce::AudioProcessor,
                              public OrvParamBase,
                              public PluginSettingState
{
public:
    Vuvedo2AudioProcessor();
    ~Vuvedo2AudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void timerCallback (int timerId) override;
    void parameterChanged (const juce::String& parameterId, float newValue) override;

    // The processor's one-shot timers.
    enum TimerIds
    {
        firstStateLoadTimer = 6,
        numTimers = 9
    };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vuvedo2AudioProcessor)
};
