#pragma once

#include "params/OrvParamBase.h"

#include <vector>

// A bare processor on the parameter base for the edit operations: values by index, the
// "uistate" knobs, fixed seeds and the ids its listener is told about.
class EditTestHost : public juce::AudioProcessor,
                     public OrvParamBase
{
public:
    explicit EditTestHost (juce::int64 seed = 1234)
    {
        valueTreeState = std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager);
        makeMyParamState();
        paramStateReady = true;

        editRandom.setSeed (seed);
        paramRandomizer.setSeed (seed);
        changedIds.reserve (4096);
    }

    void parameterChanged (const juce::String& id, float) override
    {
        if (paramStateReady && changedIds.size() < changedIds.capacity())
            changedIds.push_back (id);
    }

    // Makes the parameter state write pending values into its tree now, as its timer would.
    void flushState() { valueTreeState->copyState(); }

    float value (int index) const
    {
        auto v = -1.0f;
        getValueFromValueTree (v, index);
        return v;
    }

    void set (int index, float v) { setValueToValueTree (index, v); }

    void setKnob (const char* name, const juce::var& v) { getUiStateTree().setProperty (name, v, nullptr); }

    std::vector<float> values (int first, int count) const
    {
        std::vector<float> result;
        for (int i = 0; i < count; ++i)
            result.push_back (value (first + i));
        return result;
    }

    std::vector<float> allValues() const { return values (0, numParams); }

    std::vector<juce::String> changedIds;

    const juce::String getName() const override { return "edit test host"; }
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
