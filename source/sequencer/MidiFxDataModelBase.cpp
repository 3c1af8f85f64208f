/*
 * Passes the value to setParamVal only for this model's own ids.
 */
#include "sequencer/MidiFxDataModelBase.h"

bool MidiFxDataModelBase::isContain (const juce::String& id, float value)
{
    if (paramIds.indexOf (id) < 0)
        return false;

    setParamVal (id, value);
    return true;
}
