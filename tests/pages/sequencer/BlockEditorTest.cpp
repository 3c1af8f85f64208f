/*
 * Checks the sequencer block editor. Static layout functions are tested at worked sizes, and eight
 * editors bound to one processor are checked for parameter binding, step-count changes, layout
 * counts under bursts of writes, snapshots, header texts, logged menu and block-operation calls,
 * clearing with locks, step-number lighting and tooltips. A PageParamHost-backed on/off row covers
 * drag painting and its undo steps, and a repaint recorder checks which step numbers are redrawn.
 */
#include "PageTestSupport.h"
#include "RepaintRecorder.h"
#include "editor/EditorTestHub.h"
#include "pages/sequencer/OrvStepCellLayout.h"
#include "pages/sequencer/VuvEDO2_SeqBlockUnitPanel.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;
using Rects = std::vector<Rect>;

namespace
{
// Collects the left edges so that column placement compares as one vector.
std::vector<int> xs (const Rects& rects)
{
    std::vector<int> result;
    for (const auto& r : rects)
        result.push_back (r.getX());
    return result;
}

// Counts the moves, resizes and visibility changes of a component and everything inside it: what a layout
// does, each step of it a question to the window system when the editor shows.
class LayoutCounter : private juce::ComponentListener
{
public:
    // The tree is walked once here, so only components that exist at this point are counted.
    explicit LayoutCounter (juce::Component& root) { watch (root); }

    // SafePointers skip components deleted before the counter.
    ~LayoutCounter() override
    {
        for (auto& c : watched)
            if (c != nullptr)
                c->removeComponentListener (this);
    }

    int changes = 0;

private:
    void watch (juce::Component& c)
    {
        c.addComponentListener (this);
        watched.emplace_back (&c);

        for (auto* child : c.getChildren())
            watch (*child);
    }

    // Every move or resize counts once, whatever its flags say.
    void componentMovedOrResized (juce::Component&, bool, bool) override { ++changes; }
    void componentVisibilityChanged (juce::Component&) override { ++changes; }

    std::vector<juce::Component::SafePointer<juce::Component>> watched;
};
} // namespace

TEST (BlockEditorLayout, TheEditorAndItsHeaderAtTheirWorkedSizes)
{
    // Below the header, each part starts 5 pixels under the one above. For example, the header
    // ends at 109 and the step numbers start at 114; they end at 130 and pitch starts at 135. The
    // rows sit 8 pixels in from the sides, and the header, step numbers and locks 4.
    const auto l = VuvEDO2_SeqBlockUnitPanel::layout (300, 800);
    EXPECT_EQ (l.header, Rect (4, 9, 292, 100));
    EXPECT_EQ (l.stepNumbers, Rect (4, 114, 292, 16));
    EXPECT_EQ (l.rows[MsliderParam::pitch], Rect (8, 135, 284, 100));
    EXPECT_EQ (l.container, Rect (8, 240, 284, 41));
    EXPECT_EQ (l.rows[MsliderParam::octave], Rect (8, 286, 284, 70));
    EXPECT_EQ (l.rows[MsliderParam::velocity], Rect (8, 361, 284, 100));
    EXPECT_EQ (l.rows[MsliderParam::gate], Rect (8, 466, 284, 100));
    EXPECT_EQ (l.rows[MsliderParam::probability], Rect (8, 571, 284, 100));
    EXPECT_EQ (l.rows[MsliderParam::shift], Rect (8, 676, 284, 100));
    EXPECT_EQ (l.locks, Rect (4, 782, 292, 17));

    const auto h = VuvEDO2_BlockControlPanel::layout (100, 100);
    EXPECT_EQ (h.number, Rect (0, 1, 23, 25));
    EXPECT_EQ (h.direction, Rect (26, 1, 43, 25));
    EXPECT_EQ (h.clock, Rect (72, 1, 9, 25));
    EXPECT_EQ (h.size, Rect (84, 1, 14, 25));
    EXPECT_EQ (h.snapshots, Rect (0, 33, 78, 18));
    EXPECT_EQ (h.rotate, Rect (80, 33, 20, 18));
    EXPECT_EQ (h.randomise, Rect (0, 57, 100, 41));
}

