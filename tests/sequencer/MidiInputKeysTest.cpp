/*
 * Tests how VuvEDO2_MidiInputProcessor turns the note-ons of a block into three outputs. Keys in a
 * range starting at midimap_tp become (transpose value, sample) pairs. Keys from midimap_bc become
 * a (snapshot index, -1) tuple. The midimap_trig key drives the trigger state. The fixture owns
 * the key map tree, the MidiTrigData switches and the output containers, and runBlock clears the
 * outputs before each process call as the engine does. Key numbers are read from the shared tree
 * on every block, while trigger state carries over from block to block until reset.
 */
#include "sequencer/VuvEDO2_MidiInputProcessor.h"

#include <gtest/gtest.h>

namespace
{
// One MIDI event of a test block, made of three raw bytes placed at sample offset `sample`.
struct Event
{
    int status; // 0x90 note-on, 0x80 note-off, anything else is sent as is
    int key;
    int velocity;
    int sample;
};

class MidiInputKeys : public ::testing::Test
{
protected:
    // Key map: transpose range from 60, trigger on 48, and snapshot base 129, which lies outside
    // the MIDI keys, so no key is a snapshot key. The reserve gives the list the room process
    // works within, since a full list is not grown.
    MidiInputKeys()
    {
        keyMap.setProperty ("midimap_tp", 60, nullptr);
        keyMap.setProperty ("midimap_bc", 129, nullptr);
        keyMap.setProperty ("midimap_trig", 48, nullptr);
        // Must run before isContain can store anything; without it every isContain returns false
        // and the switches stay unset.
        trigData.createParamMap();
        transposeKeys.reserve (VuvEDO2_MidiInputProcessor::transposeKeyCapacity);
    }

    // Transpose and trigger are set through the parameter path by id, while the snapshot switch is
    // set on its field directly; mode 0 is toggle and 1 is gate.
    void switchOn (bool transpose, bool snapshots, bool trigger, int mode = 0)
    {
        trigData.isContain ("transp_miditp", transpose ? 1.0f : 0.0f);
        trigData.isContain ("mtrig_onoff", trigger ? 1.0f : 0.0f);
        trigData.isContain ("mtrig_mode", (float) mode);
        trigData.midiBcOn = snapshots;
    }

    // Runs one block as the main engine does: keys cleared, snapshot key set to none.
    bool runBlock (std::initializer_list<Event> events)
    {
        juce::MidiBuffer midi;

        for (const auto& e : events)
        {
            const juce::uint8 bytes[] = { (juce::uint8) e.status, (juce::uint8) e.key, (juce::uint8) e.velocity };
            midi.addEvent (bytes, 3, e.sample);
        }

        transposeKeys.clear();
        bcKey = { -1, -1 };
        // Returns process's own result, which is false when no switch is on or the buffer is
        // empty; 512 is the block length in samples.
        return input.process (midi, transposeKeys, trigState, bcKey, 512);
    }

    // The transpose value a lone key gives, -1 if it is no transpose key.
    int transposeValueOf (int key)
    {
        runBlock ({ { 0x90, key, 100, 0 } });
        // back() is the newest entry; for one note-on at sample 0 the list holds at most one.
        return transposeKeys.empty() ? -1 : std::get<0> (transposeKeys.back());
    }

    int snapshotOf (int key)
    {
        // Gives the index inside the snapshot range, or -1 for no key: with base 125, key 127
        // gives 2.
        runBlock ({ { 0x90, key, 100, 0 } });
        return std::get<0> (bcKey);
    }

    // Copies of a ValueTree refer to the same data, so a change made through any handle reaches
    // the processor.
    juce::ValueTree keyMap { "MidiMapState" };
    MidiTrigData trigData;
    // Declared after keyMap and trigData, so both exist when the processor is built from them.
    VuvEDO2_MidiInputProcessor input { trigData, keyMap };
    // Pairs of (transpose value, sample offset).
    std::vector<std::tuple<int, int>> transposeKeys;
    MidiTrigState trigState;
    std::tuple<int, int> bcKey { -1, -1 };
};
} // namespace

