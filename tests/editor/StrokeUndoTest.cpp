/*
 * Drives the editor on the desktop with mouse and key events sent through its peer and checks how
 * edits group into undo steps. Each event is followed by a pause of handPaceMs and a wait until
 * the value tree's stored properties match every parameter the event wrote. strokeRows lists each
 * row a stroke draws: how to find the row in the main panel, where a step lies in it, and the
 * prefix that with a step number forms each parameter id. Before each stroke, editBefore makes a
 * swing edit as its own undo step, so an undo that reaches past the stroke shows up as a changed
 * swing value.
 */
#include "pages/modulation/OrvMod2_ProbLfoPanel.h"
#include "pages/modulation/OrvMod2_StepLfoPanel.h"
#include "pages/modulation/OrvMod2_UnitPanelMain.h"
#include "pages/modulation/VuvEDO2_ModPanelMain.h"
#include "pages/sequencer/SeqBlockViewPanel.h"
#include "pages/sequencer/VuvEDO2_BcGridSeqPanel.h"
#include "pages/sequencer/VuvEDO2_BcMainPanel.h"
#include "pages/sequencer/VuvEDO2_SeqBlockUnitPanel.h"
#include "pages/sequencer/VuvEDO2_SeqCtrlBcPanel.h"
#include "pages/sequencer/VuvEDO2_SeqPanelMain.h"
#include "support/EditorFixture.h"
#include "support/MouseOver.h"

namespace
{
using Point = juce::Point<int>;
using RowOf = juce::Component& (*) (VuvEDO2_MainPanel&);
using StepAt = Point (*) (juce::Component& row, int step);

// A row of the SEQ or MOD page that a stroke draws: where the stroke crosses each step, in the row, and the
// parameters it writes, the prefix followed by the step number.
struct StrokeRow
{
    const char* name;
    int modKind; // the kind slot 1 shows on the MOD page; -1 for a row of the SEQ page
    // Finds the row inside a given main panel.
    RowOf row;
    StepAt at;
    const char* prefix;
    // The 1-based, inclusive range of steps the stroke crosses; the step-LFO rows start at 2.
    int firstStep, lastStep;
};

VuvEDO2_SeqBlockUnitPanel& firstBlock (VuvEDO2_MainPanel& m) { return m.getSeqPage().getBlockPanel().getBlock (0); }
OrvMod2_UnitPanelMain& firstSlot (VuvEDO2_MainPanel& m) { return m.getModPage().getSlotPanel (0); }
OrvMod2_StepLfoPanel& stepLfo (VuvEDO2_MainPanel& m)
{
    // The cast requires page 2 of the first slot to be the step LFO panel; on a reference, a
    // failed dynamic_cast throws std::bad_cast.
    return dynamic_cast<OrvMod2_StepLfoPanel&> (firstSlot (m).getPage (2));
}

// gtest calls this to print a parameter, so a failing instance names its row.
void PrintTo (const StrokeRow& row, std::ostream* out) { *out << row.name; }

template <int kind>
juce::Component& valueRow (VuvEDO2_MainPanel& m)
{
    // kind indexes block 1's value rows, from 0 for pitch to 5 for shift, as strokeRows uses them.
    return firstBlock (m).getRow (kind);
}

juce::Component& onOffRow (VuvEDO2_MainPanel& m) { return firstBlock (m).getContainer().getOnOffRow(); }
juce::Component& slurRow (VuvEDO2_MainPanel& m) { return firstBlock (m).getContainer().getTieRow(); }
juce::Component& chainerRow (VuvEDO2_MainPanel& m)
{
    return m.getSeqPage().getColumn().getChainer().getGridPanel().getBarPanel();
}
juce::Component& levelRow (VuvEDO2_MainPanel& m) { return stepLfo (m).getStepRow(); }
juce::Component& stepOnOffRow (VuvEDO2_MainPanel& m) { return stepLfo (m).getOnOffRow(); }
juce::Component& stepLockRow (VuvEDO2_MainPanel& m) { return stepLfo (m).getLockRow(); }
juce::Component& weightRow (VuvEDO2_MainPanel& m) { return firstSlot (m).getProbLfoPage().getWeightPanel(); }

// A quarter down a bar, where its value is high and no row's default lies.
Point highOn (juce::Rectangle<int> bar) { return { bar.getCentreX(), bar.getY() + bar.getHeight() / 4 }; }

template <typename Row>
Point onBar (juce::Component& row, int step)
{
    // Steps are 1-based here and the panels' getters 0-based, hence step - 1.
    return highOn (dynamic_cast<Row&> (row).getBar (step - 1).getBounds());
}

Point onLevel (juce::Component& row, int step)
{
    return highOn (dynamic_cast<OrvStepLfo_StepPanel&> (row).getStepSlider (step - 1).getBounds());
}

Point onColumn (juce::Component& row, int step)
{
    // The chainer's steps are columns of its grid layout rather than child components, so the
    // rectangle comes straight from the layout.
    return highOn (dynamic_cast<OrvGridPanelComp&> (row).getLayout().columns[(size_t) step - 1]);
}

Point onCell (juce::Component& row, int step)
{
    // On/off and tie cells are hit at their centre rather than high on a bar.
    return dynamic_cast<StepPaintRow&> (row).getCell (step - 1).getBounds().getCentre();
}

Point onToggle (juce::Component& row, int step)
{
    return dynamic_cast<OrvStepLfo_StepToggleRow&> (row).getButton (step - 1).getBounds().getCentre();
}

// For example, SeqPitch crosses steps 1 to 4 and writes blk1_pitch_stp1 to blk1_pitch_stp4.
const StrokeRow strokeRows[] = {
    { "SeqPitch", -1, valueRow<0>, onBar<VuvEDO2_MSliderPanel>, "blk1_pitch_stp", 1, 4 },
    { "SeqOctave", -1, valueRow<1>, onBar<VuvEDO2_MSliderPanel>, "blk1_oct_stp", 1, 4 },
    { "SeqVelocity", -1, valueRow<2>, onBar<VuvEDO2_MSliderPanel>, "blk1_vel_stp", 1, 4 },
    { "SeqGate", -1, valueRow<3>, onBar<VuvEDO2_MSliderPanel>, "blk1_gate_stp", 1, 4 },
    { "SeqProbability", -1, valueRow<4>, onBar<VuvEDO2_MSliderPanel>, "blk1_prob_stp", 1, 4 },
    { "SeqShift", -1, valueRow<5>, onBar<VuvEDO2_MSliderPanel>, "blk1_shift_stp", 1, 4 },
    { "SeqOnOff", -1, onOffRow, onCell, "blk1_onoff_stp", 1, 4 },
    { "SeqSlur", -1, slurRow, onCell, "blk1_tie_stp", 1, 4 },
    { "SeqChainer", -1, chainerRow, onColumn, "bc_stpblk", 1, 4 },
    { "ModStepLevel", 2, levelRow, onLevel, "mod1_slfo_vl", 2, 8 },
    { "ModStepOnOff", 2, stepOnOffRow, onToggle, "mod1_slfo_on", 2, 8 },
    { "ModStepLock", 2, stepLockRow, onToggle, "mod1_slfo_lk", 2, 8 },
    { "ModProbabilityWeights", 1, weightRow, onBar<OrvProbLFO_WaveProbSliderPanel>, "mod1_plfo_wp", 1, 8 },
};

// These references depend on the table's order: index 0 is pitch and index 8 is the chainer.
const StrokeRow& seqPitch = strokeRows[0];
const StrokeRow& seqChainer = strokeRows[8];
} // namespace

