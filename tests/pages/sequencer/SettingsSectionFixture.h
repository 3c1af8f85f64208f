#pragma once

#include "editor/EditorTestHub.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <vector>

// A processor that remembers every output channel it was given.
class ChannelLoggingProcessor : public Vuvedo2AudioProcessor
{
public:
    void setMidiCh (int channel) override
    {
        channels.push_back (channel);
        Vuvedo2AudioProcessor::setMidiCh (channel);
    }

    std::vector<int> channels;
};

// A section of the settings column inside a stand-in editor around a real processor.
class SettingsSectionFixture : public ::testing::Test
{
protected:
    juce::AudioProcessorValueTreeState& state() { return *processor.getValueTreeState(); }
    juce::ValueTree uiState() { return processor.getUiStateTree(); }
    float param (const juce::String& id) { return state().getRawParameterValue (id)->load(); }

    void setParam (const juce::String& id, float value)
    {
        auto* p = state().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }


    template <typename Condition>
    bool pumpUntil (Condition done, int ms = 10000)
    {
        return pumpMessagesUntil (done, ms);
    }

    SettingsSectionFixture() { hub.setVisible (true); }

    ChannelLoggingProcessor processor;
    EditorTestHub hub { 960, 605, &processor };
};
