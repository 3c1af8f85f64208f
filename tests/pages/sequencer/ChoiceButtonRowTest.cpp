/*
 * Checks the sequencer's choice-button rows: the layout functions that cut a row's bounds into
 * button cells, the texts, tooltips and joined edges each row sets up, and how a row bound to a
 * parameter lights, writes and relights. Rows are built bare or inside an editor hub and bound
 * through setAttachment or setAttachments. Clicks go through clickAndWait, and asynchronous
 * relights are awaited by pumping messages. Writes are counted with a parameter listener, so a
 * test can show that binding or relighting writes nothing back.
 */
#include "PageTestSupport.h"
#include "editor/EditorTestHub.h"
#include "pages/sequencer/BcSeqDirButton.h"
#include "pages/sequencer/BcSnapButton.h"
#include "pages/sequencer/OrvChoiceRowLayout.h"
#include "pages/sequencer/OrvGOctButton.h"
#include "pages/sequencer/ScaleModeButton.h"
#include "pages/sequencer/TrigModeButton.h"

#include <gtest/gtest.h>

namespace
{
using Rects = std::vector<juce::Rectangle<int>>;

// Builds count cells of the given size in one row at y 0, each starting width plus gap after the
// one before; with width 19 from x 2, the fifth cell starts at 2 + 4 * 19 = 78.
Rects cellsFrom (int x, int width, int height, int count, int gap = 0)
{
    Rects cells;
    for (int k = 0; k < count; ++k)
        cells.push_back ({ x + k * (width + gap), 0, width, height });
    return cells;
}

// True only when the button at index is on and every other button is off, so an index outside the
// row means all buttons must be off.
bool lit (OrvChoiceButtonRow& row, int index)
{
    for (int k = 0; k < row.getNumButtons(); ++k)
        if (row.getButton (k).getToggleState() != (k == index))
            return false;
    return true;
}
} // namespace

TEST (ChoiceRowLayout, RowsAtTheirWorkedSizes)
{
    // A stacked pair keeps a one-pixel border and splits the inner height 41 - 2 = 39 into 20
    // above and 19 below, the upper row taking the odd pixel.
    EXPECT_EQ (OrvChoiceRowLayout::stackedPair (60, 41), (Rects { { 1, 1, 58, 20 }, { 1, 21, 58, 19 } }));
    // With only 2 pixels of width the inner width is 0, while the rows keep their heights.
    EXPECT_EQ (OrvChoiceRowLayout::stackedPair (2, 41), (Rects { { 1, 1, 0, 20 }, { 1, 21, 0, 19 } }));
    // With a height of 2 there is no inner height, so both rows sit at y 1 with height 0 rather
    // than a negative height.
    EXPECT_EQ (OrvChoiceRowLayout::stackedPair (60, 2), (Rects { { 1, 1, 58, 0 }, { 1, 1, 58, 0 } }));
    // Five 19-wide cells take 95 of 100 pixels and start at 2; two 49-wide cells take 98 and start
    // at 1.
    EXPECT_EQ (OrvChoiceRowLayout::globalOctave (100, 30), cellsFrom (2, 19, 30, 5));
    EXPECT_EQ (OrvChoiceRowLayout::trigMode (100, 30), cellsFrom (1, 49, 30, 2));
    // Six 78-wide cells take 468 of 479 pixels and start at 5; eight 83-wide snapshot cells with
    // 12-pixel gaps take 8 * 83 + 7 * 12 = 748 of 759 and also start at 5.
    EXPECT_EQ (OrvChoiceRowLayout::chainerDirection (479, 35), cellsFrom (5, 78, 35, 6));
    EXPECT_EQ (OrvChoiceRowLayout::chainerSnapshots (759, 32), cellsFrom (5, 83, 32, 8, 12));
    // Too narrow for any cell, the row still returns one rectangle per button, all empty.
    EXPECT_EQ (OrvChoiceRowLayout::globalOctave (5, 30), Rects (5));
}