// The editor on the desktop, driven through its window as a real pointer drives it: between two events the
// message loop runs as long as a hand takes to move on, and until the state's timer has taken in what was
// written, as it has at a hand's pace.
class PacedStrokes : public EditorFixture, public ::testing::WithParamInterface<StrokeRow>
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();

        // getPeer, which send and type use, needs the editor on the desktop.
        placeClearOfThePointer (*editor);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    void TearDown() override
    {
        editor->removeFromDesktop();
        EditorFixture::TearDown();
    }

    juce::AudioProcessorValueTreeState& state() { return *processor.getValueTreeState(); }
    float value (const juce::String& id) { return state().getRawParameterValue (id)->load(); }

    void set (const juce::String& id, float plainValue)
    {
        auto& p = *state().getParameter (id);
        // Takes a plain value and converts it to the 0..1 range before notifying the host.
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    }

    // Shows the page the row lies on and waits until the pointer reaches the row at the point.
    ::testing::AssertionResult show (const StrokeRow& row, Point at)
    {
        // Tab 0 holds the SEQ page and tab 1 the MOD page; for a MOD row, mod1_activeeng selects
        // which kind slot 1 shows.
        mainPanel().getTabs().setCurrentTabIndex (row.modKind < 0 ? 0 : 1);

        if (row.modKind >= 0)
            set ("mod1_activeeng", (float) row.modKind);

        auto& target = row.row (mainPanel());

        // Succeeds only once a hit test at the point lands on the row or on one of its children.
        if (pumpMessagesUntil ([&] { return reaches (target, at); }))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << row.name << " is not under the pointer";
    }

    bool reaches (juce::Component& target, Point at)
    {
        // The hit test runs in editor coordinates, so a component covering the row makes it fail
        // even while the row is showing.
        auto* hit = editor->getComponentAt (editor->getLocalPoint (&target, at));
        return target.isShowing() && (hit == &target || target.isParentOf (hit));
    }

    // An edit of a parameter no row draws, one undo step of its own before the stroke; gives what it wrote.
    float editBefore()
    {
        state().undoManager->beginNewTransaction();
        // Swing flips between 0 and 1, so the value always changes; the transaction begun just
        // before keeps this edit apart from the stroke.
        set ("global_swg", value ("global_swg") == 0.0f ? 1.0f : 0.0f);
        // The returned copy is dropped; the call flushes the parameter values into the state tree
        // first.
        state().copyState();
        return value ("global_swg");
    }

    bool takenIn (const juce::StringArray& ids)
    {
        for (const auto& id : ids)
            if ((float) state().state.getChildWithProperty ("id", id).getProperty ("value") != value (id))
                return false;

        return true;
    }

    void press (juce::Component& target, Point at, const juce::StringArray& written)
    {
        send (target, at, true, written);
    }
    void drag (juce::Component& target, Point at, const juce::StringArray& written)
    {
        // Like press, a drag sends the button held down, at a new point.
        send (target, at, true, written);
    }
    void release (juce::Component& target, Point at, const juce::StringArray& written)
    {
        send (target, at, false, written);
    }

    void click (juce::Component& target, Point at, const juce::StringArray& written)
    {
        press (target, at, written);
        release (target, at, written);
    }

    static juce::StringArray idsOf (const StrokeRow& row)
    {
        juce::StringArray ids;
        // For example, ModStepLevel gives mod1_slfo_vl2 to mod1_slfo_vl8.
        for (int s = row.firstStep; s <= row.lastStep; ++s)
            ids.add (row.prefix + juce::String (s));
        return ids;
    }

    // Strokes along the row from its first step to its last, one event per step.
    void strokeAlong (const StrokeRow& row)
    {
        auto& target = row.row (mainPanel());
        const auto ids = idsOf (row);
        // Press on the first step, one drag per later step, and release on the last step.
        press (target, row.at (target, row.firstStep), ids);

        for (int s = row.firstStep + 1; s <= row.lastStep; ++s)
            drag (target, row.at (target, s), ids);

        release (target, row.at (target, row.lastStep), ids);
    }

    // A key typed on the editor's window; it goes to the component that has the keyboard focus.
    void type (const juce::KeyPress& key)
    {
        editor->getPeer()->handleKeyPress (key);
        // After the key, the loop runs for one hand's pace so the focused component's response is
        // handled.
        pumpMessages (handPaceMs);
    }

    std::vector<float> values (const juce::StringArray& ids)
    {
        std::vector<float> v;
        for (const auto& id : ids)
            v.push_back (value (id));
        return v;
    }

    struct Stroked
    {
        juce::StringArray ids;
        std::vector<float> before, drawn;
    };

    // A stroke along block 1's pitches, then a click that locks its second step.
    void strokeThenClickTheSecondLock (Stroked& stroked)
    {
        const auto& pitch = seqPitch;
        auto& locks = firstBlock (mainPanel()).getLocks();
        // Lock cell index 1 is step 2, which is why the click writes blk1_lock_stp2.
        auto& lock = locks.getCell (1);
        ASSERT_TRUE (show (pitch, pitch.at (pitch.row (mainPanel()), 1)));
        // Both the pitch row and the lock cell must be under the pointer before the stroke starts.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return reaches (locks, lock.getBounds().getCentre()); }));

        stroked.ids = idsOf (pitch);
        stroked.before = values (stroked.ids);
        strokeAlong (pitch);
        stroked.drawn = values (stroked.ids);
        ASSERT_NE (stroked.drawn, stroked.before);

        click (locks, lock.getBounds().getCentre(), { "blk1_lock_stp2" });
        ASSERT_EQ (value ("blk1_lock_stp2"), 1.0f);
    }

