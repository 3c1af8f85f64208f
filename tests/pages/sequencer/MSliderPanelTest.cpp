/*
 * Checks the per-step slider rows of the sequencer page: the layout that places up to eight bars,
 * their value labels and the name box, the text each row kind shows for a value, and the shift
 * row's snap. A bound velocity row is then edited with built mouse and wheel events sent straight
 * to the row, which maps a press or drag to a bar and writes that step's parameter. Results are
 * read back from the host's parameters and undo manager after the fixture resets every step to 0.2
 * and clears the history.
 */
#include "PageTestSupport.h"
#include "pages/sequencer/MSliderLayout.h"
#include "pages/sequencer/MSliderValueText.h"
#include "pages/sequencer/VuvEDO2_MSliderPanel.h"

#include <gtest/gtest.h>

namespace
{
// Twelve note names, indexed by the pitch value, for the pitch row's value texts.
const std::vector<juce::String> names { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
}

TEST (MSliderLayout, ARowOfEightBarsAHundredWide)
{
    // A last step of 7 gives eight 11-wide bars at a pitch of 12 from x 2, so the eighth starts at
    // 2 + 7 * 12 = 86, its label sitting in the value band below.
    const auto l = MSliderLayout::compute (100, 100, 7, false);
    EXPECT_EQ (l.valueBand, juce::Rectangle<int> (1, 82, 98, 17));
    EXPECT_EQ (l.bars[0], juce::Rectangle<int> (2, 5, 11, 71));
    EXPECT_EQ (l.bars[1], juce::Rectangle<int> (14, 5, 11, 71));
    EXPECT_EQ (l.bars[7], juce::Rectangle<int> (86, 5, 11, 71));
    EXPECT_EQ (l.labels[7], juce::Rectangle<int> (86, 83, 11, 15));
    EXPECT_EQ (l.name, juce::Rectangle<int> (78, 8, 18, 18));
    // The frames are float rectangles and are compared with a tolerance.
    EXPECT_NEAR (l.barFrame.getHeight(), 81.0f, 1.0e-4f);
    EXPECT_NEAR (l.bandFrame.getY(), 82.5f, 1.0e-4f);
    EXPECT_NEAR (l.bandFrame.getHeight(), 17.0f, 1.0e-4f);
    EXPECT_EQ (l.bandFrame.getWidth(), 99.0f);
}

TEST (MSliderLayout, OneStepTakesMostOfTheRowAndTheOctaveRowHasATallerBand)
{
    // With only step 0 active the single bar spans most of the row and the other bars are empty.
    const auto one = MSliderLayout::compute (100, 100, 0, false);
    EXPECT_EQ (one.bars[0], juce::Rectangle<int> (3, 5, 93, 71));
    EXPECT_TRUE (one.bars[1].isEmpty());

    // The octave row's band starts 10 pixels higher and is 27 tall instead of 17, and its name box
    // grows from 18 to 30 high.
    const auto oct = MSliderLayout::compute (100, 100, 7, true);
    EXPECT_EQ (oct.valueBand, juce::Rectangle<int> (1, 72, 98, 27));
    EXPECT_EQ (oct.name, juce::Rectangle<int> (78, 8, 18, 30));

    // A last step of 9 lies beyond the eight bars and a 2 by 2 row leaves no room, yet the eighth
    // bar and the name still come back, empty.
    const auto tiny = MSliderLayout::compute (2, 2, 9, false);
    EXPECT_TRUE (tiny.bars[7].isEmpty());
    EXPECT_TRUE (tiny.name.isEmpty());
}

TEST (MSliderValueText, EachRowWritesItsOwnScale)
{
    struct Case
    {
        MsliderParam row;
        float value;
        const char* text;
    };

    // Octave 0..4 reads -2..+2 with a plus on positive values, and shift 0..1 reads -100..+100
    // with 0.5 as 0. Velocity 1 reads 127, and gate or probability 1 reads 100. A pitch picks its
    // note name, and 14, past the twelfth name, still reads B.
    const Case cases[] = {
        { MsliderParam::octave, 4.0f, "+2" },    { MsliderParam::octave, 2.0f, "0" },
        { MsliderParam::octave, 0.0f, "-2" },    { MsliderParam::shift, 1.0f, "+100" },
        { MsliderParam::shift, 0.5f, "0" },      { MsliderParam::shift, 0.0f, "-100" },
        { MsliderParam::velocity, 1.0f, "127" }, { MsliderParam::velocity, 0.0f, "0" },
        { MsliderParam::gate, 1.0f, "100" },     { MsliderParam::probability, 1.0f, "100" },
        { MsliderParam::gate, 0.5f, "50" },      { MsliderParam::pitch, 1.0f, "C#" },
        { MsliderParam::pitch, 11.0f, "B" },     { MsliderParam::pitch, 14.0f, "B" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (msliderValueText (c.row, c.value, names), c.text) << (int) c.row << " " << c.value;
}

TEST (MSliderSnap, OnlyTheShiftRowSnapsStrictlyInsideTheMiddleBand)
{
    VuvEDO2_MSliderPanel shiftRow (MsliderParam::shift), gateRow (MsliderParam::gate);
    auto& shift = shiftRow.getBar (0);
    auto& gate = gateRow.getBar (0);

    // Only the shift row snaps: 0.48 and 0.52 become 0.5 whether dragging or not, while 0.47 and
    // 0.53 stay, and a gate bar keeps 0.48.
    EXPECT_EQ (shift.snapValue (0.48, juce::Slider::absoluteDrag), 0.5);
    EXPECT_EQ (shift.snapValue (0.52, juce::Slider::notDragging), 0.5);
    EXPECT_EQ (shift.snapValue (0.47, juce::Slider::absoluteDrag), 0.47);
    EXPECT_EQ (shift.snapValue (0.53, juce::Slider::absoluteDrag), 0.53);
    EXPECT_EQ (gate.snapValue (0.48, juce::Slider::absoluteDrag), 0.48);
}

class MSliderDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Binds the eight velocity steps, opens all eight bars and sets every step to 0.2;
        // flushing and clearing the history afterwards means any undo step a test sees comes from
        // its own edits.
        row.setBounds (0, 0, 400, 200);
        row.setAttachment (host.state(), "blk1_vel_stp");
        row.changeStepSize (7);
        setAll (0.2f);
        host.flushState();
        host.getUndoManager().clearUndoHistory();
    }

    void setAll (float value)
    {
        for (int s = 1; s <= 8; ++s)
            host.automate (id (s), value);
    }

    // Step parameters are numbered from 1 while bars are indexed from 0, so bar i edits id (i +
    // 1).
    static juce::String id (int step) { return "blk1_vel_stp" + juce::String (step); }
    float step (int s) { return host.get (id (s)); }
    juce::Rectangle<int> bar (int i) { return row.getLayout().bars[(size_t) i]; }

    // The value a press at row height y gives, read from the top of the bar as a vertical bar slider does.
    float valueAt (int i, float y)
    {
        const auto b = bar (i);
        // One pixel below the bar's top gives 1 and one pixel above its bottom gives 0, over the
        // height less two pixels, clamped to 0..1 for points outside the bar.
        return juce::jlimit (0.0f, 1.0f, 1.0f - (y - (float) b.getY() - 1.0f) / (float) (b.getHeight() - 2));
    }

    void press (juce::Point<float> p) { row.mouseDown (mouseAt (row, p)); }
    void drag (juce::Point<float> p)
    {
        // A drag carries the left button and the dragged flag, with the mouse-down position left
        // at the origin.
        row.mouseDrag (mouseAt (row, p, juce::ModifierKeys::leftButtonModifier, 1, {}, true));
    }
    // A release carries no held button.
    void release (juce::Point<float> p) { row.mouseUp (mouseAt (row, p, {})); }

    juce::Point<float> centreOf (int i, float y) { return { (float) bar (i).getCentreX(), y }; }

    PageParamHost host;
    VuvEDO2_MSliderPanel row { MsliderParam::velocity };
};

TEST_F (MSliderDrawing, AStrokeSetsEveryBarItCrossesAndIsOneUndoStep)
{
    // A quarter of the way down the first bar, so the stroke value is about 0.75.
    const auto y = (float) bar (0).getY() + 0.25f * (float) bar (0).getHeight();
    press (centreOf (0, y));

    // Each drag moves to the next bar's centre at the same height.
    for (int i = 1; i < 8; ++i)
        drag (centreOf (i, y));

    release (centreOf (7, y));

    // Every crossed bar takes the value of the first press's height, within 0.002.
    for (int s = 1; s <= 8; ++s)
        EXPECT_NEAR (step (s), valueAt (0, y), 0.002f) << s;

    // One undo puts all eight steps back, so the whole stroke was one undo step.
    host.undo();

    for (int s = 1; s <= 8; ++s)
        EXPECT_FLOAT_EQ (step (s), 0.2f) << s;

    EXPECT_FALSE (host.getUndoManager().canUndo());
}

TEST_F (MSliderDrawing, ADragOutsideTheRowIsClampedToTheActiveBarsAndTheValueComesFromThePointer)
{
    // Step size 3 leaves four active bars, steps 1 to 4.
    row.changeStepSize (3);
    press (centreOf (1, 100.0f));
    // Far right and above the row clamps to the last active bar, step 4, at the top value 1.
    drag ({ 1000.0f, -50.0f });
    EXPECT_FLOAT_EQ (step (4), 1.0f);
    // Far left and below clamps to the first bar, step 1, at 0.
    drag ({ -40.0f, 400.0f });
    EXPECT_FLOAT_EQ (step (1), 0.0f);
    release ({ -40.0f, 400.0f });

    for (int s = 5; s <= 8; ++s)
        EXPECT_FLOAT_EQ (step (s), 0.2f) << s;
}

TEST_F (MSliderDrawing, PressesInAGapOrInTheLabelBandChangeNothing)
{
    // Halfway between the first bar's right edge and the second bar's left edge; the assert below
    // makes sure there is a gap there.
    const auto gapX = (float) bar (0).getRight() + 0.5f * (float) (bar (1).getX() - bar (0).getRight());
    ASSERT_LT (bar (0).getRight(), bar (1).getX());
    press ({ gapX, 60.0f });
    release ({ gapX, 60.0f });
    // A press in the value band below the bars is the second case that changes nothing.
    press (centreOf (2, (float) row.getLayout().valueBand.getCentreY()));
    release (centreOf (2, (float) row.getLayout().valueBand.getCentreY()));

    for (int s = 1; s <= 8; ++s)
        EXPECT_FLOAT_EQ (step (s), 0.2f) << s;

    // No edit also means no undo step.
    EXPECT_FALSE (host.getUndoManager().canUndo());
}

TEST_F (MSliderDrawing, ADragInAGapEditsNoBar)
{
    press (centreOf (0, 100.0f));
    const auto gapX = (float) bar (0).getRight() + 0.5f;
    // The press has set step 1; it is reset to 0.2 so a write from the drag would show.
    host.automate (id (1), 0.2f);
    // Half a pixel right of the first bar is in the gap, so the drag edits neither the pressed bar
    // nor its neighbour.
    drag ({ gapX, 40.0f });
    release ({ gapX, 40.0f });
    EXPECT_FLOAT_EQ (step (1), 0.2f);
    EXPECT_FLOAT_EQ (step (2), 0.2f);
}

TEST_F (MSliderDrawing, DoubleClickRestoresTheDefault)
{
    // The default is stored normalised and converted to a raw value; the assert makes sure it
    // differs from the fixture's 0.2.
    const auto defaultValue = host.param (id (3)).convertFrom0to1 (host.param (id (3)).getDefaultValue());
    ASSERT_NE (defaultValue, 0.2f);
    const auto p = centreOf (2, 30.0f);
    press (p);
    release (p);
    // After a single click, a second mouse down with a click count of 2 and then the double-click
    // event, in the order a real mouse delivers them.
    row.mouseDown (mouseAt (row, p, juce::ModifierKeys::leftButtonModifier, 2));
    row.mouseDoubleClick (mouseAt (row, p, juce::ModifierKeys::leftButtonModifier, 2));
    release (p);
    EXPECT_FLOAT_EQ (step (3), defaultValue);
}

TEST_F (MSliderDrawing, TheWheelEditsOnlyWithItsSwitchOnAndOnlyOverABar)
{
    juce::MouseWheelDetails wheel {};
    // Half a wheel step upwards.
    wheel.deltaY = 0.5f;
    const auto over = mouseAt (row, centreOf (4, 80.0f), {});

    // The wheel switch starts off, so the wheel over bar 4 changes nothing.
    row.mouseWheelMove (over, wheel);
    EXPECT_FLOAT_EQ (step (5), 0.2f);

    row.updateMwToSlider (true);
    // With the switch on, the wheel in the gap right of bar 4 edits nothing, and over bar 4 it
    // raises step 5 alone.
    row.mouseWheelMove (mouseAt (row, { (float) bar (4).getRight() + 0.5f, 80.0f }, {}), wheel);
    row.mouseWheelMove (over, wheel);
    EXPECT_GT (step (5), 0.2f);

    for (int s : { 1, 2, 3, 4, 6, 7, 8 })
        EXPECT_FLOAT_EQ (step (s), 0.2f) << s;
}

TEST_F (MSliderDrawing, LeavingTheRowMidStrokeEndsTheGestureOnEveryBar)
{
    struct Gestures : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        // Counts open gestures over all eight steps: one up at each start, one down at each end.
        void parameterGestureChanged (int, bool starting) override { open += starting ? 1 : -1; }
        int open = 0;
    } gestures;