TEST (BlockEditorLayout, StepRowsShareTheirColumns)
{
    // The third argument is the last step index: 7 gives eight columns, 48 pixels apart and 45
    // wide, and -1 gives none.
    EXPECT_EQ (xs (OrvStepCellLayout::fullHeight (400, 20, 7, 0.08f)),
               (std::vector<int> { 9, 57, 105, 153, 201, 249, 297, 345 }));
    EXPECT_EQ (OrvStepCellLayout::fullHeight (400, 20, 7, 0.08f)[0].getWidth(), 45);

    const auto locks = OrvStepCellLayout::insideBorder (402, 20, 3, 0.005f);
    // Four cells 94 pixels apart, each 93 wide and 18 high at y 1.
    EXPECT_EQ (xs (locks), (std::vector<int> { 13, 107, 201, 295 }));
    EXPECT_EQ (locks[0], Rect (13, 1, 93, 18));
    EXPECT_TRUE (OrvStepCellLayout::fullHeight (400, 20, -1, 0.08f).empty());

    const auto pair = VuvEDO2_StepOnOffDivTiePanel::layout (100, 40);
    EXPECT_EQ (pair[0], Rect (0, 1, 100, 18));
    EXPECT_EQ (pair[1], Rect (0, 21, 100, 18));
}

TEST (BlockEditorLayout, HeaderButtonGroups)
{
    SeqDirButton dir;
    dir.setSize (43, 25);
    // Eight snapshot buttons 9 pixels apart from x 3, so button 7 sits at 3 + 7 × 9 = 66.
    EXPECT_EQ (dir.getButton (3).getBounds(), Rect (31, 0, 10, 25));
    SnapButton snap (0);
    snap.setSize (78, 18);
    EXPECT_EQ (snap.getButton (0).getBounds(), Rect (3, 0, 8, 18));
    EXPECT_EQ (snap.getButton (7).getBounds(), Rect (66, 0, 8, 18));

    const auto pairs = RCPanel::layout (100, 41);
    // Seven randomise pairs 14 pixels apart from x 2, each 12 wide. Each pair has two halves 17
    // high, at y 0 and y 22.
    EXPECT_EQ (xs (pairs), (std::vector<int> { 2, 16, 30, 44, 58, 72, 86 }));
    EXPECT_EQ (pairs[0], Rect (2, 1, 12, 39));
    const auto rc = RCButton::layout (12, 39);
    EXPECT_EQ (rc[0], Rect (0, 0, 12, 17));
    EXPECT_EQ (rc[1], Rect (0, 22, 12, 17));
}

class BlockEditors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int b = 0; b < 8; ++b)
        {
            editors.push_back (std::make_unique<VuvEDO2_SeqBlockUnitPanel> (b));
            hub.addAndMakeVisible (*editors.back());
            // The eight editors sit side by side, 300 wide each, filling the 2400-wide hub.
            editors.back()->setBounds (b * 300, 0, 300, 800);
            editors.back()->setAttachments (state());
        }

        // Lock cell 3 is the fourth step, so this waits until the default four-step count has been
        // applied.
        pumpMessagesUntil ([&] { return editor (0).getLocks().getCell (3).isVisible(); });
        state().copyState();
        // Clearing the history means no test starts with the setup's writes as undo steps.
        processor.getUndoManager().clearUndoHistory();
    }

    juce::AudioProcessorValueTreeState& state() { return *processor.getValueTreeState(); }
    VuvEDO2_SeqBlockUnitPanel& editor (int block) { return *editors[(size_t) block]; }
    float get (const juce::String& id) { return state().getRawParameterValue (id)->load(); }
    void set (const juce::String& id, float value)
    {
        auto& p = *state().getParameter (id);
        // Takes a plain value and converts it to the parameter's 0 to 1 range before notifying.
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    // The step count every one of the block's nine rows shows.
    std::vector<int> rowCounts (int block)
    {
        auto& e = editor (block);
        std::vector<int> counts;
        // Six slider rows, then the on/off and tie rows. The ninth count is the step numbers whose
        // label and lock cell are both visible.
        for (int r = 0; r < 6; ++r)
            counts.push_back (e.getRow (r).getLastStep() + 1);
        counts.push_back (e.getContainer().getOnOffRow().getLastStep() + 1);
        counts.push_back (e.getContainer().getTieRow().getLastStep() + 1);
        auto visible = 0;
        for (int s = 0; s < 8; ++s)
            visible += e.getStepNumbers().getLabel (s).isVisible() && e.getLocks().getCell (s).isVisible() ? 1 : 0;
        counts.push_back (visible);
        return counts;
    }

    Vuvedo2AudioProcessor processor;
    EditorTestHub hub { 2400, 800, &processor };
    std::vector<std::unique_ptr<VuvEDO2_SeqBlockUnitPanel>> editors;
};