private:
    static constexpr int handPaceMs = 40;

    void send (juce::Component& target, Point at, bool down, const juce::StringArray& written)
    {
        // Each event is stamped handPaceMs after the previous one, and the loop then runs for the
        // same real time before waiting for the written ids to be taken in.
        time += handPaceMs;
        editor->getPeer()->handleMouseEvent (
            juce::MouseInputSource::InputSourceType::mouse, editor->getLocalPoint (&target, at).toFloat(),
            down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);

        pumpMessages (handPaceMs);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return takenIn (written); })) << "the state takes in what was written";
    }

    juce::int64 time = juce::Time::currentTimeMillis();
};

TEST_P (PacedStrokes, AStrokeAtAHandsPaceIsOneUndoStep)
{
    const auto& row = GetParam();
    auto& target = row.row (mainPanel());
    // The row's page must be shown with its first step under the pointer before anything is sent.
    ASSERT_TRUE (show (row, row.at (target, row.firstStep)));
    const auto swing = editBefore();

    const auto ids = idsOf (row);
    const auto before = values (ids);
    strokeAlong (row);

    for (int i = 0; i < ids.size(); ++i)
        ASSERT_NE (value (ids[i]), before[(size_t) i]) << ids[i] << " is drawn";

    processor.undo();
    EXPECT_EQ (values (ids), before) << "one Undo reverts the whole stroke";
    EXPECT_EQ (value ("global_swg"), swing) << "and nothing before it";
}