TEST (ChoiceRowLayout, TheRowPlacesItsButtonsAndKeepsThemForTheSameBounds)
{
    OrvGOctButton row;
    row.setBounds (0, 0, 100, 30);
    // The fifth octave button lands in the fifth cell of the worked layout above, at 2 + 4 * 19 =
    // 78.
    EXPECT_EQ (row.getButton (4).getBounds(), juce::Rectangle<int> (78, 0, 19, 30));

    // The button is moved by hand and the row gets the same bounds again; the explicit resized
    // call has to put the button back, so the layout is rerun from the row's size even when its
    // bounds have not changed.
    row.getButton (4).setBounds ({});
    row.setBounds (0, 0, 100, 30);
    row.resized();
    EXPECT_EQ (row.getButton (4).getBounds(), juce::Rectangle<int> (78, 0, 19, 30));
}

TEST (ChoiceRows, TextsTooltipsAndHiddenSliderNames)
{
    ScaleModeButton scale;
    OrvGOctButton octave;
    TrigModeButton trig;
    BcSeqDirButton dir;
    BcSnapButton snap;

    // One case per row, with its expected button texts, hidden slider name and the start every
    // button's tooltip shares; the row is held by reference to the locals above.
    struct Case
    {
        OrvChoiceButtonRow& row;
        juce::StringArray texts;
        juce::String sliderName, tooltipStart;
    };

    const Case cases[] = {
        { scale, { "Normal", "Custom" }, "", "Scale Mode  :  changes the scale mode" },
        { octave, { "-2", "-1", "0", "+1", "+2" }, "GOct", "Global Octave  :  sets the global octave value (-2 ~ +2)" },
        { trig, { "1", "2" }, "Midi Trig Mode", "Midi Trig Mode  :  sets the midi trigger mode,  '1' = trig note" },
        { dir, { ">", "<", "><1", "><2", "R1", "R2" }, "Dir", "Running Directions  :  sets the step seq running" },
        { snap, { "1", "2", "3", "4", "5", "6", "7", "8" }, "Snap Index", "BC Snapshot  :  you can make 8 snapshots" },
    };

    for (const auto& c : cases)
    {
        // The assert ends the test before the button loop could index past a row with fewer
        // buttons than texts.
        ASSERT_EQ (c.row.getNumButtons(), c.texts.size());
        EXPECT_EQ (c.row.getHiddenSlider().getName(), c.sliderName);
        // Each row's hidden slider has no parent component.
        EXPECT_EQ (c.row.getHiddenSlider().getParentComponent(), nullptr);

        for (int k = 0; k < c.texts.size(); ++k)
        {
            EXPECT_EQ (c.row.getButton (k).getButtonText(), c.texts[k]);
            EXPECT_TRUE (c.row.getButton (k).getTooltip().startsWith (c.tooltipStart)) << c.tooltipStart;
            // An unbound row starts with nothing lit.
            EXPECT_FALSE (c.row.getButton (k).getToggleState());
        }
    }

    EXPECT_EQ (snap.getButton (0).findColour (juce::TextButton::textColourOffId), juce::Colour (0xffbbbbbb));
    // Octave buttons are joined side by side, the first only on its right and a middle one on both
    // sides; the scale row's second button is joined only on top, as the lower half of a stacked
    // pair.
    EXPECT_TRUE (octave.getButton (0).isConnectedOnRight());
    EXPECT_FALSE (octave.getButton (0).isConnectedOnLeft());
    EXPECT_TRUE (octave.getButton (2).isConnectedOnLeft() && octave.getButton (2).isConnectedOnRight());
    EXPECT_TRUE (scale.getButton (1).isConnectedOnTop());
    EXPECT_FALSE (scale.getButton (1).isConnectedOnBottom());
}

// Each binding test gets a fresh parameter host, so values and undo history never carry over
// between tests.
class ChoiceRowBinding : public ::testing::Test
{
protected:
    PageParamHost host;
};

