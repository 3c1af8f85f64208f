/*
 * Tests the chainer grid: its pixel layout, how mouse strokes in the bar panel write the per-step
 * block parameters, the snapshot combos, and the playhead lighting of the step numbers.
 * ChainerGridDrawing binds a grid panel to a PageParamHost and drives the bar panel with synthetic
 * mouse events. ChainerPlayhead puts the panel inside an EditorTestHub and moves the hub's bcPos
 * value. Each playhead check pumps messages until the panel has no update pending, because the
 * panel applies position changes asynchronously.
 */
#include "PageTestSupport.h"
#include "RepaintRecorder.h"
#include "editor/EditorTestHub.h"
#include "pages/sequencer/OrvBcGridLayout.h"
#include "pages/sequencer/VuvEDO2_BcGridSeqPanel.h"

#include <gtest/gtest.h>

TEST (ChainerGridLayout, TheGridPanelAtItsWorkedSize)
{
    // At width 3684 there are 64 columns of 57 pixels from x 12, so 12 + 64 * 57 = 3660 is the
    // right edge. A 46-pixel number strip sits above a 200-pixel bar panel, with the combos below
    // from y 246.
    const auto p = OrvBcGridLayout::panel (3684, 295);
    EXPECT_EQ (p.numberStrip, 46);
    EXPECT_EQ (p.barPanel, juce::Rectangle<int> (0, 46, 3684, 200));
    EXPECT_EQ (p.combos[0], juce::Rectangle<int> (12, 246, 57, 47));
    EXPECT_EQ (p.numbers[63], juce::Rectangle<int> (12 + 63 * 57, 0, 57, 46));

    const auto b = OrvBcGridLayout::bars (3684, 200);
    // Ten rows of 19 pixels start 5 pixels down, so the rows end at 5 + 190 = 195 inside the
    // 200-pixel panel; 64 columns times 10 rows gives 640 cells.
    EXPECT_EQ (b.cells.front(), juce::Rectangle<int> (12, 5, 57, 19));
    EXPECT_EQ (b.cells[9], juce::Rectangle<int> (12, 5 + 9 * 19, 57, 19));
    EXPECT_EQ (b.columns.back().getRight(), 3660);
    EXPECT_EQ (b.columns.size(), 64u);
    EXPECT_EQ (b.cells.size(), 640u);
}

TEST (ChainerGridLayout, AGridWithNoRoomHasNoCells)
{
    // A 40 by 5 panel is too small for even one column, yet the component still reports a row
    // height and offset of 1 rather than zero.
    const auto b = OrvBcGridLayout::bars (40, 5);
    EXPECT_TRUE (b.columns.empty());

    OrvGridPanelComp bars;
    bars.setSize (40, 5);
    EXPECT_EQ (bars.getGridHeight(), 1);
    EXPECT_EQ (bars.getYOffset(), 1);
    bars.setSize (3684, 200);
    EXPECT_EQ (bars.getGridHeight(), 19);
    EXPECT_EQ (bars.getYOffset(), 5);
}

class ChainerGridDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.setSize (3684, 295);
        grid.setAttachments (host.state());
        // Enables all 64 steps before the undo history is cleared, so each test's undo stack
        // starts empty.
        bars().setStepSize (64);
        host.flushState();
        host.getUndoManager().clearUndoHistory();
    }

    OrvGridPanelComp& bars() { return grid.getBarPanel(); }
    static juce::String blockId (int step) { return "bc_stpblk" + juce::String (step); }
    float block (int step) { return host.get (blockId (step)); }

    // The pointer height, in the bar panel, at which a bar's proportion from the bottom is p.
    float heightFor (float p)
    {
        const auto h = (float) bars().getLayout().columns.front().getHeight();
        return 1.0f + (1.0f - p) * (h - 2.0f);
    }

    // Steps are 1-based here, while the layout's columns are 0-based.
    float columnX (int step) { return (float) bars().getLayout().columns[(size_t) step - 1].getCentreX(); }

    void press (float x, float y) { bars().mouseDown (mouseAt (bars(), { x, y })); }
    void drag (float x, float y)
    {
        bars().mouseDrag (mouseAt (bars(), { x, y }, juce::ModifierKeys::leftButtonModifier, 1, {}, true));
    }
    void release (float x, float y) { bars().mouseUp (mouseAt (bars(), { x, y })); }
    // A single point gives a click with no drag; the release always lands on the last point.
    void stroke (std::initializer_list<juce::Point<float>> points)
    {
        auto it = points.begin();
        press (it->x, it->y);
        for (++it; it != points.end(); ++it)
            drag (it->x, it->y);
        release (std::prev (points.end())->x, std::prev (points.end())->y);
    }

    PageParamHost host;
    VuvEDO2_BcGridSeqPanel grid;
};