TEST_F (MidiInputKeys, DefaultKeyMapTransposesFromKey60)
{
    switchOn (true, true, true);

    // The range is 25 keys from 60: key 72 gives 72-60=12 and key 84 gives 24, while 59 and 85
    // fall outside.
    const std::pair<int, int> cases[] = { { 59, -1 }, { 60, 0 },   { 72, 12 }, { 84, 24 },
                                          { 85, -1 }, { 127, -1 }, { 0, -1 } };

    for (const auto& [key, expected] : cases)
        EXPECT_EQ (transposeValueOf (key), expected) << "key " << key;

    for (int key = 0; key < 128; ++key)
        EXPECT_EQ (snapshotOf (key), -1) << "snapshot keys are off by default, key " << key;
}

TEST_F (MidiInputKeys, TransposeKeysOfOneBlockAreListedInOrder)
{
    switchOn (true, false, false);

    // The note-off at 63 and the velocity-0 note-on at 61 add nothing, so only 63-60=3 at sample
    // 10 and 67-60=7 at sample 300 remain.
    EXPECT_TRUE (runBlock ({ { 0x90, 63, 90, 10 }, { 0x80, 63, 0, 20 }, { 0x90, 67, 90, 300 }, { 0x90, 61, 0, 400 } }));

    const std::vector<std::tuple<int, int>> expected { { 3, 10 }, { 7, 300 } };
    EXPECT_EQ (transposeKeys, expected);
    EXPECT_EQ (bcKey, std::make_tuple (-1, -1));
}

TEST_F (MidiInputKeys, AFullTransposeListKeepsTheNewestKeyWithoutGrowing)
{
    switchOn (true, false, false);
    std::vector<std::tuple<int, int>> small;
    small.reserve (2);
    transposeKeys.swap (small);
    const auto* storage = transposeKeys.data();

    // With room for two, the first key stays in slot one and each newer key overwrites slot two.
    // Key 61 gives (1,1), then 62, 63 and 64 each take slot two in turn, ending at (4,4).
    runBlock ({ { 0x90, 61, 90, 1 }, { 0x90, 62, 90, 2 }, { 0x90, 63, 90, 3 }, { 0x90, 64, 90, 4 } });

    const std::vector<std::tuple<int, int>> expected { { 1, 1 }, { 4, 4 } };
    EXPECT_EQ (transposeKeys, expected);
    // Same buffer and same capacity: the list was not reallocated.
    EXPECT_EQ (transposeKeys.data(), storage);
    EXPECT_EQ (transposeKeys.capacity(), 2u);
}

TEST_F (MidiInputKeys, KeyMapChangesThroughTheSharedTreeAreTakenUp)
{
    switchOn (true, true, false);

    // Another handle on the same tree, as the map window holds one.
    juce::ValueTree windowHandle = keyMap;
    // Setting through a second handle changes the tree the processor reads, with no call on the
    // processor.
    windowHandle.setProperty ("midimap_tp", 110, nullptr);
    windowHandle.setProperty ("midimap_bc", 125, nullptr);

    // The new range runs 110..126: key 126 gives 16, and 127 lies past the range end.
    EXPECT_EQ (transposeValueOf (109), -1);
    EXPECT_EQ (transposeValueOf (110), 0);
    EXPECT_EQ (transposeValueOf (126), 16);
    EXPECT_EQ (transposeValueOf (127), -1);

    EXPECT_EQ (snapshotOf (124), -1);
    // From base 125, key 125 is index 0, and 126 and 127 are 1 and 2.
    EXPECT_EQ (snapshotOf (125), 0);
    EXPECT_EQ (snapshotOf (126), 1);
    EXPECT_EQ (snapshotOf (127), 2);
}

