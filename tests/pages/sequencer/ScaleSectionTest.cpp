/*
 * Tests the scale section: its fixed scale and root lists, and how the keyboard lights the notes
 * it is given. The tests also check that switching to custom mode swaps the visible panel and lets
 * the custom keys toggle their parameters. Finally they check that the scale lock is stored as a
 * ui-state property with no undo step and reads back in a new section.
 */
#include "SettingsSectionFixture.h"
#include "pages/sequencer/OrvScalePanelMain.h"

TEST (ScaleLists, TheNamesAndIdsInOrder)
{
    const auto& scales = OrvScale_NormalScalePanel::scaleNames();
    // Item ids are the 1-based positions, so item 0 ("Chromatic") has id 1.
    ASSERT_EQ (scales.size(), 26);
    EXPECT_EQ (scales[0], "Chromatic");
    EXPECT_EQ (scales[11], "Major Pentatonic");
    EXPECT_EQ (scales[25], "Octatonic h-w");

    OrvScale_NormalScalePanel panel;
    EXPECT_EQ (panel.getScaleList().getNumItems(), 26);
    EXPECT_EQ (panel.getScaleList().getItemId (0), 1);
    EXPECT_EQ (panel.getScaleList().getItemText (25), "Octatonic h-w");
    // The root list runs C to B, ids 1 to 12.
    EXPECT_EQ (panel.getRootList().getNumItems(), 12);
    EXPECT_EQ (panel.getRootList().getItemText (0), "C");
    EXPECT_EQ (panel.getRootList().getItemText (11), "B");
    EXPECT_EQ (panel.getRootList().getItemId (11), 12);
}

namespace
{
class ScaleSection : public SettingsSectionFixture
{
protected:
    ScaleSection()
    {
        hub.addAndMakeVisible (section);
        section.setBounds (0, 0, 200, 150);
        section.setAttachments (state());
    }

    // Keys 0–11 that are on in channel 1 of the normal panel's keyboard state, in ascending order.
    std::vector<int> litKeys()
    {
        std::vector<int> keys;

        for (int k = 0; k < 12; ++k)
            if (section.getNormalPanel().getKeyboardState().isNoteOn (1, k))
                keys.push_back (k);

        return keys;
    }

    OrvScalePanelMain section;
};
} // namespace

TEST_F (ScaleSection, TheKeyboardLightsTheNotesTheScaleMakes)
{
    // Twelve names, one per key. The distinct notes named light up: C D E F G A B gives keys 0 2 4
    // 5 7 9 11.
    std::vector<juce::String> major { "C", "C", "D", "D", "E", "F", "F", "G", "G", "A", "A", "B" };
    section.setPitchDisp (major);
    ASSERT_TRUE (pumpUntil ([&] { return ! litKeys().empty(); }));
    EXPECT_EQ (litKeys(), (std::vector<int> { 0, 2, 4, 5, 7, 9, 11 }));

    // A list of eleven names leaves the previous keys lit. Nothing should change, so this waits a
    // fixed 30 rather than for a condition.
    std::vector<juce::String> eleven (11, "C#");
    section.setPitchDisp (eleven);
    pumpMessages (30);
    EXPECT_EQ (litKeys(), (std::vector<int> { 0, 2, 4, 5, 7, 9, 11 }));

    // Only G and D are named, so only keys 7 and 2 light.
    std::vector<juce::String> fifths (12, "G");
    fifths[3] = "D";
    section.setPitchDisp (fifths);
    ASSERT_TRUE (pumpUntil ([&] { return litKeys().size() == 2; }));
    EXPECT_EQ (litKeys(), (std::vector<int> { 2, 7 }));
}

TEST_F (ScaleSection, CustomModeSwapsThePanelsAndItsKeysSwitchTheirNotes)
{
    EXPECT_TRUE (section.getNormalPanel().isVisible());
    // Mode button 1 sets scaler_mode to 1, shows the custom panel, and hides and disables the
    // normal one.
    section.getModeRow().getButton (1).triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return section.getCustomPanel().isVisible(); }));
    EXPECT_FALSE (section.getNormalPanel().isVisible());
    EXPECT_FALSE (section.getNormalPanel().isEnabled());
    EXPECT_EQ (param ("scaler_mode"), 1.0f);

    const auto before = param ("scaler_c_b2");
    // Each click on key 1 flips scaler_c_b2, so two clicks bring back the first value.
    section.getCustomPanel().getKey (1).triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return param ("scaler_c_b2") != before; }));
    section.getCustomPanel().getKey (1).triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return param ("scaler_c_b2") == before; }));

    // Setting the parameter from outside the section also switches back, within the 1000 wait.
    setParam ("scaler_mode", 0.0f);
    EXPECT_TRUE (pumpUntil ([&] { return section.getNormalPanel().isVisible(); }, 1000));
}

TEST_F (ScaleSection, TheLockIsStoredWithoutAParameterChangeAndComesBack)
{
    state().copyState();
    processor.getUndoManager().clearUndoHistory();

    section.getLock().triggerClick();
    // The lock goes into the ui-state property scalelock, not a parameter, so no undo step
    // appears.
    ASSERT_TRUE (pumpUntil ([&] { return (int) uiState().getProperty ("scalelock") == 1; }));
    state().copyState();
    EXPECT_FALSE (processor.getUndoManager().canUndo());

    // A new section that reads the same state shows the lock on without any click.
    OrvScalePanelMain reopened;
    reopened.setAttachments (state());
    EXPECT_TRUE (reopened.getLock().getToggleState());
    EXPECT_EQ (section.getTitle().getText(), "Scaler");
}
