#pragma once

#include "params/OrvParamBase.h"

// A bare processor on the parameter base, without the sequencer: derived test hosts call buildState() from
// their own constructor, so that their parameterChanged already hears the registration.
class BareParamHost : public juce::AudioProcessor, public OrvParamBase
{
public:
    void buildState()
    {
        valueTreeState = std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager);
        makeMyParamState();
        paramStateReady = true;
    }

    // Makes the parameter state write pending values into its tree now, as its timer would.
    void flushState() { valueTreeState->copyState(); }

    float value (int index) const
    {
        auto v = -1.0f;
        getValueFromValueTree (v, index);
        return v;
    }

    const juce::String getName() const override { return "test host"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