    for (int s = 1; s <= 8; ++s)
        host.param (id (s)).addListener (&gestures);

    press (centreOf (3, 60.0f));
    // The press opens one gesture, on the pressed bar's step.
    EXPECT_EQ (gestures.open, 1);
    // Leaving the row with the button still held has to end that gesture, bringing the count back
    // to 0.
    row.mouseExit (mouseAt (row, { 500.0f, 60.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (gestures.open, 0);

    for (int s = 1; s <= 8; ++s)
        host.param (id (s)).removeListener (&gestures);
}

TEST_F (MSliderDrawing, StepCountShowsOnlyTheActiveBarsAndValueTextsFollowTheParameters)
{
    // Step sizes are clamped to 0..7, so 9 gives a last step of 7 and -1 gives 0.
    row.changeStepSize (9);
    EXPECT_EQ (row.getLastStep(), 7);
    row.changeStepSize (-1);
    EXPECT_EQ (row.getLastStep(), 0);
    // Step size 2 shows bars 0 to 2 and hides and disables bar 3.
    row.changeStepSize (2);
    EXPECT_TRUE (row.getBar (2).isVisible());
    EXPECT_FALSE (row.getBar (3).isVisible());
    EXPECT_FALSE (row.getBar (3).isEnabled());

    host.automate (id (1), 1.0f);
    // Value labels follow the parameter on a later message; raw 1 on the velocity row reads 127.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return row.getValueLabel (0).getText() == "127"; }));
}

TEST (MSliderPitchRow, NewNoteNamesRewriteTheTextsAtOnce)
{
    PageParamHost host;
    VuvEDO2_MSliderPanel row (MsliderParam::pitch);
    row.setAttachment (host.state(), "blk2_pitch_stp");
    // Step 1 gets note 2, shown as D with the default names.
    host.automate ("blk2_pitch_stp1", 2.0f);
    pumpMessagesUntil ([&] { return row.getValueLabel (0).getText() == "D"; });

    // Replacement names in which index 2 is D#.
    std::vector<juce::String> scale { "C", "C", "D#", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    row.setPitchDisp (scale);
    // setPitchDisp rewrites the label at once, with no message pumped.
    EXPECT_EQ (row.getValueLabel (0).getText(), "D#");
    EXPECT_EQ (row.getTooltip(), "Step Pitch  :  sets the pitch of each step");
    EXPECT_EQ (row.getNameLabel().getProperties()["index"], juce::var (0));
}
