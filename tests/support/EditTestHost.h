#pragma once

#include "support/BareParamHost.h"

#include <vector>

// A bare processor on the parameter base for the edit operations: values by index, the
// "uistate" knobs, fixed seeds and the ids its listener is told about.
class EditTestHost : public BareParamHost
{
public:
    explicit EditTestHost (juce::int64 seed = 1234)
    {
        buildState();

        editRandom.setSeed (seed);
        paramRandomizer.setSeed (seed);
        changedIds.reserve (4096);
    }

    void parameterChanged (const juce::String& id, float) override
    {
        if (paramStateReady && changedIds.size() < changedIds.capacity())
            changedIds.push_back (id);
    }

    void set (int index, float v) { setValueToValueTree (index, v); }

    void seedRandomizer (juce::int64 seed) { paramRandomizer.setSeed (seed); }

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
};
