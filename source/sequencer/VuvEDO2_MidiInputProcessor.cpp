/*
 * Turns each host block's note-ons into transpose values, chainer snapshot numbers and a trigger
 * running state, using key positions held in a value tree. On each property change, the tree
 * listener rereads the three keys and packs them, one byte each, into an atomic word. process
 * unpacks that word once per block with acquire ordering, so a block sees a single key map.
 * trigRunning lasts across blocks until reset clears it.
 */
#include "sequencer/VuvEDO2_MidiInputProcessor.h"

namespace
{
const juce::Identifier transposeKeyId ("midimap_tp");
const juce::Identifier snapshotKeyId ("midimap_bc");
const juce::Identifier triggerKeyId ("midimap_trig");

// A stored value is read as text, so "62" and 62 are the same key and text without a leading number
// reads as 0. Anything outside 0..127 (128 is the map window's "no key") assigns no key.
int readKey (const juce::ValueTree& tree, const juce::Identifier& id, int fallback)
{
    // A missing property gives the caller's default: 48 for the trigger, 60 for transpose, none
    // for snapshots.
    if (! tree.hasProperty (id))
        return fallback;

    // Twelve characters hold any sign and number that matters without overflowing the parse.
    const auto value = tree[id].toString().trimStart().substring (0, 12).getLargeIntValue();
    // Example: " 62" reads 62, while "200" and "-3" both give none.
    return juce::isPositiveAndBelow (value, (juce::int64) 128) ? (int) value : VuvEDO2_MidiInputProcessor::KeyMap::none;
}

// Keys 0..127 fit in seven bits, so this byte never stands for a real key.
constexpr juce::uint32 noKeyByte = 0xffu;

juce::uint32 keyToByte (int key) noexcept
{
    return juce::isPositiveAndBelow (key, 128) ? (juce::uint32) key : noKeyByte;
}

int byteToKey (juce::uint32 byte) noexcept
{
    return byte == noKeyByte ? VuvEDO2_MidiInputProcessor::KeyMap::none : (int) byte;
}
} // namespace

int VuvEDO2_MidiInputProcessor::KeyMap::tpEndKey() const noexcept
{
    // Example: a first key of 110 gives an end of min (135, 127) = 127, so keys 110..126 give
    // transpose values 0..16 only.
    return tpFirstKey == none ? none : juce::jmin (tpFirstKey + numTransposeKeys, 127);
}

int VuvEDO2_MidiInputProcessor::KeyMap::bcEndKey() const noexcept
{
    // Example: a first key of 124 gives an end of 128, so keys 124..127 select snapshots 0..3.
    return bcFirstKey == none ? none : juce::jmin (bcFirstKey + numSnapshotKeys, 128);
}

bool VuvEDO2_MidiInputProcessor::KeyMap::isTransposeKey (int key) const noexcept
{
    return tpFirstKey != none && key >= tpFirstKey && key < tpEndKey();
}

bool VuvEDO2_MidiInputProcessor::KeyMap::isSnapshotKey (int key) const noexcept
{
    return bcFirstKey != none && key >= bcFirstKey && key < bcEndKey();
}

juce::uint32 VuvEDO2_MidiInputProcessor::pack (const KeyMap& keys) noexcept
{
    // The trigger key goes in bits 0..7, the first transpose key in bits 8..15 and the first
    // snapshot key in bits 16..23; the top byte stays zero.
    return keyToByte (keys.trigKey) | keyToByte (keys.tpFirstKey) << 8 | keyToByte (keys.bcFirstKey) << 16;
}

VuvEDO2_MidiInputProcessor::KeyMap VuvEDO2_MidiInputProcessor::unpack (juce::uint32 word) noexcept
{
    KeyMap keys;
    keys.trigKey = byteToKey (word & 0xffu);
    keys.tpFirstKey = byteToKey ((word >> 8) & 0xffu);
    keys.bcFirstKey = byteToKey ((word >> 16) & 0xffu);
    return keys;
}

