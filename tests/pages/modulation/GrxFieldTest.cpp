/*
 * Drives the envelope page's drawing field through the fixture's peer mouse and checks what
 * reaches the processor's slot. It covers point editing by popup press and drag, the hand-over of
 * the points tree and sampled table, undo and redo, preset reloads, the shift arrow's repeat and
 * the phase bar. Tests pump messages with handedOver until the field's hand-over count reaches a
 * value before reading slotTree and slotTable. The field is 574 by 202 pixels, so point factors
 * are pixel positions divided by those sizes.
 */
#include "GrxPageFixture.h"

#include "pages/modulation/OrvGRX_EnvShape.h"
#include "pages/modulation/OrvGRX_PointTree.h"
#include "support/ServerPointer.h"

namespace
{
OrvGRX_EnvPoint point (float x, float y, bool breakFlag = true) { return { x, y, breakFlag }; }

juce::Point<int> centreOf (const juce::Component& c) { return c.getBounds().getCentre(); }
}

TEST_F (GrxPageTest, PopupPressesAddTurnAndRemovePointsButNeverTheLast)
{
    auto& f = field();
    // A popup press on empty space adds a break point there, at 300 / 574 ≈ 0.523 across and 100 /
    // 202 ≈ 0.495 down.
    mouse.click (f, { 300, 100 }, true);
    ASSERT_EQ (f.getPoints().size(), 2u);
    const auto added = f.getPoints()[1];
    EXPECT_TRUE (added.breakFlag);
    EXPECT_NEAR (added.xfactor, 300.0f / 574.0f, 0.002f);
    EXPECT_NEAR (added.yfactor, 100.0f / 202.0f, 0.003f);

    // A second popup press on the same point turns it into a curve point, and a third removes it.
    mouse.click (f, { 300, 100 }, true);
    ASSERT_EQ (f.getPoints().size(), 2u);
    EXPECT_FALSE (f.getPoints()[1].breakFlag);

    mouse.click (f, { 300, 100 }, true);
    ASSERT_EQ (f.getPoints().size(), 1u);

    // The last point is the bottom-left break point: a popup press on it changes nothing.
    const auto last = f.getPoints();
    // (1, 200) lands on the point at (0, 1), which is drawn at the field's bottom-left corner.
    mouse.click (f, { 1, 200 }, true);
    EXPECT_EQ (f.getPoints(), last);
}

TEST_F (GrxPageTest, DraggingMovesAPointAndKeepsMostOfItInsideTheField)
{
    auto& f = field();
    f.loadPoints ({ point (0.0f, 1.0f), point (0.5f, 0.5f) });
    auto* dragged = f.getChildComponent (1);
    ASSERT_NE (dragged, nullptr);

    // The second point starts with its centre at (287, 101), half of 574 by 202, so this drag ends
    // at (387, 61).
    const auto start = centreOf (*dragged);
    mouse.press (f, start);
    mouse.dragTo (f, start + juce::Point<int> (100, -40));
    mouse.release (f, start + juce::Point<int> (100, -40));

    EXPECT_NEAR (f.getPoints()[1].xfactor, (287.0f + 100.0f) / 574.0f, 0.003f);
    EXPECT_NEAR (f.getPoints()[1].yfactor, (101.0f - 40.0f) / 202.0f, 0.003f);

    const auto again = centreOf (*dragged);
    mouse.press (f, again);
    mouse.dragTo (f, again + juce::Point<int> (2000, 0));
    const auto size = dragged->getWidth();
    // A drag 2000 px to the right is held back. The point's right edge may pass the field's edge
    // by at most size − int(0.6 · size) pixels, so most of the point stays inside.
    EXPECT_LE (dragged->getRight(), f.getWidth() + size - (int) (0.6f * (float) size));
    mouse.release (f, again + juce::Point<int> (2000, 0));
}

