#pragma once

#include <juce_core/juce_core.h>

// The ordered parameter ids of one data model and a lookup from id to position. Filled once on
// the message thread while the processor is built; lookups afterwards neither allocate nor lock,
// so a parameter change may be matched on any thread, the audio thread included.
class OrvParamIdMap
{
public:
    void setIds (const juce::StringArray& newIds);

    // The id's position in the list, or -1 when the id is not in it.
    int indexOf (const juce::String& id) const noexcept;

    const juce::StringArray& getIds() const noexcept { return ids; }

private:
    juce::StringArray ids;
    juce::HashMap<juce::String, int> positions;
};
