/*
 * Tests RCButton2, a pair of buttons that act on one slider row across all eight blocks. The tests
 * cover how layout splits the width, the calls each button logs to the hub, and the tooltip and
 * text colour. They also check that one velocity press can be undone in eight steps and leaves
 * locked steps alone.
 */
#include "PageTestSupport.h"
#include "editor/EditorTestHub.h"
#include "pages/sequencer/RCButton2.h"

#include <gtest/gtest.h>

TEST (RowRandomiseAllBlocks, LayoutLeavesAGapInTheMiddle)
{
    // At 40 pixels wide each button gets 18, with a 4-pixel gap: 0–18 and 22–40. A width of 2 or a
    // height of 0 leaves the buttons empty.
    const auto r = RCButton2::layout (40, 20);
    EXPECT_EQ (r[0], juce::Rectangle<int> (0, 0, 18, 20));
    EXPECT_EQ (r[1], juce::Rectangle<int> (22, 0, 18, 20));
    EXPECT_TRUE (RCButton2::layout (2, 20)[1].isEmpty());
    EXPECT_TRUE (RCButton2::layout (40, 0)[0].isEmpty());
}

TEST (RowRandomiseAllBlocks, EachPairCallsItsRowForBlocksZeroToSevenInOrder)
{
    EditorTestHub hub (200, 50);
    // Octave logs as row 2 and stepOnOff as row 1, as the expected lines below show.
    RCButton2 octave (MsliderParam::octave), onOff (MsliderParam::stepOnOff);
    hub.addAndMakeVisible (octave);
    hub.addAndMakeVisible (onOff);

    ASSERT_TRUE (clickAndWait (octave.getButton (0)));
    ASSERT_TRUE (clickAndWait (onOff.getButton (1)));

    juce::StringArray expected;
    // One press logs one call per block, 0 to 7 in order, as "block row buttonIndex".
    for (int b = 0; b < 8; ++b)
        expected.add ("blkParamRndRst " + juce::String (b) + " 2 0");
    for (int b = 0; b < 8; ++b)
        expected.add ("blkParamRndRst " + juce::String (b) + " 1 1");

    EXPECT_EQ (hub.log, expected);
    EXPECT_EQ (octave.getButton (0).getTooltip(),
               "Rnd/Clear Octave  :  randomize/clear octave slider value of all seq blocks");
    EXPECT_EQ (onOff.getButton (1).findColour (juce::TextButton::textColourOffId), juce::Colour (0xff6db3f8));
}

TEST (RowRandomiseAllBlocks, AClearIsEightUndoStepsAndLeavesLockedStepsAlone)
{
    Vuvedo2AudioProcessor processor;
    auto& state = *processor.getValueTreeState();
    EditorTestHub hub (200, 50, &processor);
    RCButton2 velocity (MsliderParam::velocity);
    hub.addAndMakeVisible (velocity);

    // Ids are 1-based in block and step; for example, id (3, "_lock_stp", 2) gives
    // "blk3_lock_stp2".
    const auto id = [] (int block, const char* row, int step)
    { return "blk" + juce::String (block) + row + juce::String (step); };
    const auto set = [&] (const juce::String& paramId, float value)
    {
        auto& p = *state.getParameter (paramId);
        // Values are given in the parameter's own range and converted to 0..1 before the host is
        // told.
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    };
    const auto get = [&] (const juce::String& paramId) { return state.getRawParameterValue (paramId)->load(); };

    for (int b = 1; b <= 8; ++b)
        for (int s = 1; s <= 4; ++s)
            set (id (b, "_vel_stp", s), 0.25f);

    // Only block 3 step 2 is locked, so its velocity must still read 0.25 after the clear.
    set (id (3, "_lock_stp", 2), 1.0f);
    state.copyState();
    processor.getUndoManager().clearUndoHistory();

    ASSERT_TRUE (clickAndWait (velocity.getButton (1)));
    const auto cleared = get (id (1, "_vel_stp", 1));
    EXPECT_NE (cleared, 0.25f);
    // Every unlocked step gets the same cleared value, so the first and last block agree.
    EXPECT_EQ (get (id (8, "_vel_stp", 4)), cleared);
    EXPECT_EQ (get (id (3, "_vel_stp", 2)), 0.25f);

    // Exactly eight undos bring every value back, one per block, and after that nothing is left to
    // undo.
    for (int undo = 0; undo < 8; ++undo)
    {
        EXPECT_TRUE (processor.getUndoManager().canUndo()) << undo;
        processor.undo();
    }

    EXPECT_EQ (get (id (1, "_vel_stp", 1)), 0.25f);
    EXPECT_EQ (get (id (8, "_vel_stp", 4)), 0.25f);
    EXPECT_FALSE (processor.getUndoManager().canUndo());
}
