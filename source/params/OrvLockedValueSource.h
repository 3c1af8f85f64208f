#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The source of a juce::Value that threads other than the message thread may read and write: the host's
// state calls do, while the editor shows the same value. Listeners still hear of changes asynchronously
// on the message thread.
class OrvLockedValueSource : public juce::Value::ValueSource
{
public:
    explicit OrvLockedValueSource (const juce::var& initialValue)
        : value (initialValue)
    {
    }

    juce::var getValue() const override
    {
        const juce::ScopedLock sl (lock);
        return value;
    }

    void setValue (const juce::var& newValue) override
    {
        {
            const juce::ScopedLock sl (lock);

            if (newValue.equalsWithSameType (value))
                return;

            value = newValue;
        }

        sendChangeMessage (false);
    }

    static juce::Value makeValue (const juce::var& initialValue)
    {
        return juce::Value (new OrvLockedValueSource (initialValue));
    }

private:
    juce::CriticalSection lock;
    juce::var value;
};
