#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/KeyMapAndSnapshots.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
float paramValue (const Vuvedo2AudioProcessor& p, const juce::String& id)
{
    float v = -1.0f;
    p.getValueFromValueTree (v, p.getParamIds().indexOf (id));
    return v;
}

// Records the parameter changes it hears, in their order.
struct ChangeLog : juce::AudioProcessorValueTreeState::Listener
{
    void parameterChanged (const juce::String& id, float v) override
    {
        ids.add (id);
        values.push_back (v);
    }

    juce::StringArray ids;
    std::vector<float> values;
};

// Transpose keys from 60 and chainer snapshot keys from 36.
class KeyTimers : public ::testing::Test
{
protected:
    KeyTimers()
    {
        p.prepareToPlay (48000.0, 512);
        p.setValueToValueTree (p.getParamIds().indexOf ("transp_miditp"), 1.0f);
    }

    // One block on a thread of its own, as the host's audio thread plays it.
    void playKeysOnAudioThread (std::initializer_list<int> notes)
    {
        std::thread audio (
            [&]
            {
                juce::AudioBuffer<float> buffer (2, 512);
                juce::MidiBuffer midi;
                auto sample = 0;
                for (auto key : notes)
                    midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), sample += 10);
                p.processBlock (buffer, midi);
            });
        audio.join();
    }

    Vuvedo2AudioProcessor p;
    const ScopedKeyMap keys { p, 36 };
};
} // namespace

TEST_F (KeyTimers, AChainerKeyStartsItsTimerAtOnceAndATransposeKeyIsTakenAtTheNextTurnOfTheMessageLoop)
{
    playKeysOnAudioThread ({ 63, 38, 67 });

    // The message thread runs nothing meanwhile: no poll of its own can have started the chainer's timer.
    ASSERT_TRUE (waitWithoutMessages ([&] { return p.isTimerRunning (p.bcKeyTimer); }));
    EXPECT_EQ (p.getTimerInterval (p.bcKeyTimer), 10);

    // The transposition needs no timer: it comes with the first messages, ahead of the chainer key, which waits
    // for its 10 ms timer. Their order, not the time between them, is what a loaded machine keeps.
    ChangeLog log;
    auto& state = *p.getValueTreeState();
    state.addParameterListener ("transp_tp", &log);
    state.addParameterListener ("bc_seqsnap", &log);

    EXPECT_TRUE (pumpMessagesUntil ([&] { return paramValue (p, "bc_seqsnap") == 2.0f; }));
    EXPECT_EQ (paramValue (p, "transp_tp"), 7.0f);
    EXPECT_EQ (log.ids, juce::StringArray ({ "transp_tp", "bc_seqsnap" }));

    state.removeParameterListener ("transp_tp", &log);
    state.removeParameterListener ("bc_seqsnap", &log);
}

TEST_F (KeyTimers, ChainerKeysOfSuccessiveBlocksAreAppliedInTheirOrder)
{
    ChangeLog log;
    p.getValueTreeState()->addParameterListener ("bc_seqsnap", &log);

    playKeysOnAudioThread ({ 38 });
    playKeysOnAudioThread ({ 42 });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.values.size() >= 2; }));
    EXPECT_EQ (log.values, (std::vector<float> { 2.0f, 6.0f }));

    p.getValueTreeState()->removeParameterListener ("bc_seqsnap", &log);
}

// The message thread writes a key back to its parameter after the audio thread has put it in force; by then
// a newer key or a host's write may be in force, and writing the older key back would undo it.
TEST_F (KeyTimers, AKeyIsNotWrittenBackOverATranspositionPutInForceAfterIt)
{
    playKeysOnAudioThread ({ 63 });
    ASSERT_EQ (p.getOctSwgTranspData().transpose.load(), 3);

    std::thread audio (
        [this] { p.getParameters()[p.getParamIds().indexOf ("transp_tp")]->setValueNotifyingHost (20.0f / 24.0f); });
    audio.join();
    ASSERT_EQ (p.getOctSwgTranspData().transpose.load(), 20);

    p.timerCallback (Vuvedo2AudioProcessor::transposeKeyTimer);
    EXPECT_EQ (p.getOctSwgTranspData().transpose.load(), 20);
    EXPECT_EQ (paramValue (p, "transp_tp"), 20.0f);

    // A key still in force is written back.
    playKeysOnAudioThread ({ 65 });
    p.timerCallback (Vuvedo2AudioProcessor::transposeKeyTimer);
    EXPECT_EQ (paramValue (p, "transp_tp"), 5.0f);
}
