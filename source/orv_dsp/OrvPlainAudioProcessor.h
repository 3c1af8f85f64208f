#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// An audio processor used as a plain object: the engines take its interface but are never handed to a
// host. Of the audio processor's own operations it answers no name, no MIDI, no editor, no tail and no
// programs, and the rest do nothing.
class OrvPlainAudioProcessor : public juce::AudioProcessor
{
public:
    OrvPlainAudioProcessor();
    ~OrvPlainAudioProcessor() override;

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
};
