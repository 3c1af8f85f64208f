/*
 * Tests the functions behind the MIDI key-mapping panel: the combo-box items each function offers,
 * how a stored key maps to a selected item id and back, the markers drawn on the keyboard and the
 * panel layout. State lives in a ValueTree of type "MidiMapState" whose properties hold key
 * numbers. Each test starts from an empty tree, so the defaults are what the model reads when a
 * property is absent.
 */
#include "editor/VuvEDO2_MidiMapModel.h"

#include <gtest/gtest.h>

namespace
{
namespace M = VuvEDO2_MidiMapModel;

juce::ValueTree freshKeyMap() { return juce::ValueTree ("MidiMapState"); }

TEST (MidiMapModel, ItemsNameTheKeysWithTheHostsOctaveNumber)
{
    struct Case
    {
        const char* host;
        int octaveOffset;
        const char *key0, *key60, *key127;
    };

    // Key 60 lies in octave 60 / 12 = 5, so with offset −2 it is named C3. Key 127 is octave 10
    // and note 127 % 12 = 7, G, so it is named G8. Key 0 falls to octave −2 and is written "-C2".
    const Case cases[] = { { "most hosts", -2, "-C2", "C3", "G8" },
                           { "Pro Tools and Reaper", -1, "-C1", "C4", "G9" },
                           { "FL Studio", 0, "C0", "C5", "G10" } };

    for (const auto& c : cases)
    {
        const auto trigger = M::items (M::trigger, c.octaveOffset);
        ASSERT_EQ (trigger.size(), 129u);
        EXPECT_EQ (trigger[0].text, c.key0) << c.host;
        EXPECT_EQ (trigger[60].text, c.key60) << c.host;
        EXPECT_EQ (trigger[127].text, c.key127) << c.host;
        // Ids are key + 1, since a JUCE combo box treats id 0 as no selection.
        EXPECT_EQ (trigger[127].id, 128);
        EXPECT_EQ (trigger[128].text, "----");
        // The trailing "----" item carries noKeyId, and storing it writes key 128, one past the
        // last key.
        EXPECT_EQ (trigger[128].id, M::noKeyId);
    }

    // A host that is not recognised falls back to the −2 offset.
    EXPECT_EQ (M::hostOctaveOffset(), -2) << "the test runner is no known host";
}

TEST (MidiMapModel, EachFunctionOffersItsOwnKeys)
{
    const auto transpose = M::items (M::transpose, -2);
    ASSERT_EQ (transpose.size(), 10u);
    EXPECT_EQ (transpose[1].text, "-C1");
    // Items 1 and 8 have ids 13 and 97, so the transpose items step 12 keys, one octave, apart.
    EXPECT_EQ (transpose[1].id, 13);
    EXPECT_EQ (transpose[8].id, 97);

    const auto chainer = M::items (M::chainerSnapshot, -2);
    ASSERT_EQ (chainer.size(), 122u);
    // Item 120 has id 121, key 120; eight keys from there end at 127, the top MIDI key.
    EXPECT_EQ (chainer[120].id, 121);

    EXPECT_STREQ (M::info (M::transpose).label, "Midi Transpose (Uses 25 keys)");
    EXPECT_STREQ (M::info (M::chainerSnapshot).label, "Midi BC Pattern Change (Uses 8 keys)");
    EXPECT_STREQ (M::info (M::trigger).label, "Midi Trigger(Uses 1 key)");
    // Index 7 lies past the functions and is bounded to the trigger's entry.
    EXPECT_STREQ (M::info (7).property, "midimap_trig") << "an index out of range is bounded";
}

TEST (MidiMapModel, NewSettingsShowC3NoChainerKeysAndC2)
{
    const auto keyMap = freshKeyMap();

    // A fresh chainer reads 129, which matches no item.
    EXPECT_EQ (M::storedValue (keyMap, M::chainerSnapshot), 129);
    EXPECT_EQ (M::idToSelect (keyMap, M::transpose), 61);
    // Showing "----" here only changes what the box shows; the stored 129 stays.
    EXPECT_EQ (M::idToSelect (keyMap, M::chainerSnapshot), 0) << "shows ---- and keeps the value";
    EXPECT_EQ (M::idToSelect (keyMap, M::trigger), 49);

    const auto markers = M::markers (keyMap);
    EXPECT_EQ (markers.transposeKey, 60);
    EXPECT_FALSE (markers.chainerKey.has_value());
    EXPECT_EQ (markers.triggerKey, 48);
    // A trigger at key 48 does not point left.
    EXPECT_FALSE (markers.triggerPointsLeft());
}

TEST (MidiMapModel, ChoicesAreWrittenAsKeyNumbersAndOnlyForOfferedItems)
{
    auto keyMap = freshKeyMap();

    EXPECT_TRUE (M::storeChoice (keyMap, M::trigger, M::noKeyId));
    EXPECT_EQ ((int) keyMap["midimap_trig"], 128);
    EXPECT_EQ (M::idToSelect (keyMap, M::trigger), M::noKeyId);
    EXPECT_FALSE (M::markers (keyMap).triggerKey.has_value());

    EXPECT_TRUE (M::storeChoice (keyMap, M::chainerSnapshot, 37));
    // Id 37 is stored as key 36.
    EXPECT_EQ ((int) keyMap["midimap_bc"], 36);

    EXPECT_TRUE (M::storeChoice (keyMap, M::trigger, 65));
    // Id 65, key 64, makes the trigger marker point left, unlike the default 48.
    EXPECT_TRUE (M::markers (keyMap).triggerPointsLeft());

    // Each id is one the function does not offer: 14 is not an octave step for transpose, 122 lies
    // past the chainer's last item, and 0, 130 and −3 are out of range. Each is refused and the
    // tree stays as it was.
    for (const auto& [function, id] : { std::pair { (int) M::transpose, 14 }, std::pair { (int) M::transpose, 0 },
                                        std::pair { (int) M::chainerSnapshot, 122 },
                                        std::pair { (int) M::trigger, 130 }, std::pair { (int) M::trigger, -3 } })
    {
        const auto before = keyMap.createCopy();
        EXPECT_FALSE (M::storeChoice (keyMap, function, id)) << function << " " << id;
        EXPECT_TRUE (keyMap.isEquivalentTo (before));
    }
}

TEST (MidiMapModel, AHandEditedTransposeKeyShowsNoChoiceAndStays)
{
    auto keyMap = freshKeyMap();
    keyMap.setProperty ("midimap_tp", 61, nullptr);

    // 61 is not an offered transpose key, so no item is selected, yet the marker and the stored
    // value keep 61.
    EXPECT_EQ (M::idToSelect (keyMap, M::transpose), 0);
    EXPECT_EQ (M::markers (keyMap).transposeKey, 61);
    EXPECT_EQ ((int) keyMap["midimap_tp"], 61);
}

TEST (MidiMapModel, WarningStaysInPlaceWhateverTheTrigger)
{
    const auto layout = M::panelLayout (900, 320);
    // Each semitone is 7/12 of a white key's width, so an octave of 12 semitones spans 7 white
    // keys.
    const auto keyStart = [&] (int key) { return (float) key * layout.keyWidth * 7.0f / 12.0f; };

    auto keyMap = freshKeyMap();
    const auto withTrigger = M::markerGeometry (layout, M::markers (keyMap), keyStart);
    M::storeChoice (keyMap, M::trigger, M::noKeyId);
    const auto withoutTrigger = M::markerGeometry (layout, M::markers (keyMap), keyStart);

    EXPECT_TRUE (withTrigger.shapes[M::trigger].has_value());
    EXPECT_FALSE (withoutTrigger.shapes[M::trigger].has_value());
    // The warning keeps its place whether or not a trigger marker is drawn, spans the full 900
    // width and stays above the keyboard area.
    EXPECT_EQ (withTrigger.warning, withoutTrigger.warning);
    EXPECT_EQ (withTrigger.warning.getWidth(), 900.0f);
    EXPECT_LE (withTrigger.warning.getBottom(), (float) layout.topHeight);
}

TEST (MidiMapModel, PanelLayoutCentresTheKeyboardAndTheBoxesUnderTheirLabels)
{
    const auto layout = M::panelLayout (900, 320);

    EXPECT_EQ (layout.topHeight, 208);
    EXPECT_NEAR (layout.keyboard.getCentreX(), 450, 1);
    EXPECT_EQ (layout.keyboard.getY(), 31);

    for (size_t i = 0; i < M::numFunctions; ++i)
    {
        const auto& label = layout.labels[i];
        const auto& box = layout.comboBoxes[i];
        EXPECT_NEAR (box.getCentreX(), label.getCentreX(), 1);
        EXPECT_GE (box.getY(), label.getBottom());
        EXPECT_EQ (box.getBottom(), layout.comboBoxes[0].getBottom());
    }

    // A zero-sized panel still yields boxes of non-negative size.
    const auto tiny = M::panelLayout (0, 0);
    EXPECT_GE (tiny.comboBoxes[0].getWidth(), 0);
    EXPECT_GE (tiny.comboBoxes[0].getHeight(), 0);
}
}
