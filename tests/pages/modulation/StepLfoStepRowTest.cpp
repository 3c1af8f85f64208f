/*
 * Checks the step LFO's step row. A stroke sets the levels and waves of the steps it crosses,
 * locked steps and steps outside the window are held back, gaps hit nothing, and the row's edges
 * clamp. Each stroke and each selector click is one undo step. A right-click opens a wave call-out
 * that can outlive its page, waves from parameters and trees reach the drawing clamped, and the
 * playing step moves a highlight. The fixture's helpers drive each test through parameter writes,
 * strokes and pumped messages.
 */
#include "StepLfoPageFixture.h"

#include "pages/modulation/OrvStepLfo_PopupWaveSelector.h"
#include "support/MouseOver.h"

namespace
{
// Wave choices used throughout these tests. A new slot stands on 13, which the tests call Lock.
constexpr int waveUpC1 = 6;
constexpr int waveBias = 12;
constexpr int lockChoice = 13;
} // namespace

class StepLfoStepRow : public StepLfoPage
{
protected:
    OrvStepLfo_StepPanel& row() { return page.getStepRow(); }

    void choose (int choice)
    {
        // Clicking a selector button with notification also writes the wave parameter, as the
        // first test shows.
        page.getWaveSelector().getButton (choice).setToggleState (true, juce::sendNotification);
    }

    // Draws at a quarter of the row's height from step `from` to step `to`, one drag event per step.
    void draw (int from, int to)
    {
        // Draws at a quarter of the row's height, which the first test expects to read back as a
        // level near 0.78.
        const auto y = row().getHeight() / 4;
        std::vector<juce::Point<int>> points;
        for (int s = from; s <= to; ++s)
            points.push_back ({ stepX (s), y });
        stroke (row(), points);
        // Pumps messages so that updates queued by the stroke reach the row before the test reads
        // it.
        pumpMessages (20);
    }
};

TEST_F (StepLfoStepRow, AStrokeSetsTheLevelsAndWavesOfTheStepsItCrosses)
{
    EXPECT_EQ (page.getWaveSelector().getCurrentWave(), lockChoice) << "a new slot stands on Lock";
    EXPECT_EQ (row().getActiveWave(), lockChoice);

    choose (waveUpC1);
    EXPECT_EQ (param (id ("_slfo_wave")), (float) waveUpC1);
    EXPECT_EQ (row().getActiveWave(), waveUpC1);

    draw (3, 9);

    for (int s = 1; s <= 16; ++s)
    {
        const auto crossed = s >= 3 && s <= 9;
        // A quarter down the row, less the thumb's margin at the ends.
        EXPECT_NEAR (level (s), crossed ? 0.78f : 0.0f, 0.03f) << s;
        EXPECT_EQ (wave (s), crossed ? (float) waveUpC1 : 0.0f) << s;
        // The slider's suffix shows its step's wave number.
        EXPECT_EQ (row().getStepSlider (s - 1).getTextValueSuffix(), crossed ? "6" : "0") << s;
    }

    choose (lockChoice);
    const auto y = row().getHeight() / 2;
    // With Lock chosen, a stroke at half height sets step 3's level to 0.5 but leaves its wave as
    // it was.
    stroke (row(), { { stepX (3), y }, { stepX (4), y } });
    EXPECT_NEAR (level (3), 0.5f, 0.02f);
    EXPECT_EQ (wave (3), (float) waveUpC1) << "Lock draws levels only";
}

