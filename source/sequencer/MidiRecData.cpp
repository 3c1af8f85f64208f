#include "sequencer/MidiRecData.h"

#include <cmath>

// An integer written from the audio thread. Posting a change message there would lock and allocate,
// so the writer only bumps a counter; the processor's request poll tells the listeners on the message
// thread, so that nothing polls for a number that only changes while audio runs.
class MidiRecData::AudioSafeIntValueSource final : public juce::Value::ValueSource
{
public:
    juce::var getValue() const override
    {
        if (! hasNumber.load())
            return {};

        return number.load();
    }

    void setValue (const juce::var& newValue) override
    {
        const int newNumber = newValue;
        hasNumber.store (true);

        if (number.exchange (newNumber) != newNumber)
            changeCount.fetch_add (1);
    }

    bool deliverChange()
    {
        const auto count = changeCount.load();

        if (count == notifiedCount)
            return false;

        notifiedCount = count;
        sendChangeMessage (true);
        return true;
    }

private:
    std::atomic<int> number { 0 };
    std::atomic<bool> hasNumber { false };
    std::atomic<juce::uint32> changeCount { 0 };
    juce::uint32 notifiedCount = 0;
};

MidiRecData::MidiRecData()
    : recStateSource (new AudioSafeIntValueSource())
{
    recState.referTo (juce::Value (recStateSource.get()));
}

MidiRecData::~MidiRecData() = default;

void MidiRecData::createParamMap() { paramIds.setIds ({ "record_leng" }); }

void MidiRecData::setParamVal (const juce::String& id, float value)
{
    if (paramIds.indexOf (id) != 0)
        return;

    // A host may hand over anything; a value outside the parameter's range must not turn into an
    // undefined conversion or a negative length.
    if (! std::isfinite (value))
        return;

    recordLength.store ((int) juce::jlimit (0.0f, (float) maxRecordLength, value));
}

void MidiRecData::setRecState (int state) { recState = state; }

int MidiRecData::getRecState() const { return recState.getValue(); }

bool MidiRecData::deliverRecState() { return recStateSource->deliverChange(); }
