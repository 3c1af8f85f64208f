#include "processor/PluginProcessor.h"
#include "support/KeyMapAndSnapshots.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// Transpose keys from 60: key 60 + t puts transposition t in force.
constexpr int firstTransposeKey = 60;

// The parameter's listeners hear a change in the reverse order of their joining, so this one hears the
// write-back's change before the processor does: its key lands between the write-back's look at the key in
// force and the change coming back to the processor.
class KeyDuringWriteBack : public juce::AudioProcessorValueTreeState::Listener
{
public:
    KeyDuringWriteBack (Vuvedo2AudioProcessor& processor, std::vector<int> transpositions)
        : p (processor)
        , keys (std::move (transpositions))
    {
        p.getValueTreeState()->addParameterListener ("transp_tp", this);
    }

    ~KeyDuringWriteBack() override { p.getValueTreeState()->removeParameterListener ("transp_tp", this); }

    // One host block with the next key, as the audio thread plays it.
    void playNextKey()
    {
        std::thread audio (
            [this]
            {
                juce::AudioBuffer<float> buffer (2, 512);
                juce::MidiBuffer midi;
                midi.addEvent (juce::MidiMessage::noteOn (1, firstTransposeKey + keys[played], (juce::uint8) 100), 10);
                p.processBlock (buffer, midi);
            });
        audio.join();
        ++played;
    }

    bool allPlayed() const { return played == keys.size(); }
    int lastPlayed() const { return keys[played - 1]; }

    void parameterChanged (const juce::String&, float) override
    {
        if (! allPlayed())
            playNextKey();
    }

private:
    Vuvedo2AudioProcessor& p;
    const std::vector<int> keys;
    size_t played = 0;
};

float transposeParam (const Vuvedo2AudioProcessor& p)
{
    auto v = -1.0f;
    p.getValueFromValueTree (v, ParamLayout::transpose);
    return v;
}
} // namespace

// The audio thread puts a new key in force while the message thread writes the one before back to the
// parameter, key after key: the write-back never takes the transposition back to the older key, and the
// parameter ends up showing the last one.
TEST (TransposeKeyWriteBack, AKeyPutInForceDuringTheWriteBackOfTheOneBeforeStaysInForce)
{
    Vuvedo2AudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    p.setValueToValueTree (p.getParamIds().indexOf ("transp_miditp"), 1.0f);
    const ScopedKeyMap keyMap (p, 36, firstTransposeKey);

    KeyDuringWriteBack keys (p, { 3, 20, 0, 24, 7, 13, 5 });
    keys.playNextKey();

    while (! keys.allPlayed())
    {
        const auto before = keys.lastPlayed();
        p.timerCallback (Vuvedo2AudioProcessor::transposeKeyTimer);
        ASSERT_NE (keys.lastPlayed(), before) << "no write-back ran";
        EXPECT_EQ (p.getOctSwgTranspData().transpose.load(), keys.lastPlayed());
    }

    EXPECT_TRUE (pumpMessagesUntil ([&] { return transposeParam (p) == (float) keys.lastPlayed(); }));
    EXPECT_EQ (p.getOctSwgTranspData().transpose.load(), keys.lastPlayed());
}