TEST_F (StepLfoStepRow, LockedStepsKeepLevelAndWaveOutsideTheWindowKeepTheLevel)
{
    setParam (id ("_slfo_lk") + "5", 1.0f);
    // Size 7 gives an eight-step window, steps 1 to 8.
    setParam (id ("_slfo_size"), 7.0f); // steps 1..8
    // Waits for both the lock of step 5 and the window to reach the row, because each arrives on
    // its own timer.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return row().getStepLocks()[4] && ! row().getStepSlider (8).isEnabled(); }));

    choose (waveBias);
    draw (3, 10);

    // Step 5 is locked, so it keeps level 0 and wave 0. Step 9 is outside the window, so it keeps
    // its level but still takes the wave.
    EXPECT_EQ (level (5), 0.0f);
    EXPECT_EQ (wave (5), 0.0f) << "locked";
    EXPECT_GT (level (8), 0.5f);
    EXPECT_EQ (level (9), 0.0f) << "outside the window";
    EXPECT_EQ (wave (9), (float) waveBias) << "but it takes the wave";
    // Slider index 9 is step 10, also outside the window, and is drawn at alpha 0.2.
    EXPECT_NEAR (row().getStepSlider (9).getAlpha(), 0.2f, 1e-6f);
}

TEST_F (StepLfoStepRow, GapsHitNothingAndTheRowsEdgesClamp)
{
    const auto& cols = row().getColumnRects();
    // A column's right edge is the first pixel past it, so this point lies in the gap between
    // steps 4 and 5. The last column's right edge also hits no slider.
    const auto gapX = cols[3].getRight(); // between steps 4 and 5
    EXPECT_EQ (row().getSliderAtLocation ({ gapX, 10 }), nullptr);
    EXPECT_EQ (row().getSliderAtLocation ({ cols[15].getRight(), 10 }), nullptr);

    stroke (row(), { { gapX, 10 } });
    for (int s = 1; s <= 16; ++s)
        EXPECT_EQ (level (s), 0.0f) << s;

    const auto h = row().getHeight();
    // The stroke starts in step 2 and rises above the row, which gives level 1. It then moves left
    // past the row, where it keeps drawing step 1.
    stroke (row(), { { stepX (2), h / 2 }, { stepX (2), -50 }, { cols[0].getX() - 40, -50 } });
    EXPECT_EQ (level (1), 1.0f) << "left of the row keeps drawing step 1, above it gives 1";
    EXPECT_EQ (level (2), 1.0f);

    // A press below the row gives level 0.
    stroke (row(), { { stepX (6), h + 50 } });
    EXPECT_EQ (level (6), 0.0f) << "below the row gives 0";
    // Moving from step 7 to the right of the last column reaches no step, so step 16 stays at 0.
    stroke (row(), { { stepX (7), h / 2 }, { cols[15].getRight() + 40, h / 2 } });
    EXPECT_EQ (level (16), 0.0f) << "right of the row reaches no step";
}

TEST_F (StepLfoStepRow, OneStrokeIsOneUndoStepAndASelectorClickAnother)
{
    flush();
    choose (waveUpC1);
    draw (2, 12);
    flush();

    // One undo takes back the whole stroke across steps 2 to 12, while the earlier selector click
    // stays.
    processor.undo();
    flush();
    for (int s = 1; s <= 16; ++s)
    {
        EXPECT_EQ (level (s), 0.0f) << s;
        EXPECT_EQ (wave (s), 0.0f) << s;
    }
    EXPECT_EQ (param (id ("_slfo_wave")), (float) waveUpC1) << "the selector's click is a step of its own";

    // The second undo restores Lock through the parameter, and the row's active wave follows it.
    processor.undo();
    pumpMessagesUntil ([&] { return row().getActiveWave() == lockChoice; });
    EXPECT_EQ (param (id ("_slfo_wave")), (float) lockChoice);
    EXPECT_EQ (page.getWaveSelector().getCurrentWave(), lockChoice);
    EXPECT_EQ (row().getActiveWave(), lockChoice) << "the parameter's change reaches the row";
}

