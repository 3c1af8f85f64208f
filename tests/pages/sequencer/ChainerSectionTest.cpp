/*
 * Tests the chainer section panel: the layout it computes for a 1000 by 500 area, the key-range
 * text for the eight snapshot keys, where its switches store their state, saving and restoring the
 * scroll position, the size box enabling steps, the button pairs, and how wheel events are
 * handled. The ChainerSection fixture builds a real processor, an EditorTestHub bound to it, and a
 * WheelCatcher between the hub and the section. It creates the section through open(), so a test
 * can reset the section and open it again against the same processor and trees.
 */
#include "PageTestSupport.h"
#include "editor/EditorTestHub.h"
#include "pages/sequencer/OrvBcSectionLayout.h"
#include "pages/sequencer/VuvEDO2_BcMainPanel.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

TEST (ChainerSectionLayout, TheSectionAtItsWorkedSize)
{
    const auto l = OrvBcSectionLayout::compute (1000, 500);
    EXPECT_EQ (l.onOff, Rect (41, 16, 31, 31));
    EXPECT_EQ (l.title, Rect (87, 16, 396, 31));
    EXPECT_EQ (l.snapChange, Rect (484, 16, 505, 31));
    EXPECT_EQ (l.autoScroll, Rect (41, 53, 442, 29));
    EXPECT_EQ (l.keyRange, Rect (484, 55, 505, 25));
    // The viewport is 310 high, which holds the 295-pixel grid panel plus the 15-pixel scroll bar.
    EXPECT_EQ (l.viewport, Rect (59, 84, 921, 310));
    EXPECT_EQ (l.scrollBarThickness, 15);
    EXPECT_EQ (l.gridPanelSize, juce::Point<int> (3684, 295));
    EXPECT_EQ (l.controls, Rect (20, 409, 960, 37));
    EXPECT_EQ (l.snapshots, Rect (20, 458, 759, 32));
    EXPECT_EQ (l.rotate, Rect (780, 458, 200, 32));
    // A row label's y is the viewport top 84, plus the 46-pixel number strip, plus the 5-pixel row
    // offset, which gives 135. Each row below adds the 19-pixel row height.
    EXPECT_EQ (l.rowLabel (0, 46, 5, 19), Rect (2, 135, 57, 19));
    EXPECT_EQ (l.rowLabel (9, 46, 5, 19), Rect (2, 135 + 9 * 19, 57, 19));
}

TEST (ChainerSectionLayout, TheControlsRowAndItsPair)
{
    const auto c = OrvBcSectionLayout::controlsRow (960, 37);
    // Each control is inset by 1 pixel from the 37-pixel row.
    EXPECT_EQ (c.direction, Rect (1, 1, 479, 35));
    EXPECT_EQ (c.size, Rect (498, 1, 193, 35));
    EXPECT_EQ (c.speed, Rect (709, 1, 132, 35));
    EXPECT_EQ (c.randomise, Rect (860, 1, 99, 35));

    const auto pair = BcButtonPair::layout (99, 35);
    EXPECT_EQ (pair[0], Rect (1, 1, 48, 33));
    EXPECT_EQ (pair[1], Rect (49, 1, 48, 33));
    // At width 2 there is no room left after the insets, so the buttons are empty.
    EXPECT_TRUE (BcButtonPair::layout (2, 35)[0].isEmpty());
}