TEST_F (MidiInputKeys, KeyMapValuesOutsideTheMidiKeysAssignNoKey)
{
    switchOn (true, true, true);

    // Each value is written to all three properties. expectedKey is the lowest key acting as
    // snapshot key, and also as trigger key; expectedTransposeKey is the lowest transposing key.
    struct Case
    {
        juce::var value;
        int expectedKey; // -1: no key at all
        int expectedTransposeKey;
    };

    // The transpose range ends before key 127, so 127 gives no transpose key.
    const Case cases[] = {
        { 128, -1, -1 },
        { 129, -1, -1 },
        { 200, -1, -1 },
        { -1, -1, -1 },
        { -5, -1, -1 },
        { -30, -1, -1 },
        { "99999999999999999999999", -1, -1 },
        { "-99999999999999999999999", -1, -1 },
        { 0, 0, 0 },
        { 127, 127, -1 },
        { "62", 62, 62 },
        { " 40 ", 40, 40 },
        { "abc", 0, 0 },
        { "", 0, 0 },
        { 61.7, 61, 61 },
    };

    // Numbers outside 0..127, and numeric strings too large for an int, give no key. Strings are
    // parsed with surrounding spaces ignored, non-numeric text such as "abc" reads as 0, and 61.7
    // truncates to 61.
    for (const auto& c : cases)
    {
        keyMap.setProperty ("midimap_tp", c.value, nullptr);
        keyMap.setProperty ("midimap_bc", c.value, nullptr);
        keyMap.setProperty ("midimap_trig", c.value, nullptr);

        int transposeKeyCount = 0, snapshotKeyCount = 0, lowestTranspose = -1, lowestSnapshot = -1;

        for (int key = 0; key < 128; ++key)
        {
            // Each key is tried alone in its own block; values must stay below 25 and snapshot
            // indexes below 8, the bounds of the two ranges.
            const auto value = transposeValueOf (key);

            if (value >= 0)
            {
                ASSERT_LT (value, 25) << c.value.toString().toStdString();
                if (transposeKeyCount++ == 0)
                    lowestTranspose = key;
            }

            const auto snapshot = snapshotOf (key);

            if (snapshot >= 0)
            {
                ASSERT_LT (snapshot, 8) << c.value.toString().toStdString();
                if (snapshotKeyCount++ == 0)
                    lowestSnapshot = key;
            }
        }

        EXPECT_EQ (lowestTranspose, c.expectedTransposeKey) << c.value.toString().toStdString();
        EXPECT_EQ (lowestSnapshot, c.expectedKey) << c.value.toString().toStdString();

        // In toggle mode every press of the trigger key flips the running flag.
        input.reset();
        // A reset before each key returns the toggle to stopped, so running after a block means
        // that key alone flipped it; exactly one key may do so when a trigger key exists.
        int presses = 0;

        for (int key = 0; key < 128; ++key)
        {
            runBlock ({ { 0x90, key, 100, 0 } });
            presses += trigState.running ? 1 : 0;
            input.reset();
        }

        EXPECT_EQ (presses, c.expectedKey >= 0 ? 1 : 0) << c.value.toString().toStdString();
    }
}

TEST_F (MidiInputKeys, MissingPropertiesReadAsTheirDefaults)
{
    switchOn (true, true, true, 1);
    // With every property gone, transpose base 60 and trigger key 48 still apply. Key 1 = 129-128
    // shows the out-of-range snapshot base is not wrapped into the MIDI keys.
    keyMap.removeAllProperties (nullptr);

    EXPECT_EQ (transposeValueOf (60), 0);
    EXPECT_EQ (transposeValueOf (84), 24);
    EXPECT_EQ (snapshotOf (129 - 128), -1);

    runBlock ({ { 0x90, 48, 100, 0 } });
    EXPECT_TRUE (trigState.running);
}

TEST_F (MidiInputKeys, LastSnapshotKeyOfABlockWins)
{
    switchOn (false, true, false);
    keyMap.setProperty ("midimap_bc", 36, nullptr);

    // From base 36, key 38 gives 2 and key 43 gives 7, while 44 would be 8 and is past the range.
    // The note-off at 36 is no press, so the last valid press, 7, is kept; transpose is off, so
    // the list stays empty.
    runBlock ({ { 0x90, 38, 100, 5 }, { 0x90, 43, 100, 50 }, { 0x90, 44, 100, 60 }, { 0x80, 36, 0, 70 } });
    EXPECT_EQ (bcKey, std::make_tuple (7, -1));
    EXPECT_TRUE (transposeKeys.empty());
}