TEST_F (StepLfoStepRow, APopUpClickOpensTheStepsWaveAndSwitchesTheSelectorToLock)
{
    // Step 4's wave is set and another wave is chosen, so the switch to Lock on the right-click
    // can be seen.
    setParam (id ("_slfo_w") + "4", (float) waveUpC1);
    choose (2);
    pumpMessagesUntil ([&] { return row().getStepSlider (3).getTextValueSuffix() == "6"; });
    ASSERT_EQ (row().getStepSlider (3).getTextValueSuffix(), "6");

    // A right-click on step 4 switches the selector and the wave parameter to Lock.
    row().mouseDown (mouseAt (row(), { stepX (4), 20 }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (page.getWaveSelector().getCurrentWave(), lockChoice);
    EXPECT_EQ (param (id ("_slfo_wave")), (float) lockChoice);

    auto* content = row().getOpenCallOut();
    ASSERT_NE (content, nullptr);
    // 0.3 × 798 = 239.4, which gives a width of 239.
    EXPECT_EQ (content->getWidth(), 239) << "0.3 of the 798-wide row";
    // The call-out lights step 4's current wave when it opens, without writing the wave.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return content->getButton (waveUpC1).getToggleState(); }));
    EXPECT_EQ (wave (4), (float) waveUpC1) << "lighting the current wave writes nothing";

    // Choosing another wave writes step 4's wave and updates its slider suffix at once.
    content->getButton (waveBias).setToggleState (true, juce::sendNotification);
    EXPECT_EQ (wave (4), (float) waveBias);
    EXPECT_EQ (row().getStepSlider (3).getTextValueSuffix(), "12");
    EXPECT_NE (row().getOpenCallOut(), nullptr) << "the box stays open for another choice";
}

TEST_F (StepLfoStepRow, ClosingThePageWithTheCallOutOpenWritesNothing)
{
    // The SafePointer turns null once the call-out is deleted, which the last check waits for.
    juce::Component::SafePointer<orvModulator_PopupWaveSelector> content;
    {
        // A second panel for the fixture's slot. It is destroyed at the end of this block while
        // its call-out is still open.
        auto doomed = std::make_unique<OrvMod2_StepLfoPanel> (slot);
        hub.addAndMakeVisible (*doomed);
        doomed->setBounds (0, 0, 800, 400);
        doomed->setAttachment (state(), slot);
        auto& r = doomed->getStepRow();
        r.mouseDown (mouseAt (r, { r.getColumnRects()[2].getCentreX(), 20 }, juce::ModifierKeys::rightButtonModifier));
        content = r.getOpenCallOut();
        ASSERT_NE (content, nullptr);
    }

    ASSERT_NE (content, nullptr) << "the box is deleted by its launcher, after the row";
    // Once the row is gone, the call-out's target sliders are null.
    EXPECT_EQ (content->targetSlider, nullptr);
    EXPECT_EQ (content->targetWaveSlider, nullptr);
    // A choice made after the page is gone leaves step 3's wave at 0.
    content->getButton (waveBias).setToggleState (true, juce::sendNotification);
    EXPECT_EQ (wave (3), 0.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return content == nullptr; }));
}

TEST_F (StepLfoStepRow, WavesFromTheParameterReachTheDrawingClamped)
{
    // A wave parameter write shows in the slider's suffix without pumping messages.
    setParam (id ("_slfo_w") + "7", 11.0f);
    EXPECT_EQ (row().getStepSlider (6).getTextValueSuffix(), "11");

    auto tree = juce::ValueTree ("stepwave");
    // The tree is read like the state-tree helpers: "99" clamps to 12 and "abc" reads as 0. "nan"
    // is skipped, leaving the 0.5 written just before, "0.25" is kept, and a missing step reads as
    // 0.
    tree.setProperty ("wf_wave1", "99", nullptr);
    tree.setProperty ("wf_wave2", "abc", nullptr);
    tree.setProperty ("wf_step1", "nan", nullptr);
    tree.setProperty ("wf_step2", "0.25", nullptr);
    setParam (id ("_slfo_vl") + "1", 0.5f);
    row().setValueTreeState (tree);

    EXPECT_EQ (row().getStepSlider (0).getTextValueSuffix(), "12");
    EXPECT_EQ (wave (1), 12.0f);
    EXPECT_EQ (row().getStepSlider (1).getTextValueSuffix(), "0");
    EXPECT_EQ (level (1), 0.5f) << "a level that is no number is skipped";
    EXPECT_EQ (level (2), 0.25f);
    EXPECT_EQ (level (3), 0.0f) << "missing reads as 0";
}

