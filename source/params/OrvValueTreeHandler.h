#pragma once

#include "params/VuvEDO2_ParamProfile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

// Owns the parameter state and reads and writes parameters by table index in natural units.
class OrvValueTreeHandler
{
public:
    static constexpr int numParams = ParamLayout::numParams;

    OrvValueTreeHandler();
    virtual ~OrvValueTreeHandler();

    virtual juce::AudioProcessorValueTreeState* getValueTreeState() = 0;

    // Lock-free: the session writer may call it on a host thread.
    void getValueFromValueTree (float& value, int index) const;
    void setValueToValueTree (int index, float value);

    juce::UndoManager& getUndoManager() noexcept { return undoManager; }
    const VuvEDO2_ParamProfile& getParamProfile() const noexcept { return paramProfile; }
    const juce::StringArray& getParamIds() const noexcept { return paramIds; }

    // A handle on the "MidiBc" tree, which the chainer section shares.
    juce::ValueTree getMidiBcTree() const { return midiBcTree; }

protected:
    std::unique_ptr<juce::AudioProcessorValueTreeState> valueTreeState;
    juce::UndoManager undoManager { 30000, 30 };
    VuvEDO2_ParamProfile paramProfile;
    std::atomic<bool> paramStateReady { false };
    juce::StringArray paramIds;
    juce::ValueTree midiBcTree;
    juce::CriticalSection paramLock;

    // Filled once the parameters are registered, so index access needs no id lookup.
    std::array<juce::RangedAudioParameter*, numParams> paramsByIndex {};
    std::array<std::atomic<float>*, numParams> rawValuesByIndex {};

private:
    JUCE_DECLARE_NON_COPYABLE (OrvValueTreeHandler)
};