// At a hand's pace the field paints, sorts and hands over between the events of the drag, so the dragged
// point lies over its left neighbour, first in the list, when it is released.
TEST_F (GrxPageTest, APointDroppedOntoItsLeftNeighbourTakesTheDropInPointsTreeAndTable)
{
    // Away from where the display's pointer starts and where the tests park it: a real pointer crossing the
    // window while the loop runs would end the stroke.
    hub.setTopLeftPosition (1100, 700);

    auto& f = field();
    const auto left = point (0.3f, 0.5f), right = point (0.6f, 0.5f);
    f.loadPoints ({ left, right });
    // Waits for the load's own hand-over, so the counts compared below start from a settled field.
    ASSERT_TRUE (handedOver (1));

    auto* dragged = f.getChildComponent (1);
    ASSERT_EQ (dynamic_cast<EnvControlPoint&> (*dragged).point, right);
    const auto start = centreOf (*dragged);
    // The drop lands 4 px right of and 3 px below the left point's centre, so after re-sorting the
    // dropped point still comes second.
    const auto drop = centreOf (*f.getChildComponent (0)) + juce::Point<int> (4, 3);

    mouse.press (f, start);

    // Each of the two drag steps waits for its hand-over, so the field paints and re-sorts between
    // events as it would at a hand's pace.
    for (const auto& at : { start + (drop - start) / 2, drop })
    {
        const auto handOvers = f.getHandOverCount();
        mouse.dragTo (f, at);
        ASSERT_TRUE (handedOver (handOvers + 1));
    }

    const auto droppedBounds = dragged->getBounds();
    ASSERT_EQ (droppedBounds.getCentre(), drop);
    const auto handOvers = f.getHandOverCount();
    mouse.release (f, drop);
    ASSERT_TRUE (handedOver (handOvers + 1));

    const auto shown = f.getPoints();
    ASSERT_EQ (shown.size(), 2u);
    EXPECT_EQ (shown[0], left);
    EXPECT_NEAR (shown[1].xfactor, (float) drop.x / 574.0f, 0.001f);
    EXPECT_NEAR (shown[1].yfactor, (float) drop.y / 202.0f, 0.003f);

    const auto stored = OrvGRX_PointTree::fromTree (slotTree());
    EXPECT_EQ (stored, shown);
    const auto table = slotTable();
    // The stored table must equal a fresh sampling of the stored points at the field's size.
    EXPECT_EQ (std::vector<float> (table.begin(), table.end()), OrvGRX_EnvShape::sampleFromPoints (stored, 574, 202));

    // The next layout leaves the point where it was dropped.
    f.resized();
    EXPECT_EQ (dragged->getBounds(), droppedBounds);
}

TEST_F (GrxPageTest, OneBurstOfEditsIsOneHandOverOfTableAndTree)
{
    auto& f = field();

    // Three popup presses in a row, with no messages pumped between them, make one burst.
    for (const auto x : { 100, 250, 400 })
        mouse.click (f, { x, 60 }, true);

    ASSERT_TRUE (handedOver (1));
    EXPECT_EQ (f.getHandOverCount(), 1);

    const auto tree = slotTree();
    // The tree's type carries the slot's number: 2 for index 1.
    EXPECT_EQ (tree.getType().toString(), "grx2");
    // The starting bottom-left point plus the three added ones.
    EXPECT_EQ (tree.getNumChildren(), 4);
    EXPECT_EQ (tree.getProperty ("presetname").toString(), "");
    const auto table = slotTable();
    ASSERT_EQ (table.size(), 1024);

    for (const auto v : table)
        ASSERT_TRUE (v >= 0.0f && v <= 1.0f);

    // Index 448 samples at 450/1029 of 574 ≈ 251 px. That is just right of the point added at
    // (250, 60), whose level is 1 − 60/202 ≈ 0.70.
    EXPECT_GT (table[(int) (250.0 / 574.0 * 1029)], 0.5f);

    // A repaint without an edit hands nothing over.
    f.repaint();
    f.timerCallback();
    EXPECT_EQ (f.getHandOverCount(), 1);
}