TEST (ChainerKeyRange, NamesTheEightSnapshotKeysInEachHostKind)
{
    struct Case
    {
        int firstKey, octaveOffset;
        const char* text;
    };

    // Key 48 with an offset of -2 gives octave 48 / 12 - 2 = 2, and the eight keys 48 to 55 run
    // from C to G. Keys 120 to 127 still fit, but a first key of 121 would run past 127 and gives
    // dashes, as does a negative first key.
    const Case cases[] = {
        { 48, -2, "C2 to G2" },  { 60, -2, "C3 to G3" },  { 120, -2, "C8 to G8" }, { 0, -2, "-C2 to -G2" },
        { 121, -2, "--------" }, { -3, -2, "--------" },  { 129, -2, "--------" }, { 60, -1, "C4 to G4" },
        { 60, 0, "C5 to G5" },   { 61, 0, "C#5 to G#5" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (VuvEDO2_BcMainPanel::keyRangeText (c.firstKey, c.octaveOffset), c.text) << c.firstKey;
}

namespace
{
// Stands between the editor and the section and counts the wheel events that reach it.
struct WheelCatcher : juce::Component
{
    // Any wheel event that bubbles up from the section is counted, so a count of zero means the
    // section consumed it.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};
} // namespace

class ChainerSection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before open(), so the label reads "C2 to G2" as soon as it is built.
        keyMap.setProperty ("midimap_bc", 48, nullptr);
        open();
    }

    void open()
    {
        section = std::make_unique<VuvEDO2_BcMainPanel> (state(), keyMap, midiBc);
        catcher.addAndMakeVisible (*section);
        section->setBounds (0, 0, 1000, 500);
        section->setAttachments (state());
    }

    juce::AudioProcessorValueTreeState& state() { return *processor.getValueTreeState(); }
    juce::var uiState (const juce::String& name) { return processor.getUiStateProperty (name); }

    Vuvedo2AudioProcessor processor;
    EditorTestHub hub { 1000, 500, &processor };
    WheelCatcher catcher;
    juce::ValueTree keyMap { "MidiMapState" }, midiBc { "MidiBc" };
    std::unique_ptr<VuvEDO2_BcMainPanel> section;

    // Declared after the hub and the catcher so both exist when it runs. It puts the catcher into
    // the hub and sizes it to the whole hub before SetUp adds the section.
    struct Placement
    {
        Placement (EditorTestHub& h, WheelCatcher& c)
        {
            h.addAndMakeVisible (c);
            c.setBounds (h.getLocalBounds());
        }
    } placement { hub, catcher };
};

TEST_F (ChainerSection, TheKeyRangeLabelFollowsTheKeyMapAtOnce)
{
    EXPECT_EQ (section->getKeyRangeLabel().getText(), "C2 to G2");
    keyMap.setProperty ("midimap_bc", 60, nullptr);
    EXPECT_EQ (section->getKeyRangeLabel().getText(), "C3 to G3");
    keyMap.setProperty ("midimap_bc", 128, nullptr);
    EXPECT_EQ (section->getKeyRangeLabel().getText(), "--------");
}

TEST_F (ChainerSection, SwitchesStoreTheirStateWhereTheyBelong)
{
    // The property must exist before open(), because a tree without it is left unwritten (see the
    // next test).
    midiBc.setProperty ("midibc", 0, nullptr);
    section.reset();
    open();

    ASSERT_TRUE (clickAndWait (section->getSnapChangeSwitch()));
    EXPECT_EQ ((int) midiBc["midibc"], 1);
    // The switch writes both to the tree and to the processor's trigger flag.
    EXPECT_TRUE (processor.getMidiTrigData().midiBcOn.load());
    ASSERT_TRUE (clickAndWait (section->getSnapChangeSwitch()));
    EXPECT_EQ ((int) midiBc["midibc"], 0);
    EXPECT_FALSE (processor.getMidiTrigData().midiBcOn.load());

    ASSERT_TRUE (clickAndWait (section->getAutoScrollSwitch()));
    EXPECT_EQ ((double) uiState ("bcpanel_autoscroll"), 1.0);
    ASSERT_TRUE (clickAndWait (section->getAutoScrollSwitch()));
    EXPECT_EQ ((double) uiState ("bcpanel_autoscroll"), 0.0);
}

TEST_F (ChainerSection, ATreeWithoutTheSwitchStartsOffAndIsNotWritten)
{
    ASSERT_TRUE (clickAndWait (section->getSnapChangeSwitch()));
    EXPECT_FALSE (midiBc.hasProperty ("midibc"));
    EXPECT_TRUE (processor.getMidiTrigData().midiBcOn.load());
}

TEST_F (ChainerSection, TheScrollPositionIsStoredAfterThreeSecondsAndRestoredOnReopening)
{
    // The section only becomes ready to save after its delay, and the test allows up to 8000 ms
    // for that.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return section->isReadyToSaveScroll(); }, 8000));
    section->getViewport().setViewPosition (921, 0);
    section.reset();
    // The content is 3684 wide and the viewport 921 wide, so the scroll range is 2763, and a
    // position of 921 saves as 921 / 2763 = 1/3.
    EXPECT_NEAR ((double) uiState ("bcscrollpos"), 0.33333333, 1.0e-9);

    open();
    // The restore happens asynchronously: the view first opens at 0, then moves to 921.
    EXPECT_EQ (section->getViewport().getViewPositionX(), 0);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return section->getViewport().getViewPositionX() == 921; }));
}

TEST_F (ChainerSection, ClosingWithinThreeSecondsLeavesTheScrollPositionAlone)
{
    // Closing before the section is ready must keep this stored factor of 0.25.
    processor.setViewPortVisibleXFactor (1, 0.25);
    section->getViewport().setViewPosition (921, 0);
    section.reset();
    EXPECT_EQ ((double) uiState ("bcscrollpos"), 0.25);
}

