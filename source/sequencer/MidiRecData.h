#pragma once

#include "sequencer/MidiFxDataModelBase.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

// The recorder model, shared by the processor, the recorder engine (audio thread) and the
// recorder panel (message thread).
class MidiRecData final : public MidiFxDataModelBase
{
public:
    static constexpr int maxRecordLength = 128;

    MidiRecData();
    ~MidiRecData();

    void createParamMap() override;
    void setParamVal (const juce::String& id, float value) override;

    // Any thread, the audio thread included: stores the number without locking or allocating;
    // listeners of recState hear of a change at the next deliverRecState.
    void setRecState (int state);
    int getRecState() const;

    // Message thread: tells recState's listeners of a number written since the last call; true if one was.
    bool deliverRecState();

    // Bars to record, 0 meaning the longest take.
    std::atomic<int> recordLength { 0 };

    // Set by the panel, cleared by the engine once the take is handed over or the arming is withdrawn.
    std::atomic<bool> recArmed { false };

    // A finished take waits for the drag.
    std::atomic<bool> recDone { false };

    // 1 while a transport run goes on, 0 once a take is handed over or the sequencer stops; starts empty.
    juce::Value recState;

private:
    class AudioSafeIntValueSource;
    juce::ReferenceCountedObjectPtr<AudioSafeIntValueSource> recStateSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiRecData)
};
