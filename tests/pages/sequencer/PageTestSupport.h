#pragma once

#include "support/BareParamHost.h"
#include "support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The parameter state on a bare parameter base, with the undo manager the pages write into.
class PageParamHost : public BareParamHost
{
public:
    PageParamHost() { buildState(); }

    void parameterChanged (const juce::String&, float) override {}

    juce::AudioProcessorValueTreeState& state() { return *valueTreeState; }
    juce::RangedAudioParameter& param (const juce::String& id) { return *valueTreeState->getParameter (id); }
    float get (const juce::String& id) { return valueTreeState->getRawParameterValue (id)->load(); }

    // As the host's automation writes a parameter.
    void automate (const juce::String& id, float value)
    {
        auto& p = param (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }
};

// Counts the writes that reach one parameter.
class WriteCounter : private juce::AudioProcessorParameter::Listener
{
public:
    explicit WriteCounter (juce::AudioProcessorParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }

    ~WriteCounter() override { parameter.removeListener (this); }

    int writes = 0;

private:
    void parameterValueChanged (int, float) override { ++writes; }
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& parameter;
};

// A mouse event as a real mouse delivers it to the component, the position in the component's coordinates.
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                 juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1,
                                 juce::Point<float> downAt = {}, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             mods,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             dragged ? downAt : position,
             now,
             clicks,
             dragged };
}

// Clicks a button as the toolkit does after a mouse click and waits until the click has been handled.
inline bool clickAndWait (juce::Button& button)
{
    struct Seen : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { done = true; }
        bool done = false;
    } seen;

    button.addListener (&seen);
    button.triggerClick();
    const auto handled = pumpMessagesUntil ([&] { return seen.done; });
    button.removeListener (&seen);
    return handled;
}