TEST_F (ChainerSection, TheSizeBoxEnablesExactlyTheChainerSteps)
{
    auto& bars = section->getGridPanel().getBarPanel();
    const auto enabled = [&]
    {
        auto n = 0;
        for (int s = 0; s < 64; ++s)
            n += bars.getBar (s).isEnabled() ? 1 : 0;
        return n;
    };

    // Eight steps are enabled by default. Item index 15 stores 15 and enables steps 0 to 15.
    EXPECT_EQ (enabled(), 8);
    section->getControls().getSizeBox().setSelectedItemIndex (15, juce::sendNotificationSync);
    EXPECT_EQ (state().getRawParameterValue ("bc_seqsize")->load(), 15.0f);
    EXPECT_EQ (enabled(), 16);
    EXPECT_TRUE (bars.getBar (15).isEnabled());
    EXPECT_FALSE (bars.getBar (16).isEnabled());

    auto& size = *state().getParameter ("bc_seqsize");
    size.setValueNotifyingHost (1.0f);
    // A change of the parameter from the host side updates the bars asynchronously.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return enabled() == 64; }));

    // Id 0 clears the combo's selection, and the test expects one step to be enabled.
    section->getControls().getSizeBox().setSelectedId (0, juce::sendNotificationSync);
    EXPECT_EQ (enabled(), 1);
}

TEST_F (ChainerSection, PairsCallTheChainerOperations)
{
    ASSERT_TRUE (clickAndWait (section->getControls().getRandomisePair().getButton (1)));
    ASSERT_TRUE (clickAndWait (section->getRotatePair().getButton (1)));
    ASSERT_TRUE (clickAndWait (section->getRotatePair().getButton (0)));
    // Each click is logged by the hub as an operation name and a button index, in click order.
    EXPECT_EQ (hub.log, juce::StringArray ({ "bcRndRst 1", "bcRotate 1", "bcRotate 0" }));

    // The step blocks in the processor's state stay at 0 after these operations.
    for (int s = 1; s <= 8; ++s)
        EXPECT_EQ (state().getRawParameterValue ("bc_stpblk" + juce::String (s))->load(), 0.0f) << s;
}

TEST_F (ChainerSection, TheWheelScrollsOverTheScrollBarAndGoesNoFurtherElsewhere)
{
    juce::MouseWheelDetails wheel {};
    // A negative deltaY over the horizontal scroll bar moves the view to the right.
    wheel.deltaY = -1.0f;
    auto& scrollBar = section->getViewport().getHorizontalScrollBar();
    ASSERT_TRUE (scrollBar.isVisible());

    section->mouseWheelMove (mouseAt (scrollBar, scrollBar.getLocalBounds().getCentre().toFloat(), {}), wheel);
    EXPECT_GT (section->getViewport().getViewPositionX(), 0);

    const auto x = section->getViewport().getViewPositionX();
    auto& label = section->getRowLabel (3);
    label.mouseWheelMove (mouseAt (label, { 5.0f, 5.0f }, {}), wheel);
    section->getTitle().mouseWheelMove (mouseAt (section->getTitle(), { 5.0f, 5.0f }, {}), wheel);
    // Over a row label or the title, the wheel neither scrolls nor reaches the catcher.
    EXPECT_EQ (section->getViewport().getViewPositionX(), x);
    EXPECT_EQ (catcher.wheels, 0);
}

TEST_F (ChainerSection, ThePlayheadFollowsTheProcessorsChainerPosition)
{
    const auto& playhead = section->getGridPanel().getPlayhead();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return playhead.refersToSameSourceAs (processor.getBcPosValue()); }));

    // Asking again after the connection is made keeps the playhead on the same source.
    section->tryToGetDispSrcValue();
    EXPECT_TRUE (playhead.refersToSameSourceAs (processor.getBcPosValue()));
}

TEST_F (ChainerSection, TheOnOffButtonAndTheRowsAreBound)
{
    EXPECT_TRUE (section->getOnOffButton().getToggleState());
    ASSERT_TRUE (clickAndWait (section->getOnOffButton()));
    EXPECT_EQ (state().getRawParameterValue ("bc_onoff")->load(), 0.0f);
    // The top row is labelled "X" and the bottom row "1", placed by the layout's rowLabel.
    EXPECT_EQ (section->getRowLabel (0).getText(), "X");
    EXPECT_EQ (section->getRowLabel (9).getText(), "1");
    EXPECT_EQ (section->getRowLabel (0).getBounds(), Rect (2, 135, 57, 19));
    EXPECT_EQ (section->getGridPanel().getBounds().getWidth(), 3684);
}