TEST_F (BlockEditors, RowsAreBoundByIdForEveryBlock)
{
    // Parameter ids count blocks from 1 and editors from 0, so blk8 is editor 7.
    set ("blk8_onoff_stp1", 0.0f);
    set ("blk8_onoff_stp8", 0.0f);
    set ("blk2_tie_stp3", 1.0f);
    set ("blk5_lock_stp6", 1.0f);
    set ("blk4_shift_stp2", 1.0f);

    EXPECT_TRUE (pumpMessagesUntil (
        [&]
        {
            return ! editor (7).getContainer().getOnOffRow().getCell (0).getToggleState()
                && ! editor (7).getContainer().getOnOffRow().getCell (7).getToggleState()
                && editor (1).getContainer().getTieRow().getCell (2).getToggleState()
                && editor (4).getLocks().getCell (5).getToggleState()
                && editor (3).getRow (MsliderParam::shift).getBar (1).getValue() == 1.0;
        }));
    // Block 7's step 1 stays on, so the write to block 8 did not reach it.
    EXPECT_TRUE (editor (6).getContainer().getOnOffRow().getCell (0).getToggleState());
}

TEST_F (BlockEditors, AStepCountChangeReachesItsBlockAloneInEveryRow)
{
    const std::vector<int> four (9, 4), three (9, 3);
    ASSERT_EQ (rowCounts (2), four);

    // Opens its own transaction so that the undo below takes back this write alone.
    state().undoManager->beginNewTransaction();
    // The step count is the value plus one: 2 gives three steps in block 3 (editor 2), and block 4
    // keeps four.
    set ("blk3_seqsize", 2.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return rowCounts (2) == three; }));
    EXPECT_EQ (rowCounts (3), four);

    state().copyState();
    processor.undo();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return rowCounts (2) == four; }));

    // Called directly, the change shows without pumping messages, and with -1 every row shows one
    // step.
    editor (2).changeStepSize (-1);
    EXPECT_EQ (rowCounts (2), std::vector<int> (9, 1));
}

// A host may write step counts faster than the message loop comes round.
TEST_F (BlockEditors, CountsWrittenWithinOneTurnLayOutOnceAndACountWrittenBackNotAtAll)
{
    // The block, the sizes written to it in one turn, the step count expected at the end, and
    // whether a layout should follow.
    struct Case
    {
        int block;
        std::vector<float> writes;
        int count;
        bool laidOut;
    };

    // Block 1's single change is the measure of one layout.
    const Case cases[] = {
        { 0, { 4.0f }, 5, true },
        { 1, { 6.0f, 2.0f, 4.0f }, 5, true },
        { 2, { 6.0f, 3.0f }, 4, false },
        { 3, { 3.0f }, 4, false },
    };

    std::vector<std::unique_ptr<LayoutCounter>> counters;

    // Counters are made before any write, so every change is counted.
    for (const auto& c : cases)
        counters.push_back (std::make_unique<LayoutCounter> (editor (c.block)));

    for (const auto& c : cases)
        for (const auto value : c.writes)
            set ("blk" + juce::String (c.block + 1) + "_seqsize", value);

    ASSERT_TRUE (pumpMessagesUntil (
        [&]
        {
            return std::all_of (std::begin (cases), std::end (cases),
                                [&] (const Case& c) {
                                    // A block counts as done only when no update is pending and
                                    // every row shows the expected count.
                                    return ! editor (c.block).isUpdatePending()
                                        && rowCounts (c.block) == std::vector<int> (9, c.count);
                                });
        }));

    const auto oneLayout = counters.front()->changes;
    ASSERT_GT (oneLayout, 0);

    for (size_t i = 1; i < std::size (cases); ++i)
        EXPECT_EQ (counters[i]->changes, cases[i].laidOut ? oneLayout : 0) << "block " << cases[i].block + 1;
}

TEST_F (BlockEditors, TheRowsFollowTheStepCountOfEachLoadedSnapshot)
{
    const std::vector<int> four (9, 4), six (9, 6);
    // 5 gives six steps. Snapshot 1 holds the default four, and going back to snapshot 0 restores
    // six.
    set ("blk3_seqsize", 5.0f);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return rowCounts (2) == six; }));

    auto& snaps = editor (2).getHeader().getSnapshotRow();
    ASSERT_TRUE (clickAndWait (snaps.getButton (1)));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return rowCounts (2) == four; }));
    ASSERT_TRUE (clickAndWait (snaps.getButton (0)));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return rowCounts (2) == six; }));
}

