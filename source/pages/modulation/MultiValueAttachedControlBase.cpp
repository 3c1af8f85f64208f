/*
 * Passes parameter changes to a derived control on the message thread. A change on the message
 * thread calls setValue at once; a change from any other thread stores the value in that id's
 * atomic slot and posts one update, which then applies all ids with their latest values.
 * setNewUnnormalisedValue sends a control's value back the other way.
 */
#include "pages/modulation/MultiValueAttachedControlBase.h"

MultiValueAttachedControlBase::MultiValueAttachedControlBase (juce::AudioProcessorValueTreeState& stateToUse,
                                                              juce::StringArray idsToUse)
    : state (stateToUse), ids (std::move (idsToUse)), latestValues (new std::atomic<float>[(size_t) ids.size()])
{
    // Slot i belongs to ids[i] and starts at 0 until a change or sendInitialUpdate sets it.
    for (int i = 0; i < ids.size(); ++i)
    {
        latestValues[(size_t) i] = 0.0f;
        state.addParameterListener (ids[i], this);
    }
}

MultiValueAttachedControlBase::~MultiValueAttachedControlBase() { removeListener(); }

void MultiValueAttachedControlBase::removeListener()
{
    // The exchange makes a second call do nothing, so the destructor's call after the derived
    // class's is harmless.
    if (! std::exchange (listening, false))
        return;

    for (const auto& id : ids)
        state.removeParameterListener (id, this);

    // A posted update would otherwise still call setValue after listening stopped.
    cancelPendingUpdate();
}

void MultiValueAttachedControlBase::sendInitialUpdate()
{
    // Ids the state has no parameter for are skipped.
    for (const auto& id : ids)
        if (const auto* raw = state.getRawParameterValue (id))
            parameterChanged (id, raw->load());
}

void MultiValueAttachedControlBase::parameterChanged (const juce::String& id, float value)
{
    const auto index = ids.indexOf (id);

    if (index < 0)
        return;

    latestValues[(size_t) index] = value;

    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        cancelPendingUpdate();
        setValue (id, value);
    }
    else
    {
        triggerAsyncUpdate();
    }
}

void MultiValueAttachedControlBase::handleAsyncUpdate()
{
    // Every id is applied, also those that did not change since the last update.
    for (int i = 0; i < ids.size(); ++i)
        setValue (ids[i], latestValues[(size_t) i].load());
}

void MultiValueAttachedControlBase::setNewUnnormalisedValue (const juce::String& id, float value)
{
    auto* parameter = state.getParameter (id);

    if (parameter == nullptr)
        return;

    // The value is converted to 0..1 and clamped there, so a value outside the range sets the
    // nearest end.
    const auto normalised = juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (value));

    // Only a real change reaches the host, so repeating the held value sends no notification.
    if (! juce::approximatelyEqual (parameter->getValue(), normalised))
        parameter->setValueNotifyingHost (normalised);
}