TEST_F (ChoiceRowBinding, AClickWritesOnceAndASecondClickOnTheLitButtonWritesNothing)
{
    OrvGOctButton row;
    row.setAttachment (host.state(), "global_oct");
    // Binding lights the stored value, index 2 here, and gives the buttons the parameter ID as
    // component ID.
    ASSERT_TRUE (lit (row, 2));
    EXPECT_EQ (row.getButton (3).getComponentID(), "global_oct");

    // Counts only the writes made from here on, after binding.
    WriteCounter counter (host.param ("global_oct"));
    ASSERT_TRUE (clickAndWait (row.getButton (3)));
    // The button index is written as the raw parameter value, so the fourth button gives 3.
    EXPECT_EQ (host.get ("global_oct"), 3.0f);
    EXPECT_EQ (counter.writes, 1);

    // A click on the button already lit adds no write and keeps the light in place.
    ASSERT_TRUE (clickAndWait (row.getButton (3)));
    EXPECT_EQ (counter.writes, 1);
    EXPECT_TRUE (lit (row, 3));
}

TEST_F (ChoiceRowBinding, AutomationRelightsAsynchronouslyWithoutWritingBack)
{
    OrvGOctButton row;
    row.setAttachment (host.state(), "global_oct");

    WriteCounter counter (host.param ("global_oct"));
    host.automate ("global_oct", 4.0f);
    // The host's own write is the single counted one: the row is still on 2 right after it,
    // relights on a later message, and a write back would have raised the count to 2.
    EXPECT_TRUE (lit (row, 2));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return lit (row, 4); }));
    EXPECT_EQ (row.getCurrentIndex(), 4);
    EXPECT_EQ (counter.writes, 1);
}

TEST_F (ChoiceRowBinding, BindingLightsTheStoredValueWithoutWriting)
{
    host.automate ("mtrig_mode", 1.0f);
    TrigModeButton row;
    WriteCounter counter (host.param ("mtrig_mode"));
    // The counter exists before binding, so a zero count shows binding only reads the stored 1.
    row.setAttachment (host.state(), "mtrig_mode");
    EXPECT_TRUE (lit (row, 1));
    EXPECT_EQ (counter.writes, 0);
}

TEST_F (ChoiceRowBinding, AValueOutsideTheRowIsClampedAtBindingAndIgnoredAtRelight)
{
    host.automate ("global_oct", 4.0f);
    TrigModeButton row;
    // The two-button trigger row is bound to the octave parameter: the stored 4 is clamped to the
    // last button at binding, while a later 3, also outside the row, leaves the light on 0.
    row.setAttachment (host.state(), "global_oct");
    EXPECT_TRUE (lit (row, 1));

    host.automate ("global_oct", 0.0f);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return lit (row, 0); }));
    host.automate ("global_oct", 3.0f);
    // This pump's result is not asserted; it only waits until no relight is pending before the
    // light is checked.
    pumpMessagesUntil ([&] { return ! row.isUpdatePending(); });
    EXPECT_TRUE (lit (row, 0));
    EXPECT_EQ (row.getCurrentIndex(), 0);
}

TEST_F (ChoiceRowBinding, ChainerRowsBindTheirOwnParametersWithoutIds)
{
    host.automate ("bc_seqdir", 5.0f);
    host.automate ("bc_seqsnap", 6.0f);
    BcSeqDirButton dir;
    BcSnapButton snap;
    // The chainer rows bind fixed parameters, so the ID handed to the direction row does not
    // redirect it, and their buttons get no component ID.
    dir.setAttachments (host.state(), "something else");
    snap.setAttachments (host.state());
    EXPECT_TRUE (lit (dir, 5));
    EXPECT_TRUE (lit (snap, 6));
    EXPECT_TRUE (dir.getButton (0).getComponentID().isEmpty());

    // A click on the third snapshot writes raw value 2, as on the other rows.
    ASSERT_TRUE (clickAndWait (snap.getButton (2)));
    EXPECT_EQ (host.get ("bc_seqsnap"), 2.0f);
}

