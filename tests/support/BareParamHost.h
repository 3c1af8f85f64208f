#pragma once

#include "params/OrvParamBase.h"
#include "support/SilentProcessor.h"

// A bare processor on the parameter base, without the sequencer: derived test hosts call buildState() from
// their own constructor, so that their parameterChanged already hears the registration.
class BareParamHost : public SilentProcessor, public OrvParamBase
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
};
