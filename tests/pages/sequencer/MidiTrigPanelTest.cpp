/*
 * Checks the MIDI trigger panel: the text it builds from the trigger key stored in the key map,
 * and its mode row, which shows only while the trigger's on/off parameter is on. The fixture binds
 * the panel to the processor's key map tree and puts the key it found back when each test ends.
 */
#include "SettingsSectionFixture.h"
#include "pages/sequencer/MidiTrigPanel.h"

TEST (MidiTrigLabel, NamesTheKeyOrShowsDashes)
{
    struct Case
    {
        juce::var stored;
        int offset;
        juce::String text;
    };

    // Here 48 = 4 * 12 + 0 reads as C with octave 4 moved by the offset, so -2 gives C2; 127 = 10
    // * 12 + 7 reads as G8 with -2. Keys outside 0..127 and a void value show dashes, and 0 with
    // offset -2 reads -C2.
    for (const auto& c : { Case { 48, -2, "Trig Note: C2" }, Case { 48, -1, "Trig Note: C3" },
                           Case { 48, 0, "Trig Note: C4" }, Case { 127, -2, "Trig Note: G8" },
                           Case { 0, -2, "Trig Note: -C2" }, Case { 128, -2, "Trig Note: ---" },
                           Case { -1, -2, "Trig Note: ---" }, Case { {}, -2, "Trig Note: ---" } })
        EXPECT_EQ (MidiTrigPanel::trigNoteText (c.stored, c.offset), c.text) << c.stored.toString();
}

namespace
{
class MidiTrig : public SettingsSectionFixture
{
protected:
    MidiTrig()
    {
        hub.addAndMakeVisible (panel);
        panel.setBounds (0, 0, 212, 27);
    }

    // Puts back whatever key was stored before the test.
    ~MidiTrig() override { keyMap.setProperty ("midimap_trig", storedKey, nullptr); }

    bool modeRowShown()
    {
        // The mode buttons, mode label and key label show and hide together; the two checks
        // differ, so a half-shown row fails both.
        return panel.getModeButtons().isVisible() && panel.getModeLabel().isVisible()
               && panel.getKeyLabel().isVisible();
    }

    bool modeRowHidden()
    {
        return ! panel.getModeButtons().isVisible() && ! panel.getModeLabel().isVisible()
               && ! panel.getKeyLabel().isVisible();
    }

    // The key map lives in the settings file that every test of this process shares.
    juce::ValueTree keyMap { processor.getMidiMapTree() };
    // Read before any test changes the key, for the destructor to restore.
    const juce::var storedKey { keyMap.getProperty ("midimap_trig") };
    MidiTrigPanel panel { keyMap };
};
} // namespace

TEST_F (MidiTrig, TheLabelFollowsTheKeyMap)
{
    // The label changes as soon as the tree property does, with no message pumped; a removed
    // property shows dashes like an out-of-range key.
    keyMap.setProperty ("midimap_trig", 48, nullptr);
    EXPECT_EQ (panel.getKeyLabel().getText(), "Trig Note: C2");
    keyMap.setProperty ("midimap_trig", 128, nullptr);
    EXPECT_EQ (panel.getKeyLabel().getText(), "Trig Note: ---");
    keyMap.removeProperty ("midimap_trig", nullptr);
    EXPECT_EQ (panel.getKeyLabel().getText(), "Trig Note: ---");
}

TEST_F (MidiTrig, ModeAndKeyShowOnlyWhileTheTriggerIsOnHoweverItIsSwitched)
{
    // With the trigger off before binding, the row starts hidden.
    setParam ("mtrig_onoff", 0.0f);
    panel.setAttachments (state());
    EXPECT_TRUE (modeRowHidden());

    setParam ("mtrig_onoff", 1.0f);
    // After an automation the row shows only on a later message.
    ASSERT_TRUE (pumpUntil ([&] { return modeRowShown(); }));

    // The power toggle writes the parameter as well as hiding the row.
    panel.getPowerToggle().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return modeRowHidden(); }));
    EXPECT_EQ (param ("mtrig_onoff"), 0.0f);

    // A second binding leaves one attachment: the toggle still follows the parameter.
    panel.setAttachments (state());
    setParam ("mtrig_onoff", 1.0f);
    EXPECT_TRUE (pumpUntil ([&] { return modeRowShown(); }));
}
