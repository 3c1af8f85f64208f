#include "processor/PluginProcessor.h"
#include "support/KeyMapAndSnapshots.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <optional>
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

// Plays the part of a host that keeps what the processor announces from its message thread and hands it back
// with a later block, as JUCE's VST3 host does: it takes what it keeps as a block starts and, as the block runs
// on the audio thread, hands it to the parameter unless the parameter holds it already. Starting a block and
// running it are turns of their own, so that the message thread can run between them; and a block with a key
// can run inside a write-back, after the processor has looked at the transposition in force and before the
// host hears the value.
class HandingBackHost : private juce::AudioProcessorListener
{
public:
    explicit HandingBackHost (Vuvedo2AudioProcessor& processor)
        : p (processor)
        , param (*processor.getValueTreeState()->getParameter ("transp_tp"))
    {
        p.prepareToPlay (48000.0, 512);
        p.setValueToValueTree (p.getParamIds().indexOf ("transp_miditp"), 1.0f);
        p.addListener (this);
    }

    ~HandingBackHost() override { p.removeListener (this); }

    void startBlock()
    {
        if (! started)
            taken = std::exchange (kept, std::nullopt);
        started = true;
    }

    // Runs the block started last, or a new one; with a transpose key, and with the host's own automation of the
    // parameter, where given.
    void runBlock (std::optional<int> transposition = std::nullopt, std::optional<int> automation = std::nullopt)
    {
        startBlock();
        onAudioThread (
            [&]
            {
                if (taken.has_value() && param.getValue() != *taken)
                    param.setValueNotifyingHost (*taken);
                if (automation.has_value())
                    param.setValueNotifyingHost (param.convertTo0to1 ((float) *automation));
                playKey (transposition);
            });
        taken.reset();
        started = false;
    }

    // The message thread's next write-back, with a block of the key inside it.
    void writeBackPast (int transposition)
    {
        keyInWriteBack = transposition;
        p.timerCallback (Vuvedo2AudioProcessor::transposeKeyTimer);
        EXPECT_FALSE (keyInWriteBack.has_value()) << "no write-back ran";
    }

    // The value the host last heard of.
    std::optional<float> heard() const { return lastHeard; }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override
    {
        // The changes the processor makes on the audio thread are the ones the host handed it.
        if (index != ParamLayout::transpose || ! juce::MessageManager::existsAndIsCurrentThread())
            return;

        // The block began before the host heard of the value. The parameter's listeners are called under its
        // lock, so this block hands nothing back: the table leaves it nothing to hand.
        if (const auto key = std::exchange (keyInWriteBack, std::nullopt))
        {
            EXPECT_FALSE (started || kept.has_value()) << "a block inside a write-back would hand a value back";
            onAudioThread ([&] { playKey (key); });
        }

        kept = lastHeard = newValue;
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    template <typename Block>
    static void onAudioThread (Block block)
    {
        std::thread audio (block);
        audio.join();
    }

    void playKey (std::optional<int> transposition)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        if (transposition.has_value())
            midi.addEvent (juce::MidiMessage::noteOn (1, firstTransposeKey + *transposition, (juce::uint8) 100), 10);
        p.processBlock (buffer, midi);
    }

    Vuvedo2AudioProcessor& p;
    juce::RangedAudioParameter& param;
    std::optional<float> kept, taken, lastHeard;
    std::optional<int> keyInWriteBack;
    bool started = false;
};

// A turn of one side: a block with transpose key A or B or with none, the start of a block (the host takes
// what it keeps), the message thread's write-back, and a write-back with a block of key A or B inside it.
enum class Turn
{
    keyA,
    keyB,
    block,
    blockStarts,
    writeBack,
    writeBackPastKeyA,
    writeBackPastKeyB
};

constexpr int transpositionA = 3, transpositionB = 20;

