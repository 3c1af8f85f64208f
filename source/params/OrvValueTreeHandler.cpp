/*
 * Reads a parameter's current value through its cached raw atomic and writes one through the
 * parameter object, each addressed by table index.
 */
#include "params/OrvValueTreeHandler.h"

OrvValueTreeHandler::OrvValueTreeHandler() = default;
OrvValueTreeHandler::~OrvValueTreeHandler() = default;

void OrvValueTreeHandler::getValueFromValueTree (float& value, int index) const
{
    if (! juce::isPositiveAndBelow (index, numParams))
        return;

    if (auto* raw = rawValuesByIndex[(size_t) index])
        value = raw->load (std::memory_order_relaxed);
}

void OrvValueTreeHandler::setValueToValueTree (int index, float value)
{
    if (! juce::isPositiveAndBelow (index, numParams))
        return;

    if (auto* param = paramsByIndex[(size_t) index])
        param->setValueNotifyingHost (param->convertTo0to1 (value));
}