TEST_F (StepLfoStepRow, ThePlayingStepMovesTheHighlightRepaintingTwoSteps)
{
    // Links the page to the processor's display source. The row then follows the values written
    // through display.
    page.tryToGetDispSrcValue();
    auto display = processor.getModDisplayValue (slot, 1);

    display = 5;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return row().getHighlightIndex() == 5; }));
    // -1 leaves the highlight where it is, and 20 is clamped to the last step, index 15.
    display = -1;
    pumpMessages (30);
    EXPECT_EQ (row().getHighlightIndex(), 5) << "-1 leaves it";
    display = 20;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return row().getHighlightIndex() == 15; }));

    // A move from step 5 to step 15 repaints just those two columns.
    const auto areas = OrvStepLfo_StepPanel::highlightRepaintAreas (row().getColumnRects(), 5, 15);
    EXPECT_EQ (areas[0], row().getColumnRects()[5]);
    EXPECT_EQ (areas[1], row().getColumnRects()[15]);
}

TEST_F (StepLfoStepRow, TreeAfterConstructionHoldsLevelsZeroAndWavesZero)
{
    OrvStepLfo_StepPanel fresh (0);
    const auto tree = fresh.getValueTreeState();
    // Sixteen steps with two properties each give 32, ordered wf_step then wf_wave for each step.
    ASSERT_EQ (tree.getNumProperties(), 32);
    EXPECT_EQ (tree.getPropertyName (0).toString(), "wf_step1");
    EXPECT_EQ (tree.getPropertyName (1).toString(), "wf_wave1");
    EXPECT_EQ (tree["wf_wave16"].toString(), "0");
    EXPECT_EQ ((double) tree["wf_step16"], 0.0);
}

TEST_F (StepLfoStepRow, AStrokeIsOneUndoStepAlsoUnderASlotPanelsPressListener)
{
    // The slot panel opens an undo step on every press inside it, after the pressed component's own handler.
    OrvModUndoOnPress slotPanelListener;
    // Passing true makes the listener hear presses on every nested child, the row among them,
    // after the row's own handler.
    hub.addMouseListener (&slotPanelListener, true);
    placeClearOfThePointer (hub);
    // The hub is put on the desktop so the events go through a real peer and reach the row and the
    // listener in the order the window system uses.
    hub.addToDesktop (0);
    hub.setVisible (true);
    auto* peer = hub.getPeer();
    ASSERT_NE (peer, nullptr);

    choose (waveUpC1);
    flush();

    auto time = juce::Time::currentTimeMillis();
    auto send = [&] (int step, juce::ModifierKeys mods)
    {
        // Turns the step's point in the row into a point in the hub by adding the row's position.
        const auto at = row().getBounds().getPosition() + juce::Point<int> { stepX (step), row().getHeight() / 4 };
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time += 20);
    };
    // A press on step 3, left-button drags across steps 4 to 9, then a release on step 9 with no
    // button held.
    send (3, juce::ModifierKeys::leftButtonModifier);
    for (int s = 4; s <= 9; ++s)
        send (s, juce::ModifierKeys::leftButtonModifier);
    send (9, {});
    pumpMessagesUntil ([&] { return level (3) > 0.5f && level (9) > 0.5f; });
    ASSERT_GT (level (3), 0.5f);
    ASSERT_GT (level (9), 0.5f);
    flush();

    // A single undo clears steps 3 to 9. The stroke stays one undo step even though the listener
    // opens a new one on the press.
    processor.undo();
    flush();
    for (int s = 3; s <= 9; ++s)
    {
        EXPECT_EQ (level (s), 0.0f) << s;
        EXPECT_EQ (wave (s), 0.0f) << s;
    }

    // The listener is a local object, so it is removed before it goes out of scope while the hub
    // lives on.
    hub.removeMouseListener (&slotPanelListener);
    hub.removeFromDesktop();
}