TEST_F (GrxPageTest, NothingIsHandedOverOutsideAnEditorOrFromATinyField)
{
    juce::ValueTree tree ("grx1");
    // A panel built directly on a bare tree, outside any editor, must hand nothing over however it
    // is edited.
    OrvMod2_GrxPanel alone (tree, 0);
    alone.setBounds (0, 0, 600, 300);
    auto& f = alone.getEnvPanel().getField();
    f.clearAllPoints();
    f.randomizeBreakCurvePoints();
    f.handOverNow();
    EXPECT_EQ (f.getHandOverCount(), 0);
    EXPECT_EQ (tree.getNumChildren(), 0);

    // Shrinking the envelope panel to 40 by 2 leaves the field less than 2 pixels high.
    page->getEnvPanel().setBounds (0, 0, 40, 2);
    ASSERT_LT (field().getHeight(), 2);
    field().randomizeBreakCurvePoints();
    field().handOverNow();
    EXPECT_EQ (field().getHandOverCount(), 0);
}

TEST_F (GrxPageTest, ClosingRightAfterAnEditStoresPointsAndTable)
{
    field().loadPoints ({ point (0.0f, 0.0f), point (0.5f, 0.5f, false), point (0.8f, 0.2f) });
    // Destroying the page before any messages are pumped must still store the pending edit.
    pages.clear();

    const auto tree = slotTree();
    ASSERT_EQ (tree.getNumChildren(), 3);
    EXPECT_FALSE ((bool) tree.getChild (1).getProperty ("breakflag"));
    EXPECT_EQ (slotTable().size(), 1024);
    // The first point sits at the top-left corner, so the first table entry is near 1.
    EXPECT_NEAR (slotTable()[0], 1.0f, 0.01f);
}