TEST_F (ChoiceRowBinding, DestroyingARowWithARelightPendingIsSafe)
{
    auto row = std::make_unique<OrvGOctButton>();
    row->setAttachment (host.state(), "global_oct");
    host.automate ("global_oct", 0.0f);
    // A relight is queued when the row is destroyed; the later automation and pumping must then
    // run with the row gone.
    ASSERT_TRUE (row->isUpdatePending());
    row.reset();
    host.automate ("global_oct", 1.0f);
    pumpMessages (20);
    // The later write still lands on the parameter.
    EXPECT_EQ (host.get ("global_oct"), 1.0f);
}

TEST_F (ChoiceRowBinding, EachClickIsOneUndoStep)
{
    OrvGOctButton row;
    row.setAttachment (host.state(), "global_oct");
    // Flushing the state and clearing history first keeps binding's setup off the undo stack, so
    // the two undos below are exactly the two clicks.
    host.flushState();
    host.getUndoManager().clearUndoHistory();

    ASSERT_TRUE (clickAndWait (row.getButton (3)));
    ASSERT_TRUE (clickAndWait (row.getButton (0)));
    ASSERT_EQ (host.get ("global_oct"), 0.0f);

    // Undo steps back one click at a time, 0 to 3 and then 3 to the default 2, leaving nothing
    // more to undo; the row relights to 2 afterwards, asynchronously.
    host.undo();
    EXPECT_EQ (host.get ("global_oct"), 3.0f);
    host.undo();
    EXPECT_EQ (host.get ("global_oct"), 2.0f);
    EXPECT_FALSE (host.getUndoManager().canUndo());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return lit (row, 2); }));
}

TEST_F (ChoiceRowBinding, AnUnboundRowMovesItsLightAndWritesNothing)
{
    OrvGOctButton row;
    // Without a binding a click still moves the light and the current index, with no parameter to
    // write.
    ASSERT_TRUE (clickAndWait (row.getButton (1)));
    EXPECT_TRUE (lit (row, 1));
    EXPECT_EQ (row.getCurrentIndex(), 1);
}

TEST (ChainerSnapshotButton, AMenuClickOpensTheCopyMenuWithoutSelecting)
{
    PageParamHost host;
    EditorTestHub hub (400, 100);
    BcSnapButton snap;
    hub.addAndMakeVisible (snap);
    snap.setBounds (0, 0, 400, 40);
    snap.setAttachments (host.state());

    // A right click and a control-left click both count as menu clicks.
    const juce::ModifierKeys clicks[] = { juce::ModifierKeys::rightButtonModifier,
                                          juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier
                                                              | juce::ModifierKeys::ctrlModifier) };

    for (const auto& mods : clicks)
    {
        auto& button = snap.getButton (2);
        // The handlers are called through the Component base; the calls are virtual and still
        // reach the button's own handlers.
        auto& asComponent = static_cast<juce::Component&> (button);
        asComponent.mouseDown (mouseAt (button, { 5.0f, 5.0f }, mods));
        asComponent.mouseUp (mouseAt (button, { 5.0f, 5.0f }, mods));
        // Neither menu click may toggle the button or leave it held down.
        EXPECT_FALSE (button.getToggleState());
        EXPECT_FALSE (button.isDown());
    }

    // The hub logs one menu request per click with the pressed snapshot's index, while the
    // parameter and the lit first button stay as bound.
    EXPECT_EQ (hub.log, juce::StringArray ({ "showBcSnapCopyPastePopMenu 2", "showBcSnapCopyPastePopMenu 2" }));
    EXPECT_EQ (host.get ("bc_seqsnap"), 0.0f);
    EXPECT_TRUE (lit (snap, 0));
}
