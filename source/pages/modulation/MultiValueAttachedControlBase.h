#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

// Listens to several parameters by id and hands their values to the message thread: a change on the
// message thread is applied at once, one from any other thread only records the id's latest value (one
// atomic per id) and posts an update, so a burst of automation is applied once with the latest values.
class MultiValueAttachedControlBase : private juce::AudioProcessorValueTreeState::Listener, private juce::AsyncUpdater
{
public:
    MultiValueAttachedControlBase (juce::AudioProcessorValueTreeState& state, juce::StringArray ids);
    ~MultiValueAttachedControlBase() override;

protected:
    // Applies a value, in the parameter's own units, to the control; message thread only.
    virtual void setValue (const juce::String& id, float value) = 0;

    void sendInitialUpdate();
    // Sets the parameter, telling the host, when the value differs from what it holds.
    void setNewUnnormalisedValue (const juce::String& id, float value);
    juce::RangedAudioParameter* getParameter (const juce::String& id) const { return state.getParameter (id); }
    // Stops listening; the derived class calls it first when it goes, so no change arrives half-destroyed.
    void removeListener();

    juce::AudioProcessorValueTreeState& state;
    const juce::StringArray ids;

private:
    void parameterChanged (const juce::String& id, float value) override;
    void handleAsyncUpdate() override;

    std::unique_ptr<std::atomic<float>[]> latestValues;
    bool listening = true;
};