TEST_F (GrxPageTest, AReloadedSlotIsNeverOverwrittenByTheOlderDrawing)
{
    field().loadPoints ({ point (0.2f, 0.2f), point (0.6f, 0.3f) });

    // A host restore while the edit waits for its hand-over.
    Vuvedo2AudioProcessor other;
    // A second processor produces a saved state with a different drawing. That state is restored
    // into this processor while the field's own edit is still waiting.
    other.getGrxData (slot).pointTree = OrvGRX_PointTree::toTree ({ point (0.1f, 0.9f), point (0.9f, 0.1f, false) }, 2);
    juce::MemoryBlock state;
    other.getStateInformation (state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    page->updateEnvDisp();

    EXPECT_EQ (field().getPoints(), (OrvGRX_PointList { point (0.1f, 0.9f), point (0.9f, 0.1f, false) }));
    field().repaint();
    field().timerCallback();
    // No hand-over happens at all, so the waiting older drawing never reaches the slot after the
    // reload.
    EXPECT_EQ (field().getHandOverCount(), 0);
    EXPECT_EQ (OrvGRX_PointTree::fromTree (slotTree()), field().getPoints());
}

TEST_F (GrxPageTest, EveryEditIsOneUndoStep)
{
    auto& f = field();
    auto& um = undoManager();
    um.clearUndoHistory();

    // The edits run in order, each starting from the result of the one before. The last one,
    // clear, leaves the single bottom-left point checked after the loop.
    const std::vector<std::pair<const char*, std::function<void()>>> edits {
        { "right-click",
          [&] {
              mouse.click (f, { 200, 50 }, true);
          } },
        { "drag",
          [&]
          {
              const auto at = centreOf (*f.getChildComponent (f.getNumChildComponents() - 1));
              mouse.press (f, at);
              mouse.dragTo (f, at + juce::Point<int> (30, 30));
              mouse.dragTo (f, at + juce::Point<int> (60, 40));
              mouse.release (f, at + juce::Point<int> (60, 40));
          } },
        { "randomise",
          [&] {
              mouse.click (page->getEditButton (0), { 3, 3 });
          } },
        { "shift",
          [&] {
              mouse.click (page->getEditButton (3), { 3, 3 });
          } },
        { "clear",
          [&] {
              mouse.click (page->getEditButton (1), { 3, 3 });
          } },
    };

    for (const auto& [name, edit] : edits)
    {
        const auto before = f.getPoints();
        edit();
        ASSERT_NE (f.getPoints(), before) << name;
        const auto after = f.getPoints();

        ASSERT_TRUE (um.canUndo()) << name;
        um.undo();
        EXPECT_EQ (f.getPoints(), before) << name;
        // The slot's tree must follow the undo without any messages being pumped.
        EXPECT_EQ (OrvGRX_PointTree::fromTree (slotTree()), before) << name << ": undo reaches the slot at once";
        um.redo();
        EXPECT_EQ (f.getPoints(), after) << name;
    }

    EXPECT_EQ (f.getPoints(), OrvGRX_PointList { point (0.0f, 1.0f) });
    EXPECT_TRUE (
        pumpMessagesUntil ([&] { return page->getPresetPanel().getPresetButton().getButtonText() == "init*"; }));
}

TEST_F (GrxPageTest, UndoAfterTheEditorClosedStillReachesTheSlot)
{
    field().loadPoints ({ point (0.0f, 0.0f), point (0.7f, 0.3f) });
    pages.clear();
    ASSERT_EQ (slotTree().getNumChildren(), 2);

    // The undo reaches the slot with no page open: its tree returns to the cleared point and its
    // table to all zeros.
    undoManager().undo();
    EXPECT_EQ (OrvGRX_PointTree::fromTree (slotTree()), OrvGRX_PointList { point (0.0f, 1.0f) });
    for (const auto v : slotTable())
        ASSERT_NEAR (v, 0.0f, 1.0e-6f);
}

// The page opened since shows what undo and redo apply, so its next edit starts from there and never hands
// the undone drawing back.
TEST_F (GrxPageTest, UndoAndRedoAfterTheEditorReopenedShowOnThePageAndAgreeWithTheSlot)
{
    const auto cleared = OrvGRX_PointList { point (0.0f, 1.0f) };
    const OrvGRX_PointList drawn { point (0.0f, 0.0f), point (0.7f, 0.3f) };
    field().loadPoints (drawn);
    pages.clear();
    // A new page on the same slot loads the drawing that was stored when the first page closed.
    page = makePage (slot);
    ASSERT_EQ (field().getPoints(), drawn);

    // True only when the field, the stored tree and the stored table all match expected, with the
    // table sampled at the current field size.
    const auto agreesWithSlot = [this] (const OrvGRX_PointList& expected)
    {
        const auto stored = OrvGRX_PointTree::fromTree (slotTree());
        const auto table = slotTable();
        return field().getPoints() == expected && stored == expected
            && std::vector<float> (table.begin(), table.end())
            == OrvGRX_EnvShape::sampleFromPoints (expected, field().getWidth(), field().getHeight());
    };

    const std::tuple<const char*, std::function<void()>, OrvGRX_PointList> steps[] = {
        { "undo", [this] { undoManager().undo(); }, cleared },
        { "redo", [this] { undoManager().redo(); }, drawn },
        { "undo again", [this] { undoManager().undo(); }, cleared },
    };

    for (const auto& [name, step, expected] : steps)
    {
        step();
        EXPECT_TRUE (agreesWithSlot (expected)) << name;
    }

    // The next edit must start from the undone, cleared drawing, so its first point is the
    // bottom-left one.
    mouse.click (field(), { 300, 100 }, true);
    ASSERT_TRUE (handedOver (1));
    const auto edited = field().getPoints();
    ASSERT_EQ (edited.size(), 2u);
    EXPECT_EQ (edited[0], cleared[0]);
    EXPECT_TRUE (agreesWithSlot (edited));

    undoManager().undo();
    EXPECT_TRUE (agreesWithSlot (cleared));
}

// Through the X server's pointer: JUCE's repeat asks the server whether the button is still held and where the
// pointer is, and only the server's own events reach the window in order with its press.
TEST_F (GrxPageTest, ShiftArrowShiftsOnceAClickAndRepeatsWhileHeld)
{
    auto& f = field();
    f.loadPoints ({ point (0.5f, 0.5f) });
    auto& left = page->getEditButton (2);
    // The only point's xfactor, which starts at 0.5 and moves by 0.01 for each shift.
    const auto shifted = [&] { return f.getPoints()[0].xfactor; };

    ServerPointer pointer;
    ASSERT_TRUE (pointer.moveTo (left.getScreenBounds().getCentre()));
    // Hovering first lets the button see the pointer over it before the press arrives.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return left.isMouseOver(); }));

    // The hold comes first: a click quicker than a paint leaves JUCE's flash of the button pending, and the end
    // of that flash stops the repeat of a press that follows before the paint.
    ASSERT_TRUE (pointer.pressLeft());
    // Falling below 0.485 needs at least two shifts from 0.5, so the button must have repeated
    // while held.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shifted() < 0.485f; })) << "two repeats while held";
    EXPECT_TRUE (left.isDown());

    // Let go, it stops: a timer of the repeat's interval started now fires after the repeat's next tick.
    ASSERT_TRUE (pointer.releaseLeft());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! left.isDown(); }));
    const auto released = shifted();
    // After waiting past the repeat interval, the value must not have moved.
    ASSERT_TRUE (pumpMessagesPastDelay (OrvMod2_GrxPanel::shiftRepeatIntervalMs));
    EXPECT_EQ (shifted(), released);

    ASSERT_TRUE (pointer.pressLeft());
    ASSERT_TRUE (pointer.releaseLeft());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shifted() < released - 0.005f; }));
    ASSERT_TRUE (pumpMessagesPastDelay (OrvMod2_GrxPanel::shiftRepeatDelayMs));
    // A quick click shifts exactly once, ending 0.01 below where the hold left it, even after the
    // repeat delay has passed.
    EXPECT_NEAR (shifted(), released - 0.01f, 1.0e-6f) << "one shift a click";
}