TEST_F (BlockEditors, TheBoxesShowSizesAndClockMultipliers)
{
    auto& header = editor (0).getHeader();
    // Boxes show values from 0, so size 0 reads "Size 1" and clock 3 reads "x4". The number label
    // is the block index plus one.
    EXPECT_EQ (header.getSizeBox().getTextFromValue (0.0), "Size 1");
    EXPECT_EQ (header.getSizeBox().getTextFromValue (7.0), "Size 8");
    EXPECT_EQ (header.getClockBox().getTextFromValue (0.0), "x1");
    EXPECT_EQ (header.getClockBox().getTextFromValue (3.0), "x4");
    EXPECT_EQ (header.getNumberLabel().getText(), "1");
    EXPECT_EQ (editor (7).getHeader().getNumberLabel().getText(), "8");
}

TEST_F (BlockEditors, SnapshotClicksSelectOneBlockOrWithShiftEveryBlock)
{
    auto& snaps = editor (2).getHeader().getSnapshotRow();
    ASSERT_TRUE (clickAndWait (snaps.getButton (4)));
    EXPECT_EQ (get ("blk3_snap"), 4.0f);
    EXPECT_EQ (get ("blk1_snap"), 0.0f);

    // The modifiers are set by hand for the click and reset afterwards, so that later tests do not
    // see shift.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::shiftModifier;
    ASSERT_TRUE (clickAndWait (snaps.getButton (4)));
    juce::ModifierKeys::currentModifiers = {};

    for (int b = 1; b <= 8; ++b)
        EXPECT_EQ (get ("blk" + juce::String (b) + "_snap"), 4.0f) << b;

    // Block 1's row follows its snapshot parameter once the message loop turns.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return editor (0).getHeader().getSnapshotRow().getCurrentIndex() == 4; }));
}