TEST_F (ChainerGridDrawing, ThePointerHeightPicksTheLevelInBands)
{
    struct Case
    {
        float proportion;
        float level;
    };

    // The band edges sit near 0.85 and 0.05: 0.86 gives 9 but 0.84 gives 8, and 0.06 gives 1 but
    // 0.04 gives 0. A full-height press also gives 9, the top level.
    const Case cases[] = { { 1.0f, 9.0f },  { 0.86f, 9.0f }, { 0.84f, 8.0f }, { 0.5f, 5.0f },
                           { 0.06f, 1.0f }, { 0.04f, 0.0f }, { 0.0f, 0.0f } };

    for (const auto& c : cases)
    {
        stroke ({ { columnX (5), heightFor (c.proportion) } });
        EXPECT_EQ (block (5), c.level) << c.proportion;
    }

    // A press far above the panel is clamped to the top level.
    stroke ({ { columnX (5), -300.0f } });
    EXPECT_EQ (block (5), 9.0f);
}

TEST_F (ChainerGridDrawing, ADragAlongTheBottomWritesBlockOneToEveryEnabledStepCrossedAsOneUndoStep)
{
    // Only steps 1 to 8 are enabled, so steps 9, 30 and 64 keep their starting values even though
    // the stroke crosses them.
    bars().setStepSize (8);
    const auto y = heightFor (0.0f);
    stroke ({ { columnX (2), y },
              { columnX (3), y },
              { columnX (4), y },
              { columnX (8), y },
              { columnX (9), y },
              { columnX (30), y },
              { columnX (64), y } });

    for (int s : { 2, 3, 4, 8 })
        EXPECT_EQ (block (s), 0.0f) << s;

    // The starting block of step s is (s - 1) % 4, so step 9 keeps 0, step 30 keeps 1 and step 64
    // keeps 3.
    for (int s : { 9, 30, 64 })
        EXPECT_EQ (block (s), (float) ((s - 1) % 4)) << s;

    // One undo brings step 3 back to its starting 2 and leaves nothing to undo, so the whole
    // stroke was recorded as one transaction.
    host.undo();
    EXPECT_EQ (block (3), 2.0f);
    EXPECT_FALSE (host.getUndoManager().canUndo());
}

TEST_F (ChainerGridDrawing, LeftOfTheFirstColumnSetsStepOneAndRightOfTheLastSetsNothing)
{
    const auto y = heightFor (1.0f);
    // x 2 lies left of the first column at 12 and still reaches step 1, while x 3670 lies past the
    // last column's right edge at 3660 and leaves step 64 at its starting 3.
    stroke ({ { 2.0f, y } });
    EXPECT_EQ (block (1), 9.0f);

    stroke ({ { 3670.0f, y } });
    EXPECT_EQ (block (64), 3.0f);
}

TEST_F (ChainerGridDrawing, DoubleClickReturnsAStepToItsDefaultBlock)
{
    stroke ({ { columnX (6), heightFor (1.0f) } });
    ASSERT_EQ (block (6), 9.0f);
    // The click count of 2 makes this the second click of a double-click. The default block for
    // step 6 is (6 - 1) % 4 = 1.
    const auto e = mouseAt (bars(), { columnX (6), heightFor (1.0f) }, juce::ModifierKeys::leftButtonModifier, 2);
    bars().mouseDown (e);
    bars().mouseDoubleClick (e);
    bars().mouseUp (e);
    EXPECT_EQ (block (6), 1.0f);
}