TEST_F (GrxPageTest, PhaseBarFollowsTheSlotsPhaseOnlyWhileEnabled)
{
    auto& panel = page->getEnvPanel();
    panel.tryToGetDispSrcValue();
    auto& phase = processor.getModDisplayPost (slot)[1];

    phase = 0.5;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return panel.getPhaseBar().getPath().getBounds().getWidth() > 0.0f; }));
    // Half of 574 is 287. The bar starts at the strip's left edge, 13, so it is 274 wide.
    EXPECT_EQ (panel.getPhaseBar().getPath().getBounds(), juce::Rectangle<float> (13.0f, 7.0f, 274.0f, 5.0f));

    panel.setEnabled (false);
    phase = 0.9;
    // The condition never holds, so messages are pumped until the wait runs out, giving the bar
    // time to move if it were going to.
    pumpMessagesUntil ([] { return false; }, 100);
    // While disabled, the bar keeps the width it had at phase 0.5.
    EXPECT_EQ (panel.getPhaseBar().getPath().getBounds().getWidth(), 274.0f);
}

TEST_F (GrxPageTest, APageOffItsTabStillStoresItsEditAndReloads)
{
    field().loadPoints ({ point (0.0f, 0.4f), point (0.6f, 0.2f) });
    // A tab that is no longer current takes its page out of the window.
    hub.removeChildComponent (page);
    ASSERT_EQ (OrvEditorHub::findHub (*page), nullptr);

    // Even without a hub, an explicit hand-over still stores the edit in the slot.
    field().handOverNow();
    EXPECT_EQ (OrvGRX_PointTree::fromTree (slotTree()), (OrvGRX_PointList { point (0.0f, 0.4f), point (0.6f, 0.2f) }));

    {
        auto& grx = slotData();
        // The slot's tree is replaced under the slot's lock, the same lock the fixture takes when
        // reading it.
        const juce::ScopedLock sl (grx.lock);
        grx.pointTree = OrvGRX_PointTree::toTree ({ point (0.3f, 0.3f, false) }, 2);
    }

    // updateEnvDisp reloads the field from the slot even though the page is off its tab.
    page->updateEnvDisp();
    EXPECT_EQ (field().getPoints(), OrvGRX_PointList { point (0.3f, 0.3f, false) });
}