TEST_F (BlockEditors, AMenuClickOnASnapshotOpensTheCopyMenuAndChangesNothing)
{
    // Reached through Component&, whose mouseDown is public.
    auto& button = static_cast<juce::Component&> (editor (0).getHeader().getSnapshotRow().getButton (1));
    const juce::ModifierKeys ctrlClick (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    button.mouseDown (mouseAt (button, { 2.0f, 2.0f }, juce::ModifierKeys::rightButtonModifier));
    button.mouseDown (mouseAt (button, { 2.0f, 2.0f }, ctrlClick));
    // A right-click and a ctrl-left-click each log the copy menu for block 0, snapshot 1, and
    // neither selects that snapshot.
    EXPECT_EQ (hub.log, juce::StringArray ({ "showBlkSnapCopyPastePopMenu 0 1", "showBlkSnapCopyPastePopMenu 0 1" }));
    EXPECT_EQ (get ("blk1_snap"), 0.0f);
    EXPECT_EQ (editor (0).getHeader().getSnapshotRow().getCurrentIndex(), 0);
}

TEST_F (BlockEditors, RotateAndRandomiseCallTheBlockOperations)
{
    auto& header = editor (2).getHeader();
    ASSERT_TRUE (clickAndWait (header.getRotatePair().getButton (1)));
    ASSERT_TRUE (clickAndWait (header.getRandomiseRow().getPair (1).getButton (0)));
    ASSERT_TRUE (clickAndWait (header.getRandomiseRow().getPair (6).getButton (1)));
    // The hub logs the block index and the pair and button indices of each operation called.
    EXPECT_EQ (hub.log, juce::StringArray ({ "blkRotate 2 1", "blkParamRndRst 2 1 0", "blkParamRndRst 2 6 1" }));
}

TEST_F (BlockEditors, ClearingLeavesLockedStepsAloneAndIsOneUndoStep)
{
    set ("blk1_vel_stp1", 0.25f);
    set ("blk1_vel_stp2", 0.25f);
    state().copyState();
    processor.getUndoManager().clearUndoHistory();
    ASSERT_TRUE (clickAndWait (editor (0).getLocks().getCell (1)));
    EXPECT_EQ (get ("blk1_lock_stp2"), 1.0f);

    // The click changes step 1's velocity but leaves step 2, which is locked.
    ASSERT_TRUE (clickAndWait (editor (0).getHeader().getRandomiseRow().getPair (3).getButton (1)));
    EXPECT_NE (get ("blk1_vel_stp1"), 0.25f);
    EXPECT_EQ (get ("blk1_vel_stp2"), 0.25f);

    // The first undo takes back the whole operation while the lock stays. The second takes back
    // the lock, and then nothing is left to undo.
    processor.undo();
    EXPECT_EQ (get ("blk1_vel_stp1"), 0.25f);
    EXPECT_EQ (get ("blk1_lock_stp2"), 1.0f);
    processor.undo();
    EXPECT_EQ (get ("blk1_lock_stp2"), 0.0f);
    EXPECT_FALSE (processor.getUndoManager().canUndo());
}

TEST_F (BlockEditors, TheStepNumbersLightThePlayingStepAndKeepItOverACountChange)
{
    auto& numbers = editor (0).getStepNumbers();
    const auto background = [&] (int s) { return numbers.getLabel (s).findColour (juce::Label::backgroundColourId); };

    editor (0).setStepPos (2);
    editor (0).setStepPos (5);
    // Moving to step 5 returns step 2 to the unlit colour and lights 5. Setting 5 again keeps it
    // lit.
    EXPECT_EQ (background (2), juce::Colour (0xff1d1d1d));
    EXPECT_EQ (background (5), juce::Colour (0xfff17965));
    editor (0).setStepPos (5);
    EXPECT_EQ (background (5), juce::Colour (0xfff17965));

    editor (0).changeStepSize (2);
    // A new step count keeps the lit step, a reset unlights it, and a position past the last step
    // lights nothing.
    EXPECT_EQ (numbers.getLitStep(), 5);
    editor (0).resetStepPos();
    EXPECT_EQ (background (5), juce::Colour (0xff1d1d1d));
    EXPECT_EQ (numbers.getLitStep(), -1);
    editor (0).setStepPos (9);
    EXPECT_EQ (numbers.getLitStep(), -1);
}

TEST_F (BlockEditors, TooltipsOfTheColumn)
{
    std::map<juce::String, int> seen;

    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        // Every component with a non-empty tooltip is counted once per occurrence.
        if (auto* client = dynamic_cast<juce::TooltipClient*> (&c))
            if (const auto tip = client->getTooltip(); tip.isNotEmpty())
                ++seen[tip];

        // A combo box shows its tooltip on its own text label as well; the box is one control.
        if (dynamic_cast<juce::ComboBox*> (&c) == nullptr)
            for (auto* child : c.getChildren())
                walk (*child);
    };

    walk (editor (0));

    const std::map<juce::String, int> expected {
        { "Step Pitch  :  sets the pitch of each step", 1 },
        { "Step Octave  :  sets the octave of each step (-2 to +2)", 1 },
        { "Step Velocity  :  sets the velocity of each step", 1 },
        { "Step Gate  :  sets the gate of each step (0~100%)", 1 },
        { "Step Probability  :  sets the trigger probability of each step (0~100%)", 1 },
        { "Step Shift  :  sets the timing shift factor of each step (-100~+100%)", 1 },
        { "Step OnOff", 1 },
        { "Step Slur(TIe)", 1 },
        { "Step Lock  :  if lock is active,  that step will not be affected by randomize action", 8 },
        { "Running Direction  :  sets the running direction of this sequencer block", 4 },
        { "Snapshot  :  selects the snapshot of this sequencer block,  shift-click = all blocks,  right-click = "
          "copy/paste",
          8 },
        { "Step Rotate :  '<' = rotates step value left, '>' = rotates step values right ", 2 },
        { "Rnd/Clear Pitch  :  randomize/clear pitch slider values", 2 },
        { "Rnd/Clear Step On/Off  :  randomize/clear step on/off values", 2 },
        { "Rnd/Clear Octave  :  randomize/clear octave slider values", 2 },
        { "Rnd/Clear Velocity  :  randomize/clear velocity slider values", 2 },
        { "Rnd/Clear Gate  :  randomize/clear gate slider values", 2 },
        { "Rnd/Clear Probability  :  randomize/clear probability slider values", 2 },
        { "Rnd/Clear Shift  :  randomize/clear shift slider values", 2 },
        // The box and the hidden list behind it.
        { "Clock Multiplier  :  multiplies clock speed", 2 },
        { "Step Size  :  sets the step size of this sequencer block", 2 },
    };

    // Comparing whole maps fails on any extra, missing or repeated tooltip.
    EXPECT_EQ (seen, expected);
}