VuvEDO2_MidiInputProcessor::VuvEDO2_MidiInputProcessor (MidiTrigData& data, juce::ValueTree tree)
    : trigData (data)
    , keyMapTree (std::move (tree))
{
    keyMapTree.addListener (this);
    updateNoteMap();
}

VuvEDO2_MidiInputProcessor::~VuvEDO2_MidiInputProcessor() { keyMapTree.removeListener (this); }

void VuvEDO2_MidiInputProcessor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    updateNoteMap();
}

void VuvEDO2_MidiInputProcessor::updateNoteMap()
{
    KeyMap keys;
    keys.trigKey = readKey (keyMapTree, triggerKeyId, 48);
    keys.tpFirstKey = readKey (keyMapTree, transposeKeyId, 60);
    keys.bcFirstKey = readKey (keyMapTree, snapshotKeyId, KeyMap::none);
    // The release store pairs with the acquire load in process, so the audio thread gets either
    // this whole word or the one before it.
    publishedKeys.store (pack (keys), std::memory_order_release);
}

void VuvEDO2_MidiInputProcessor::reset() noexcept { trigRunning = false; }

bool VuvEDO2_MidiInputProcessor::process (const juce::MidiBuffer& midiIn,
                                          std::vector<std::tuple<int, int>>& transposeKeys, MidiTrigState& trigState,
                                          std::tuple<int, int>& bcKey, int)
{
    jassert (transposeKeys.capacity() > 0);

    // One view of the switches for the whole block.
    const auto transposeOn = trigData.transposeOn.load (std::memory_order_relaxed);
    const auto bcOn = trigData.midiBcOn.load (std::memory_order_relaxed);
    const auto triggerOn = trigData.triggerOn.load (std::memory_order_relaxed);
    const auto mode = trigData.triggerMode.load (std::memory_order_relaxed);

    // Mode -1 tells the consumer that triggering is off, and running reads false then, while
    // trigRunning itself is kept.
    trigState.mode = triggerOn ? mode : -1;
    trigState.running = triggerOn && trigRunning;

    // The trigger state above is written even for an empty block, so it carries the running state
    // from earlier blocks.
    if (midiIn.isEmpty() || ! (transposeOn || bcOn || triggerOn))
        return false;

    const auto keys = unpack (publishedKeys.load (std::memory_order_acquire));

    for (const auto event : midiIn)
    {
        // Note messages are three bytes; reading the bytes directly keeps sysex from being copied.
        if (event.numBytes != 3)
            continue;

        const auto status = event.data[0] & 0xf0;
        const auto key = event.data[1] & 0x7f;
        const auto velocity = event.data[2] & 0x7f;

        // A note-on with velocity 0 falls through to the note-off branch below.
        if (status == 0x90 && velocity > 0)
        {
            // One key can lie in more than one range and then acts as each of them.
            if (transposeOn && keys.isTransposeKey (key))
            {
                const auto value = key - keys.tpFirstKey;
                jassert (juce::isPositiveAndBelow (value, numTransposeKeys));

                if (transposeKeys.size() < transposeKeys.capacity())
                    transposeKeys.emplace_back (value, event.samplePosition);
                else if (! transposeKeys.empty())
                    transposeKeys.back() = { value, event.samplePosition };
            }

            if (bcOn && keys.isSnapshotKey (key))
                std::get<0> (bcKey) = key - keys.bcFirstKey;

            // Mode 1 runs only while the key is held, and mode 0 toggles at each press. Any other
            // mode leaves trigRunning as it is but still reports it.
            if (triggerOn && key == keys.trigKey)
            {
                if (mode == 1)
                    trigRunning = true;
                else if (mode == 0)
                    trigRunning = ! trigRunning;

                trigState.running = trigRunning;
            }
        }
        else if ((status == 0x80 || status == 0x90) && key == keys.trigKey && mode == 1)
        {
            // Only in mode 1 does releasing the trigger key stop the run.
            trigRunning = false;
            trigState.running = false;
        }
    }

    return true;
}