TEST_F (ChainerGridDrawing, SnapshotCombosWriteDashAsZeroAndNumbersAsThemselves)
{
    // Combo index 9 writes bc_stpsnap10, and item id n writes n - 1: id 9 gives 8, and id 1 gives
    // 0, shown as "-".
    grid.getSnapCombo (9).setSelectedId (9, juce::sendNotificationSync);
    EXPECT_EQ (host.get ("bc_stpsnap10"), 8.0f);
    grid.getSnapCombo (9).setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (host.get ("bc_stpsnap10"), 0.0f);
    EXPECT_EQ (grid.getSnapCombo (9).getText(), "-");
    EXPECT_EQ (grid.getSnapCombo (0).getNumItems(), 9);
    EXPECT_EQ (grid.getSnapCombo (0).getItemText (8), "8");
}

class ChainerPlayhead : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hub.addAndMakeVisible (grid);
        grid.setBounds (0, 0, 3684, 295);
        // Connects the panel's playhead to the hub's bcPos value.
        grid.setStepPosSrc();
    }

    juce::Colour numberBackground (int index)
    {
        return grid.getStepNumber (index).findColour (juce::Label::backgroundColourId);
    }

    // Tells the playhead's listeners at once, so that the only asynchronous step left is the panel's own.
    void moveTo (int step)
    {
        hub.bcPos = step;
        settle();
    }

    void settle()
    {
        // Sending the change message synchronously reaches the value's listeners now.
        hub.bcPos.getValueSource().sendChangeMessage (true);
        pumpMessagesUntil ([&] { return ! grid.isUpdatePending(); });
    }

    EditorTestHub hub { 3684, 295 };
    VuvEDO2_BcGridSeqPanel grid;
};

TEST_F (ChainerPlayhead, LightsThePlayingStepAndClearsWithTheDarkBackground)
{
    moveTo (3);
    // The playing step's number gets the lit colour, and the step it left gets the unlit step
    // colour.
    EXPECT_EQ (numberBackground (3), juce::Colour (0xfff17965));
    moveTo (4);
    EXPECT_EQ (numberBackground (3), juce::Colour (0xff303030));
    EXPECT_EQ (numberBackground (4), juce::Colour (0xfff17965));
    moveTo (-1);
    // A position of -1 clears the light and sets the dark background.
    EXPECT_EQ (numberBackground (4), juce::Colour (0xff1d1d1d));
    EXPECT_EQ (grid.getLitStep(), -1);
    moveTo (64);
    // Step 64 does not light anything in this setup, and the test expects the lit step to stay -1.
    EXPECT_EQ (grid.getLitStep(), -1);
}

TEST_F (ChainerPlayhead, TheSameStepAgainAfterAStopInOnePassStaysLit)
{
    moveTo (3);
    // Both assignments happen before any message is pumped. The panel ends on step 3 again and
    // keeps it lit.
    hub.bcPos = -1;
    hub.bcPos = 3;
    settle();
    EXPECT_EQ (numberBackground (3), juce::Colour (0xfff17965));
}

TEST (ChainerPlayheadRepaint, AStepRepaintsOnlyTheTwoNumbersWhoseLightChanges)
{
    RepaintRecorder window (1000, 400);
    EditorTestHub hub (1000, 400);
    VuvEDO2_BcGridSeqPanel grid;
    window.addAndMakeVisible (hub);
    hub.addAndMakeVisible (grid);
    grid.setBounds (0, 0, 3684, 295);
    grid.setStepPosSrc();
    hub.bcPos = 3;
    pumpMessagesUntil ([&] { return grid.getLitStep() == 3; });

    // Drops the repaints from the first light, so only the move from step 3 to step 4 is counted.
    window.areas.clear();
    hub.bcPos = 4;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return grid.getLitStep() == 4; }));

    // Exactly two areas are recorded: the number that goes dark, then the number that lights.
    ASSERT_EQ (window.areas.size(), 2u);
    EXPECT_EQ (window.areas[0], grid.getStepNumber (3).getBoundsInParent());
    EXPECT_EQ (window.areas[1], grid.getStepNumber (4).getBoundsInParent());
}
