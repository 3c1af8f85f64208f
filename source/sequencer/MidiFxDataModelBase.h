#pragma once

#include "params/OrvParamIdMap.h"

#include <juce_core/juce_core.h>

// Base of the MIDI-effect data models: a model owns an ordered list of parameter ids and
// stores the values of its own parameters as the processor offers them.
class MidiFxDataModelBase
{
public:
    MidiFxDataModelBase() = default;
    virtual ~MidiFxDataModelBase() = default;

    virtual void createParamMap() = 0;

    // Stores the value and returns true when the id is one of this model's; otherwise changes nothing.
    virtual bool isContain (const juce::String& id, float value);

    virtual void setParamVal (const juce::String& id, float value) = 0;
    virtual void updateModActiveStates (int) {}
    virtual void updateVtState() {}

protected:
    OrvParamIdMap paramIds;

private:
    JUCE_DECLARE_NON_COPYABLE (MidiFxDataModelBase)
};
