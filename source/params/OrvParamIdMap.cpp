/*
 * Stores the id list and rebuilds a hash map from each id to its index on every setIds call; with
 * duplicate ids the last index wins.
 */
#include "params/OrvParamIdMap.h"

void OrvParamIdMap::setIds (const juce::StringArray& newIds)
{
    ids = newIds;
    positions.clear();
    positions.remapTable (juce::jmax (101, ids.size() * 2));

    for (int i = 0; i < ids.size(); ++i)
        positions.set (ids[i], i);
}

int OrvParamIdMap::indexOf (const juce::String& id) const noexcept
{
    return positions.contains (id) ? positions[id] : -1;
}
