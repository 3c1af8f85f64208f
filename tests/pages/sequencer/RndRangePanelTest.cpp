/*
 * Tests the randomise-range panel inside the settings fixture's hub. The tests check where its
 * knobs sit against the layout's cells and how stored rndrange properties read back, clamped or
 * defaulted. They also check that a knob writes its value only when a drag ends and leaves no undo
 * step, and what the two all-rows buttons send to the hub's log.
 */
#include "SettingsSectionFixture.h"
#include "PageTestSupport.h"
#include "lookandfeel/StyleRules.h"
#include "pages/sequencer/RndRangePanel.h"
#include "pages/sequencer/SeqSettingsLayout.h"

namespace
{
class RndRanges : public SettingsSectionFixture
{
protected:
    RndRanges()
    {
        hub.addAndMakeVisible (panel);
        // 212 × 50 is the size the tests pass to rndRange, so panel bounds and layout cells
        // compare directly.
        panel.setBounds (0, 0, 212, 50);
    }

    RndRangePanel panel;
};
} // namespace

TEST_F (RndRanges, KnobRSitsInCellRPlusOne)
{
    const auto layout = SeqSettingsLayout::rndRange (212, 50);
    EXPECT_EQ (panel.getKnob (0).getBounds(), layout.knobCells[0]);

    // Knobs from 1 on skip cell 1: knob 1 lands in cell 2, knob 2 in cell 3, and so on. The check
    // below keeps cell 1 free of every knob.
    for (int r = 1; r < RndRangePanel::numKnobs; ++r)
        EXPECT_EQ (panel.getKnob (r).getBounds(), layout.knobCells[(size_t) r + 1]) << r;

    for (int r = 0; r < RndRangePanel::numKnobs; ++r)
        EXPECT_FALSE (panel.getKnob (r).getBounds().intersects (layout.knobCells[1]));
}

TEST_F (RndRanges, StoredRangesAreShownClampedAndAMissingOneReadsFull)
{
    processor.setUiStateProperty ("rndrange1", 0.29);
    processor.setUiStateProperty ("rndrange2", 1.7);
    processor.setUiStateProperty ("rndrange3", -0.4);
    processor.setUiStateProperty ("rndrange4", std::numeric_limits<double>::quiet_NaN());
    processor.setUiStateProperty ("rndrange5", "abc");
    processor.getUiStateTree().removeProperty ("rndrange6", nullptr);

    panel.setAttachments (state());
    // 1.7 is clamped to 1.0 and −0.4 to 0.0; NaN, a string and a missing property each read as
    // 1.0. Property names are 1-based, so rndrange1 is knob 0.
    const double expected[] = { 0.29, 1.0, 0.0, 1.0, 1.0, 1.0 };

    for (int r = 0; r < RndRangePanel::numKnobs; ++r)
        EXPECT_NEAR (panel.getKnob (r).getValue(), expected[r], 1.0e-9) << r;

    EXPECT_EQ (StyleRules::rangeText (panel.getKnob (0).getValue()), "029%");
    EXPECT_EQ (panel.getKnob (0).getName(), "Range");
}

TEST_F (RndRanges, AKnobStoresItsRangeOnlyWhenTheDragEndsWithoutUndo)
{
    panel.setAttachments (state());
    // Flushing the state and clearing the history first means any undo step seen afterwards can
    // only come from the knob.
    state().copyState();
    processor.getUndoManager().clearUndoHistory();

    auto& knob = panel.getKnob (2);
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    const auto down = mouseAt (knob, centre);
    knob.mouseDown (down);
    knob.mouseDrag (down.withNewPosition (centre.translated (0.0f, 40.0f)));
    EXPECT_EQ ((double) uiState().getProperty ("rndrange3"), 1.0) << "nothing is stored while dragging";

    // Only the release writes rndrange3, the property of knob 2, and it writes the knob's current
    // value.
    knob.mouseUp (down.withNewPosition (centre.translated (0.0f, 40.0f)));
    EXPECT_LT ((double) uiState().getProperty ("rndrange3"), 1.0);
    EXPECT_NEAR ((double) uiState().getProperty ("rndrange3"), knob.getValue(), 1.0e-6);
    state().copyState();
    EXPECT_FALSE (processor.getUndoManager().canUndo());
}

TEST_F (RndRanges, AllRowsClearEveryBlockRowByRowAndKeepLockedSteps)
{
    setParam ("blk2_vel_stp3", 0.2f);
    setParam ("blk2_vel_stp4", 0.2f);
    setParam ("blk2_lock_stp4", 1.0f);
    hub.log.clear();

    panel.getAllButtons().getButton (1).triggerClick();
    // 56 calls = 8 blocks × 7 rows. Inside each row the block runs 0–7: entry 7 is block 7 row 0,
    // entry 8 is block 0 row 1, and entry 55 is block 7 row 6. The last field is the index of the
    // button pressed.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return hub.log.size() >= 56; }));

    ASSERT_EQ (hub.log.size(), 56);
    EXPECT_EQ (hub.log[0], "blkParamRndRst 0 0 1");
    EXPECT_EQ (hub.log[7], "blkParamRndRst 7 0 1");
    EXPECT_EQ (hub.log[8], "blkParamRndRst 0 1 1");
    EXPECT_EQ (hub.log[55], "blkParamRndRst 7 6 1");
    EXPECT_NE (param ("blk2_vel_stp3"), 0.2f);
    // Step 4 of block 2 is locked, so it keeps 0.2 while unlocked step 3 changes.
    EXPECT_EQ (param ("blk2_vel_stp4"), 0.2f);

    hub.log.clear();
    panel.getAllButtons().getButton (0).triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! hub.log.isEmpty(); }));
    // Button 0 starts the same sequence with 0 in the last field.
    EXPECT_EQ (hub.log[0], "blkParamRndRst 0 0 0");
}