TEST_F (MidiInputKeys, ToggleModeFlipsOnEachPress)
{
    switchOn (false, false, true, 0);

    struct Block
    {
        std::initializer_list<Event> events;
        bool runningAfter;
    };

    // A note-off leaves the flag alone. Two presses in one block flip it twice and end where they
    // began, and a press on key 49 is no trigger.
    const Block blocks[] = {
        { {}, false },
        { { { 0x90, 48, 100, 0 } }, true },
        { { { 0x80, 48, 0, 10 } }, true },
        { { { 0x90, 48, 100, 0 }, { 0x90, 48, 100, 9 } }, true },
        { { { 0x90, 48, 100, 0 } }, false },
        { { { 0x90, 49, 100, 0 } }, false },
    };

    for (size_t i = 0; i < std::size (blocks); ++i)
    {
        runBlock (blocks[i].events);
        // While the trigger is switched on, mode reports the chosen mode, 0.
        EXPECT_EQ (trigState.mode, 0);
        EXPECT_EQ (trigState.running, blocks[i].runningAfter) << "block " << i;
    }
}

TEST_F (MidiInputKeys, GateModeRunsWhileTheKeyIsHeld)
{
    switchOn (false, false, true, 1);

    runBlock ({ { 0x90, 48, 100, 3 } });
    EXPECT_EQ (trigState.mode, 1);
    EXPECT_TRUE (trigState.running);

    // An empty block keeps a held gate running.
    runBlock ({});
    EXPECT_TRUE (trigState.running);

    runBlock ({ { 0x90, 48, 0, 7 } });
    EXPECT_FALSE (trigState.running) << "a note-on with velocity 0 ends the gate";

    // On at sample 1 and off at sample 2 ends released.
    runBlock ({ { 0x90, 48, 100, 1 }, { 0x80, 48, 64, 2 } });
    EXPECT_FALSE (trigState.running);

    runBlock ({ { 0x90, 48, 100, 2 }, { 0x80, 48, 64, 1 } });
    EXPECT_TRUE (trigState.running) << "events are taken in sample order";
}

TEST_F (MidiInputKeys, SwitchingTheTriggerOffPlaysAndOnAgainResumes)
{
    switchOn (false, false, true, 0);
    runBlock ({ { 0x90, 48, 100, 0 } });
    ASSERT_TRUE (trigState.running);

    // Switching the trigger off reports mode -1 and not running, but the toggle state survives, so
    // switching it back on resumes running.
    trigData.isContain ("mtrig_onoff", 0.0f);
    runBlock ({});
    EXPECT_EQ (trigState.mode, -1);
    EXPECT_FALSE (trigState.running);

    trigData.isContain ("mtrig_onoff", 1.0f);
    runBlock ({});
    EXPECT_EQ (trigState.mode, 0);
    EXPECT_TRUE (trigState.running);
}

TEST_F (MidiInputKeys, GateReleaseCountsWhileTheTriggerIsOff)
{
    switchOn (true, false, true, 1);
    runBlock ({ { 0x90, 48, 100, 0 } });
    ASSERT_TRUE (trigState.running);

    trigData.isContain ("mtrig_onoff", 0.0f);
    // The note-off arrives while the trigger is off, yet it still releases the gate, so running is
    // false once the trigger is back on.
    runBlock ({ { 0x80, 48, 0, 0 } });

    trigData.isContain ("mtrig_onoff", 1.0f);
    runBlock ({});
    EXPECT_FALSE (trigState.running);
}

TEST_F (MidiInputKeys, ResetForgetsPressesMadeWhileStopped)
{
    switchOn (false, false, true, 0);
    runBlock ({ { 0x90, 48, 100, 0 } });
    ASSERT_TRUE (trigState.running);

    // After reset the earlier press no longer counts, so the next block is not running.
    input.reset();
    runBlock ({});
    EXPECT_FALSE (trigState.running);
}

