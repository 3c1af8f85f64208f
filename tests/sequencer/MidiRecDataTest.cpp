/*
 * Tests MidiRecData. Its parameter path stores only the record length, truncated and clamped. Its
 * recState value is written from another thread but reaches listeners only when deliverRecState is
 * called and the state differs from the last one delivered.
 */
#include "params/VuvEDO2_ParamProfile.h"
#include "sequencer/MidiRecData.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// Pumps the message queue for the given time, sleeping 1 ms whenever it is empty, so any change
// posted asynchronously would reach listeners before the checks that follow.
void runMessageLoopFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// Counts valueChanged calls and keeps the last value seen.
struct CountingListener : juce::Value::Listener
{
    void valueChanged (juce::Value& v) override
    {
        ++calls;
        lastSeen = v.getValue();
    }

    int calls = 0;
    int lastSeen = -1;
};
}

TEST (MidiRecData, StoresTheRecordLengthParameterOnly)
{
    MidiRecData model;
    EXPECT_FALSE (model.isContain ("record_leng", 5.0f)) << "no ids before the map is made";

    model.createParamMap();
    model.createParamMap();
    // Parameter 1372 of the profile is the record length id, so the map and the profile agree.
    const auto id = VuvEDO2_ParamProfile().getParamID (1372);
    EXPECT_EQ (id, "record_leng");

    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();

    // value offered, length stored (kept from the row before when the value is not a number)
    const std::vector<std::pair<float, int>> cases {
        { 0.0f, 0 }, { 1.0f, 1 }, { 8.9f, 8 },  { 128.0f, 128 }, { 7.0f, 7 },
        { nan, 7 },  { inf, 7 },  { -3.0f, 0 }, { 200.0f, 128 },
    };

    // Values are truncated and clamped to 0..128 (8.9 gives 8, 200 gives 128, -3 gives 0), while
    // NaN and infinity leave the earlier 7.
    for (const auto& [value, stored] : cases)
    {
        EXPECT_TRUE (model.isContain (id, value));
        EXPECT_EQ (model.recordLength.load(), stored) << "value " << value;
    }

    // Near-miss and foreign ids are refused and leave the length at 128.
    EXPECT_FALSE (model.isContain ("record_len", 3.0f));
    EXPECT_FALSE (model.isContain ("bc_seqsize", 3.0f));
    EXPECT_EQ (model.recordLength.load(), 128);
}

TEST (MidiRecData, StateWrittenOnAnotherThreadReachesListenersAtDeliveryOnlyWhenItChanges)
{
    MidiRecData model;
    // A fresh recState holds no value, which getRecState reads as 0.
    EXPECT_TRUE (model.recState.getValue().isVoid());
    EXPECT_EQ (model.getRecState(), 0);

    // The panel listens through a value of its own that refers to the model's.
    juce::Value panelValue;
    panelValue.referTo (model.recState);
    CountingListener listener;
    panelValue.addListener (&listener);

    const auto writeOnAudioThread = [&] (std::initializer_list<int> states)
    {
        std::thread audio (
            [&]
            {
                for (auto s : states)
                    model.setRecState (s);
            });
        audio.join();
    };

    writeOnAudioThread ({ 0, 0 });
    // Writing 0 over the implied 0 is no change, so there is nothing to deliver.
    EXPECT_FALSE (model.deliverRecState());
    runMessageLoopFor (50);
    EXPECT_EQ (listener.calls, 0);

    writeOnAudioThread ({ 1 });
    runMessageLoopFor (50);
    EXPECT_EQ (listener.calls, 0) << "never called on the writing thread, nor before delivery";
    // The panel's value already reads 1 because it refers to the same underlying value; only the
    // notification waits for delivery.
    EXPECT_EQ ((int) panelValue.getValue(), 1);
    EXPECT_TRUE (model.deliverRecState());
    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ (listener.lastSeen, 1);
    EXPECT_FALSE (model.deliverRecState()) << "each change is told once";

    writeOnAudioThread ({ 1, 1, 1 });
    EXPECT_FALSE (model.deliverRecState());
    EXPECT_EQ (listener.calls, 1);

    writeOnAudioThread ({ 0 });
    EXPECT_TRUE (model.deliverRecState());
    EXPECT_EQ (listener.calls, 2);
    EXPECT_EQ (listener.lastSeen, 0);

    panelValue.removeListener (&listener);
}
