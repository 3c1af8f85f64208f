#pragma once

#include "params/OrvParamIdMap.h"

#include <juce_core/juce_core.h>

#include <atomic>

// The switches of the MIDI input keys. Written from the parameter routing on any thread and from the
// chainer page and the session loader; the audio thread reads them as relaxed atomics.
class MidiTrigData
{
public:
    MidiTrigData() = default;

    void createParamMap();

    // Stores the value if the id is one of ours and tells whether it was.
    bool isContain (const juce::String& id, float value);

    std::atomic<bool> transposeOn { false };
    std::atomic<bool> triggerOn { false };
    std::atomic<int> triggerMode { 0 }; // 0 toggle, 1 gate
    std::atomic<bool> midiBcOn { false };

private:
    OrvParamIdMap paramIds;

    JUCE_DECLARE_NON_COPYABLE (MidiTrigData)
};