// Plays the turns in their order: after each, the newest key's transposition is in force. The message thread then
// runs as the processor asks, and the host hands back what it heard: the parameter, and the host, show it too.
void playInOrder (const std::vector<Turn>& turns)
{
    Vuvedo2AudioProcessor p;
    const ScopedKeyMap keyMap (p, 36, firstTransposeKey);
    HandingBackHost host (p);
    auto newest = -1;

    for (size_t t = 0; t < turns.size(); ++t)
    {
        switch (turns[t])
        {
            case Turn::keyA: host.runBlock (newest = transpositionA); break;
            case Turn::keyB: host.runBlock (newest = transpositionB); break;
            case Turn::block: host.runBlock(); break;
            case Turn::blockStarts: host.startBlock(); break;
            case Turn::writeBack: p.timerCallback (Vuvedo2AudioProcessor::transposeKeyTimer); break;
            case Turn::writeBackPastKeyA: host.writeBackPast (newest = transpositionA); break;
            case Turn::writeBackPastKeyB: host.writeBackPast (newest = transpositionB); break;
        }
        ASSERT_EQ (p.getOctSwgTranspData().transpose.load(), newest) << "turn " << t;
    }

    const auto shown = p.getValueTreeState()->getParameter ("transp_tp")->convertTo0to1 ((float) newest);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return transposeParam (p) == (float) newest; }));
    host.runBlock();
    EXPECT_EQ (p.getOctSwgTranspData().transpose.load(), newest);
    EXPECT_EQ (transposeParam (p), (float) newest);
    EXPECT_EQ (host.heard(), std::optional<float> (shown));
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

// The message thread writes a key's transposition back while the audio thread puts a newer key in force, and the
// host hands the older value back in whatever order the turns give: it never takes the transposition back from
// the newer key, and the parameter and the host end up showing the newest key's.
TEST (TransposeKeyWriteBack, AValueTheHostHandsBackLateNeverUndoesANewerKey)
{
    const auto keyA = Turn::keyA, keyB = Turn::keyB, block = Turn::block, blockStarts = Turn::blockStarts,
               writeBack = Turn::writeBack, pastA = Turn::writeBackPastKeyA, pastB = Turn::writeBackPastKeyB;
    const std::vector<std::vector<Turn>> orders {
        { keyA, pastB, blockStarts, writeBack, block },
        { keyA, pastB, blockStarts, writeBack, writeBack, block, block },
        { keyA, writeBack, keyB, pastA, blockStarts, writeBack, block },
        { keyA, pastB, blockStarts, writeBack, block, keyA, block, pastB, blockStarts, writeBack, block },
        { keyA, blockStarts, writeBack, keyB, blockStarts, writeBack, block },
        { keyA, pastB, blockStarts, block, writeBack, block },
        { keyA, pastB, writeBack, blockStarts, block },
        { keyA, writeBack, keyB, blockStarts, writeBack, block },
        { keyA, writeBack, blockStarts, keyB, writeBack, block },
        { keyA, keyB, writeBack, blockStarts, block },
    };

    for (size_t row = 0; row < orders.size(); ++row)
    {
        SCOPED_TRACE ("order " + std::to_string (row));
        playInOrder (orders[row]);
    }
}

// The user's change in the editor and the host's own automation, once the host has had its blocks to hand the
// write-backs back, and a session the host restores, at once, set the transposition: to an older key's value as to
// any other.
TEST (TransposeKeyWriteBack, AChangeOfTheParameterAfterTheKeysTakesEffect)
{
    enum class By
    {
        editor,
        host,
        restore
    };

    struct Change
    {
        By by;
        int transposition;
    };

    for (const auto change :
         { Change { By::editor, transpositionA }, Change { By::editor, 9 }, Change { By::host, transpositionA },
           Change { By::host, 9 }, Change { By::restore, transpositionA }, Change { By::restore, 9 } })
    {
        const auto* by = change.by == By::editor ? "editor" : change.by == By::host ? "host" : "restore";
        SCOPED_TRACE (std::string (by) + " to " + std::to_string (change.transposition));
        Vuvedo2AudioProcessor p;
        const ScopedKeyMap keyMap (p, 36, firstTransposeKey);
        HandingBackHost host (p);

        host.runBlock (transpositionA);
        p.timerCallback (Vuvedo2AudioProcessor::transposeKeyTimer);
        host.runBlock (transpositionB);
        p.timerCallback (Vuvedo2AudioProcessor::transposeKeyTimer);

        if (change.by == By::restore)
        {
            Vuvedo2AudioProcessor saved;
            saved.setValueToValueTree (ParamLayout::transpose, (float) change.transposition);
            juce::MemoryBlock state;
            saved.getStateInformation (state);
            p.setStateInformation (state.getData(), (int) state.getSize());
        }
        else
        {
            host.runBlock();
            host.runBlock();
            if (change.by == By::host)
                host.runBlock (std::nullopt, change.transposition);
            else
                p.setValueToValueTree (ParamLayout::transpose, (float) change.transposition);
        }
        host.runBlock();

        EXPECT_EQ (p.getOctSwgTranspData().transpose.load(), change.transposition);
        EXPECT_EQ (transposeParam (p), (float) change.transposition);
    }
}