TEST_F (MidiInputKeys, WithEverySwitchOffNoEventIsExamined)
{
    switchOn (false, false, false);

    // With every switch off, process returns false and leaves all outputs at their cleared values.
    EXPECT_FALSE (runBlock ({ { 0x90, 60, 100, 0 }, { 0x90, 48, 100, 1 } }));
    EXPECT_EQ (trigState.mode, -1);
    EXPECT_FALSE (trigState.running);
    EXPECT_TRUE (transposeKeys.empty());

    switchOn (true, false, false);
    EXPECT_FALSE (runBlock ({})) << "an empty buffer is not examined either";
}

TEST_F (MidiInputKeys, OneKeyCanPlaySeveralRoles)
{
    switchOn (true, true, true, 0);
    keyMap.setProperty ("midimap_trig", 72, nullptr);
    keyMap.setProperty ("midimap_bc", 70, nullptr);

    // Key 72 is at once transpose 12 (from base 60), snapshot 2 (from base 70) and the trigger
    // key.
    runBlock ({ { 0x90, 72, 100, 17 } });
    EXPECT_EQ (transposeKeys, (std::vector<std::tuple<int, int>> { { 12, 17 } }));
    EXPECT_EQ (bcKey, std::make_tuple (2, -1));
    EXPECT_TRUE (trigState.running);
}

TEST_F (MidiInputKeys, OtherMessagesAndChannelsAreHandledLikeNotes)
{
    switchOn (true, false, false);
    juce::MidiBuffer midi;
    // Controller, aftertouch and sysex give no entry. Only the note-on, on channel 16 with
    // velocity 1, gives 65-60=5 at sample 3, so the channel does not matter.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 60, 100), 0);
    midi.addEvent (juce::MidiMessage::aftertouchChange (1, 61, 100), 1);
    const juce::uint8 sysex[] = { 1, 2, 3 };
    midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, 3), 2);
    midi.addEvent (juce::MidiMessage::noteOn (16, 65, (juce::uint8) 1), 3);

    transposeKeys.clear();
    // A block of 64 samples, long enough to hold sample offset 3.
    EXPECT_TRUE (input.process (midi, transposeKeys, trigState, bcKey, 64));
    EXPECT_EQ (transposeKeys, (std::vector<std::tuple<int, int>> { { 5, 3 } }));
}

TEST (MidiTrigData, ParametersAreStoredAndTheModeStaysToggleOrGate)
{
    MidiTrigData data;
    // isContain stores a value and returns true only for ids known after createParamMap, which may
    // run twice. A value of 0.5 counts as on. Mode becomes 1 for values of 1 and above, infinity
    // included, and 0 otherwise, NaN included.
    EXPECT_FALSE (data.isContain ("mtrig_onoff", 1.0f)) << "no ids before the map is built";

    data.createParamMap();
    data.createParamMap();

    EXPECT_TRUE (data.isContain ("transp_miditp", 1.0f));
    EXPECT_TRUE (data.transposeOn);
    EXPECT_TRUE (data.isContain ("mtrig_onoff", 0.5f));
    EXPECT_TRUE (data.triggerOn);
    EXPECT_TRUE (data.isContain ("mtrig_onoff", 0.0f));
    EXPECT_FALSE (data.triggerOn);
    EXPECT_FALSE (data.isContain ("transp_tp", 1.0f));

    const std::pair<float, int> modes[] = { { 0.0f, 0 },
                                            { 0.9f, 0 },
                                            { 1.0f, 1 },
                                            { 1.7f, 1 },
                                            { 7.0f, 1 },
                                            { -3.0f, 0 },
                                            { std::numeric_limits<float>::quiet_NaN(), 0 },
                                            { std::numeric_limits<float>::infinity(), 1 } };

    for (const auto& [value, expected] : modes)
    {
        EXPECT_TRUE (data.isContain ("mtrig_mode", value));
        EXPECT_EQ (data.triggerMode, expected) << value;
    }
}