class StepPainting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        row.setBounds (0, 0, 400, 20);
        // Binds the row to block 1's on/off ids, gives it eight cells, and switches every step
        // off.
        row.setAttachment (host.state(), "blk1_onoff_stp");
        row.changeStepSize (7);

        for (int s = 1; s <= 8; ++s)
            host.automate (id (s), 0.0f);

        host.flushState();
        // Clearing the history means each test's undo steps start from here.
        host.getUndoManager().clearUndoHistory();
    }

    static juce::String id (int step) { return "blk1_onoff_stp" + juce::String (step); }
    bool on (int step) { return host.get (id (step)) > 0.5f; }
    juce::Point<float> at (int step) { return row.getCell (step - 1).getBounds().getCentre().toFloat(); }
    // One pixel past the cell's right edge, which is in the gap before the next cell.
    juce::Point<float> gapAfter (int step) { return { (float) row.getCell (step - 1).getRight() + 1.0f, 10.0f }; }

    void press (juce::Point<float> p) { row.mouseDown (mouseAt (row, p)); }
    void drag (juce::Point<float> p)
    {
        row.mouseDrag (mouseAt (row, p, juce::ModifierKeys::leftButtonModifier, 1, {}, true));
    }
    void release (juce::Point<float> p) { row.mouseUp (mouseAt (row, p)); }

    PageParamHost host;
    StepOnOffPanel row;
};

TEST_F (StepPainting, APressSetsThePaintStateAndADragPaintsItWithoutTouchingThePressedStepAgain)
{
    WriteCounter secondStep (host.param (id (2)));
    // The press flips step 2 on and sets the paint state, and the drag paints steps 3 to 6.
    // Returning to step 2 writes nothing, so it is written once.
    press (at (2));
    for (int s = 3; s <= 6; ++s)
        drag (at (s));
    drag (at (2));
    release (at (2));

    EXPECT_EQ (secondStep.writes, 1);
    for (int s = 2; s <= 6; ++s)
        EXPECT_TRUE (on (s)) << s;
    EXPECT_FALSE (on (1));
    EXPECT_FALSE (on (7));

    // Step 4 is on, so this press paints off.
    press (at (4));
    drag (at (5));
    drag (at (6));
    release (at (6));
    EXPECT_FALSE (on (4));
    EXPECT_FALSE (on (5));
    EXPECT_TRUE (on (3));

    // Each press-to-release is one undo step. The first undo turns steps 4 to 6 back on, and the
    // second turns off everything the first stroke painted.
    host.undo();
    EXPECT_TRUE (on (4) && on (5) && on (6));
    host.undo();
    EXPECT_FALSE (on (2) || on (3) || on (6));
    EXPECT_FALSE (host.getUndoManager().canUndo());
}

TEST_F (StepPainting, ADragFromAGapPaintsTheLastPressesStateAndOffBeforeAnyPress)
{
    host.automate (id (3), 1.0f);
    // Before any press on a cell, a drag from a gap paints off, so step 3 is switched off.
    press (gapAfter (1));
    drag (at (3));
    release (at (3));
    EXPECT_FALSE (on (3));

    press (at (5));
    release (at (5));
    // Step 5's press set the state to on, so a drag from a gap now paints on.
    press (gapAfter (1));
    drag (at (2));
    release (at (2));
    EXPECT_TRUE (on (2));
}

TEST_F (StepPainting, HiddenCellsAndGapsTakeNothing)
{
    // Four steps are left visible. The press in a gap and the events at x 398 and 399, right of
    // the last visible cell, change no step.
    row.changeStepSize (3);
    press (gapAfter (2));
    release (gapAfter (2));
    ASSERT_EQ (row.getCell (3).getRight(), 396);
    press ({ 398.0f, 10.0f });
    drag ({ 399.0f, 10.0f });
    release ({ 399.0f, 10.0f });

    for (int s = 1; s <= 8; ++s)
        EXPECT_FALSE (on (s)) << s;
}

TEST (StepNumbersRepaint, AStepChangeRepaintsOnlyTheTwoNumbersWhoseLightChanges)
{
    RepaintRecorder window (400, 40);
    StepPosPanel numbers;
    window.addAndMakeVisible (numbers);
    numbers.setBounds (0, 0, 400, 20);
    numbers.changeStepSize (7);
    numbers.updateStepLed (2);

    window.areas.clear();
    numbers.updateStepLed (3);
    // Moving from step 3 to step 4 repaints exactly the two labels, unlit first, then lit.
    EXPECT_EQ (window.areas, (Rects { numbers.getLabel (2).getBounds(), numbers.getLabel (3).getBounds() }));
}