INSTANTIATE_TEST_SUITE_P (EveryStrokeDrawnRow, PacedStrokes, ::testing::ValuesIn (strokeRows),
                          [] (const auto& test) { return std::string (test.param.name); });

TEST_F (PacedStrokes, ALockClickAfterAStrokeIsAnUndoStepOfItsOwn)
{
    Stroked stroked;
    strokeThenClickTheSecondLock (stroked);
    // An ASSERT inside the helper only returns from the helper, so a fatal failure there is
    // checked here before going on.
    ASSERT_FALSE (HasFatalFailure());
    const auto& [ids, before, drawn] = stroked;

    // Undo goes back in order: first the click, leaving the drawn stroke, then the stroke itself.
    processor.undo();
    EXPECT_EQ (value ("blk1_lock_stp2"), 0.0f);
    EXPECT_EQ (values (ids), drawn) << "the stroke before the click stays";

    processor.undo();
    EXPECT_EQ (values (ids), before);
}

TEST_F (PacedStrokes, AReturnOnAClickedLockIsAnUndoStepOfItsOwn)
{
    Stroked stroked;
    strokeThenClickTheSecondLock (stroked);
    ASSERT_FALSE (HasFatalFailure());
    const auto& [ids, before, drawn] = stroked;

    const auto& lock = firstBlock (mainPanel()).getLocks().getCell (1);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return lock.hasKeyboardFocus (false); })) << "the click focuses the lock";

    // Return on the focused lock toggles it back to 0, which makes three steps in all: the Return,
    // the click and the stroke.
    type (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return value ("blk1_lock_stp2") == 0.0f && takenIn ({ "blk1_lock_stp2" }); }))
        << "Return toggles the lock again";

    processor.undo();
    EXPECT_EQ (value ("blk1_lock_stp2"), 1.0f) << "one Undo takes back the Return's toggle alone";
    EXPECT_EQ (values (ids), drawn);

    processor.undo();
    EXPECT_EQ (value ("blk1_lock_stp2"), 0.0f) << "a second the click's";
    EXPECT_EQ (values (ids), drawn) << "the stroke before the click stays";

    processor.undo();
    EXPECT_EQ (values (ids), before);
}

TEST_F (PacedStrokes, ADoubleClickOnAValueBarIsOneUndoStep)
{
    for (const auto* row : { &seqPitch, &seqChainer })
    {
        auto& target = row->row (mainPanel());
        const auto at = row->at (target, 2);
        ASSERT_TRUE (show (*row, at));

        const juce::String id = row->prefix + juce::String (2);
        // Step 2 is first set to its default, so the first click changes it and the second click,
        // the double-click, restores it.
        const auto defaultValue =
            state().getParameter (id)->convertFrom0to1 (state().getParameter (id)->getDefaultValue());
        set (id, defaultValue);
        const auto swing = editBefore();

        click (target, at, { id });
        ASSERT_NE (value (id), defaultValue) << row->name << ": the click draws";
        click (target, at, { id });
        ASSERT_EQ (value (id), defaultValue) << row->name << ": the double-click restores the default";

        // One undo must return to the default without also undoing the swing step made before.
        processor.undo();
        EXPECT_EQ (value (id), defaultValue) << row->name << ": one Undo reverts the whole double-click";
        EXPECT_EQ (value ("global_swg"), swing) << row->name << ": and nothing before it";
    }
}
