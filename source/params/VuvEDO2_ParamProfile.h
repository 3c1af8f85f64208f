#pragma once

#include "params/ParamLayout.h"

#include <juce_core/juce_core.h>

// The single definition of every host parameter: id, display name, range and default per index.
// Built once in the constructor and read-only afterwards, so any thread may read it without a lock.
class VuvEDO2_ParamProfile
{
public:
    static constexpr int numParams = ParamLayout::numParams;

    VuvEDO2_ParamProfile();

    void makeMyParamProfiles();

    // An index outside 0..numParams - 1 gives an empty id or name, the default 0..1 range and 0.
    juce::String getParamID (int index) const;
    juce::String getParamName (int index) const;
    juce::NormalisableRange<float> getValRange (int index) const;
    float getDefVal (int index) const;

    juce::Array<int> nonAutomatableList;

private:
    void setRow (int index, const juce::String& id, const juce::String& name, float end, float interval, float defVal);

    juce::Array<juce::String> paramIDList;
    juce::Array<juce::String> paramNameList;
    juce::Array<juce::NormalisableRange<float>> valRangeList;
    juce::Array<float> defValList;

    JUCE_LEAK_DETECTOR (VuvEDO2_ParamProfile)
};
