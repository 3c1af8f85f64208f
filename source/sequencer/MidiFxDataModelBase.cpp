#include "sequencer/MidiFxDataModelBase.h"

bool MidiFxDataModelBase::isContain (const juce::String& id, float value)
{
    if (! paramIdList.contains (id))
        return false;

    setParamVal (id, value);
    return true;
}
