#pragma once

#include "sequencer/MidiTrigData.h"
#include "sequencer/MidiTrigState.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <tuple>
#include <vector>

// Reads each host block's incoming notes as transpose keys, chainer snapshot keys and the trigger key.
//
// The key positions come from the shared key-map tree. Its listener runs on the thread that changes
// the tree (the message thread) and publishes the three keys as one atomic word, so the audio thread
// never touches the tree, never waits, and sees either the old or the new key map as a whole.
class VuvEDO2_MidiInputProcessor : public juce::ValueTree::Listener
{
public:
    static constexpr int numTransposeKeys = 25;
    static constexpr int numSnapshotKeys = 8;

    // What the owner of the transpose-key list reserves: the audio thread never grows the list.
    static constexpr int transposeKeyCapacity = 128;

    VuvEDO2_MidiInputProcessor (MidiTrigData& trigData, juce::ValueTree keyMapTree);
    ~VuvEDO2_MidiInputProcessor() override;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    // Reads the key map from the tree and publishes it to the audio thread.
    void updateNoteMap();

    // One host block. Appends (transpose value 0..24, sample) for each transpose key in order; sets the
    // first element of bcKey to the last snapshot key's number 0..7. When the list is full, the newest
    // key replaces the last entry, since only the last one of a block takes effect. Returns whether any
    // event was looked at.
    bool process (const juce::MidiBuffer& midiIn, std::vector<std::tuple<int, int>>& transposeKeys,
                  MidiTrigState& trigState, std::tuple<int, int>& bcKey, int numSamples);

    // First started block after a stop: presses made while stopped are forgotten.
    void reset() noexcept;

    // A key of 0..127, or none.
    struct KeyMap
    {
        static constexpr int none = -1;

        int trigKey = 48;
        int tpFirstKey = 60;
        int bcFirstKey = none;

        // The transpose range ends before key 127 and the snapshot range at the last MIDI key.
        int tpEndKey() const noexcept;
        int bcEndKey() const noexcept;

        bool isTransposeKey (int key) const noexcept;
        bool isSnapshotKey (int key) const noexcept;
    };

private:
    static juce::uint32 pack (const KeyMap&) noexcept;
    static KeyMap unpack (juce::uint32) noexcept;

    MidiTrigData& trigData;
    juce::ValueTree keyMapTree;
    std::atomic<juce::uint32> publishedKeys { pack (KeyMap {}) };
    bool trigRunning = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_MidiInputProcessor)
};
