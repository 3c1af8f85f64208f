#include "sequencer/MidiTrigData.h"

void MidiTrigData::createParamMap() { paramIds.setIds ({ "transp_miditp", "mtrig_onoff", "mtrig_mode" }); }

bool MidiTrigData::isContain (const juce::String& id, float value)
{
    switch (paramIds.indexOf (id))
    {
        case 0: transposeOn = value > 0.0f; return true;
        case 1: triggerOn = value > 0.0f; return true;
        // A restored state can hold anything here, NaN included; keep the mode a known one.
        case 2: triggerMode = value >= 1.0f ? 1 : 0; return true;
        default: return false;
    }
}
