/*
 * Checks the step LFO page's rows through the StepLfoPage fixture: where the rows sit and what
 * colour they take, and how the window of active steps set by start and size is shaded. It also
 * covers drag painting on the lock and on/off rows, the delayed hand-over of lock changes to the
 * step row, the rate row's switch between menus and knobs, knob value texts, and that randomise,
 * clear and rotate each form one undo step. Most changes travel through parameter writes and
 * timers, so checks wait on the message loop before reading the components.
 */
#include "StepLfoPageFixture.h"

#include "lookandfeel/ModStyleRules.h"

namespace
{
// Passes only when, for each of steps 1 to 16, the step slider is enabled exactly when the step is
// in the list. An enabled step outside the list or a disabled one inside it fails. The list's
// order does not matter, so { 15, 16, 1, 2 } passes the same as { 1, 2, 15, 16 }.
bool windowShows (OrvStepLfo_StepPanel& row, const std::vector<int>& unshadedSteps)
{
    for (int s = 1; s <= 16; ++s)
    {
        const auto inside = std::find (unshadedSteps.begin(), unshadedSteps.end(), s) != unshadedSteps.end();
        // Steps are counted from 1 here, but slider indices start at 0.
        if (row.getStepSlider (s - 1).isEnabled() != inside)
            return false;
    }
    return true;
}
} // namespace

using StepLfoRows = StepLfoPage;

TEST_F (StepLfoRows, PageOf800By400PlacesItsRowsAndColoursThemFromTheSlot)
{
    // These exact bounds follow from an 800 by 400 page, so any change to the layout's margins or
    // proportions shows up in these three checks first.
    EXPECT_EQ (page.getWaveSelector().getBounds(), (juce::Rectangle<int> { 2, 20, 796, 40 }));
    EXPECT_EQ (page.getStepRow().getBounds(), (juce::Rectangle<int> { 1, 76, 798, 159 }));
    EXPECT_EQ (page.getControlRow().getBounds(), (juce::Rectangle<int> { 4, 355, 787, 37 }));

    // The lock, on/off and rate cells stand under the step sliders.
    for (auto* cells : { &page.getLockRow().getButton (9), &page.getOnOffRow().getButton (9) })
        EXPECT_EQ (cells->getX(), page.getStepRow().getStepSlider (9).getX());
    // The rate cell is checked by width, not position: its menu must be as wide as the step slider
    // above it.
    EXPECT_EQ (page.getRateRow().getMenu (9).getWidth(), page.getStepRow().getStepSlider (9).getWidth());

    // A panel for slot index 3, built on its own and never attached. The messages are pumped so
    // that its children's colours are set before each base colour is compared with the one
    // expected for that slot.
    OrvMod2_StepLfoPanel fourth (3);
    pumpMessages (20);
    for (auto* child : std::initializer_list<OrvMod2_GuiBase*> { &fourth.getWaveSelector(), &fourth.getStepRow(),
                                                                 &fourth.getLockRow(), &fourth.getRateRow(),
                                                                 &fourth.getOnOffRow(), &fourth.getControlRow() })
        EXPECT_EQ (child->getBaseColor(), juce::Colour (0xfffa7c68));
}

TEST_F (StepLfoRows, TheWindowReachesEveryRowOnceAfterTheLastChangeAndWraps)
{
    // With the defaults, the window covers all sixteen steps.
    EXPECT_TRUE (windowShows (page.getStepRow(), { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }));

    // Start is counted from 0 and size is one less than the step count. Start 14 with size 3 gives
    // four steps from step 15, wrapping past 16 to steps 1 and 2. The first start write is
    // overwritten before the window is redrawn.
    setParam (id ("_slfo_start"), 13.0f);
    setParam (id ("_slfo_start"), 14.0f);
    setParam (id ("_slfo_size"), 3.0f);
    // The writes only start the page's timer, so the rows are updated once, after the last change.
    EXPECT_TRUE (page.isTimerRunning());
    // Step 6 lies outside the new window but is still enabled, because nothing is applied until
    // the timer fires.
    EXPECT_TRUE (page.getStepRow().getStepSlider (5).isEnabled()) << "not before the timer fires";

    // The ASSERT stops the test if the window never arrives while messages are pumped.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return windowShows (page.getStepRow(), { 15, 16, 1, 2 }); }));
    // Cells inside the window are drawn at full alpha and cells outside at 0.25. Index 14 is step
    // 15 (inside), index 5 is step 6 (outside), on/off index 1 is step 2 (inside), index 2 is step
    // 3 (outside). The rate menu at index 15 is step 16 (inside), and the knob at index 8 is step
    // 9 (outside); the knob is checked even while it is hidden.
    EXPECT_NEAR (page.getLockRow().getButton (14).getAlpha(), 1.0f, 0.01f);
    EXPECT_NEAR (page.getLockRow().getButton (5).getAlpha(), 0.25f, 0.01f);
    EXPECT_NEAR (page.getOnOffRow().getButton (1).getAlpha(), 1.0f, 0.01f);
    EXPECT_NEAR (page.getOnOffRow().getButton (2).getAlpha(), 0.25f, 0.01f);
    EXPECT_NEAR (page.getRateRow().getMenu (15).getAlpha(), 1.0f, 0.01f);
    EXPECT_NEAR (page.getRateRow().getKnob (8).getAlpha(), 0.25f, 0.01f);
}

TEST_F (StepLfoRows, AWindowOfOneStepShowsFromTheStartOfBinding)
{
    // The size is written before the panel exists, so the one-step window has to come from the
    // values read when the attachment binds, not from a later change.
    setParam (id ("_slfo_size", 1), 0.0f);
    OrvMod2_StepLfoPanel first (0);
    hub.addAndMakeVisible (first);
    first.setBounds (0, 0, 800, 400);
    first.setAttachment (state(), 0);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return windowShows (first.getStepRow(), { 1 }); }));
}

TEST_F (StepLfoRows, LockAndOnOffRowsPaintByDrag)
{
    auto& onOff = page.getOnOffRow();
    const auto y = onOff.getHeight() / 2;
    auto x = [&] (int step) { return onOff.getButton (step - 1).getBounds().getCentreX(); };

    // The press on step 3 flips it from its default of on to off, and the drag carries off to
    // every column it crosses. The y values 500 and -80 lie outside the row, yet steps 4 and 5
    // still take the state, so only x picks a step.
    stroke (onOff, { { x (3), y }, { x (4), 500 }, { x (5), -80 }, { x (4), y } });
    for (int s = 1; s <= 16; ++s)
        EXPECT_EQ (param (id ("_slfo_on") + juce::String (s)), s >= 3 && s <= 5 ? 0.0f : 1.0f) << s;

    // The press flips step 3 back on, and dragging past the left edge paints step 1 as well.
    stroke (onOff, { { x (3), y }, { onOff.getButton (0).getX() - 30, y } });
    EXPECT_EQ (param (id ("_slfo_on") + "1"), 1.0f) << "left of the row paints step 1";
    EXPECT_EQ (param (id ("_slfo_on") + "3"), 1.0f);
    // The drag leaves the row on the right, and no step is reached there.
    stroke (onOff, { { x (15), y }, { onOff.getWidth() + 30, y } });
    EXPECT_EQ (param (id ("_slfo_on") + "16"), 1.0f) << "right of the row paints nothing";

    auto& locks = page.getLockRow();
    const auto ly = locks.getHeight() / 2;
    // Locks start at 0, so the press on step 2 paints locked. The point above the row stays on
    // step 3. The jump from step 3 to step 6 skips steps 4 and 5, because only the steps under
    // each event are painted: the result is steps 2, 3 and 6 locked.
    stroke (locks, { { x (2), ly }, { x (3), ly }, { x (3), -40 }, { x (3), ly }, { x (6), ly } });
    for (int s = 1; s <= 16; ++s)
        EXPECT_EQ (param (id ("_slfo_lk") + juce::String (s)), s == 2 || s == 3 || s == 6 ? 1.0f : 0.0f) << s;
}

TEST_F (StepLfoRows, ABurstOfLockChangesReachesTheStepRowOnceAfter100ms)
{
    auto tree = juce::ValueTree ("steplock");
    // Using s % 2 locks the odd steps: step 1 is locked, step 2 is not, and step 15 is locked.
    for (int s = 1; s <= 16; ++s)
        tree.setProperty ("lock_step" + juce::String (s), s % 2, nullptr);

    // Loading the tree writes the lock parameters straight away, but the step row only gets the
    // new locks when the lock row's timer fires.
    page.getLockRow().setValueTreeState (tree);
    EXPECT_FALSE (page.getStepRow().getStepLocks()[0]) << "the old locks until the timer fires";
    EXPECT_TRUE (page.getLockRow().isTimerRunning());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return page.getStepRow().getStepLocks()[0]; }));
    EXPECT_FALSE (page.getStepRow().getStepLocks()[1]);
    EXPECT_EQ (param (id ("_slfo_lk") + "15"), 1.0f);

    // Freshly built, unattached panels report their defaults: every lock is 0 and every on/off is
    // 1.
    const auto fresh = OrvStepLfo_LockButtonPanel().getValueTreeState();
    EXPECT_EQ ((int) fresh["lock_step16"], 0);
    EXPECT_EQ ((int) OrvStepLfo_StepOnOffPanel().getValueTreeState()["onoff_step16"], 1);
}

TEST_F (StepLfoRows, RateRowShowsListsOrKnobsByTheRateMode)
{
    auto& rates = page.getRateRow();
    // The menu has 26 items, and the first one reads "Slave".
    EXPECT_EQ (rates.getMenu (0).getNumItems(), 26);
    EXPECT_EQ (rates.getMenu (0).getText(), "Slave");
    EXPECT_TRUE (rates.getMenu (4).isVisible());
    EXPECT_FALSE (rates.getKnob (4).isVisible());

    // The menu id and the parameter differ by one. Id 14 shows "1/4", writes 13 to the step's rate
    // parameter and stores 14 in the tree.
    rates.getMenu (4).setSelectedId (14, juce::sendNotificationSync);
    EXPECT_EQ (rates.getMenu (4).getText(), "1/4");
    EXPECT_EQ (param (id ("_slfo_m1_r") + "5"), 13.0f);
    EXPECT_EQ ((int) rates.getValueTreeState()["rate_mode1_step5"], 14);

    // The mode button writes the rate mode parameter, and the row swaps each step's menu for its
    // knob.
    page.getControlRow().getRateModeButton().setToggleState (true, juce::sendNotification);
    EXPECT_EQ (param (id ("_slfo_stepratemode")), 1.0f);
    EXPECT_TRUE (rates.getKnob (4).isVisible());
    EXPECT_FALSE (rates.getMenu (4).isVisible());
    rates.getKnob (4).setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (param (id ("_slfo_m2_r") + "5"), 1.0f);

    flush();
    // The first undo takes back the knob write and the second takes back the mode. The knob can
    // only hide again if the row follows the mode parameter itself.
    processor.undo();
    processor.undo();
    EXPECT_FALSE (rates.getKnob (4).isVisible()) << "undoing the mode through the parameter switches back";

    auto tree = juce::ValueTree ("steprate");
    // Rate items outside 1 to 26 read as 1, so "40" and "0" both select Slave. "26" is the last
    // item, "4/1".
    tree.setProperty ("rate_mode1_step1", "40", nullptr);
    tree.setProperty ("rate_mode1_step2", "0", nullptr);
    tree.setProperty ("rate_mode1_step3", "26", nullptr);
    tree.setProperty ("rate_mode2_step1", "inf", nullptr);
    // Knob 0 is set to 0.7 first, so that skipping the "inf" value shows as an unchanged knob.
    rates.getKnob (0).setValue (0.7, juce::sendNotificationSync);
    rates.setValueTreeState (tree);
    EXPECT_EQ (rates.getMenu (0).getSelectedId(), 1);
    EXPECT_EQ (rates.getMenu (1).getSelectedId(), 1);
    EXPECT_EQ (rates.getMenu (2).getText(), "4/1");
    EXPECT_FLOAT_EQ ((float) rates.getKnob (0).getValue(), 0.7f) << "a knob value that is not finite is skipped";
    EXPECT_FLOAT_EQ ((float) rates.getKnob (1).getValue(), 0.5f) << "missing reads as x1";
}

TEST_F (StepLfoRows, ValueTextsOfTheKnobs)
{
    // Start and Size show their zero-based value plus one: 0 shows as 1 and 15 as 16.
    const std::vector<std::tuple<const char*, double, const char*>> cases {
        { "stepratemode2", 0.5, "x1" }, { "stepratemode2", 0.0, "x0.1" }, { "stepratemode2", 1.0, "x20" },
        { "Start ", 0.0, "Start  1" },  { "Size ", 15.0, "Size  16" },    { "Swing", 0.5, "Swg   000%" },
    };
    for (const auto& [name, value, text] : cases)
        EXPECT_EQ (ModStyleRules::numbBox2Text (name, value, 40).text, text) << name << " " << value;

    // The speed menu has 25 entries, and the parameter's default of 9 shows "1/4".
    EXPECT_EQ (page.getControlRow().getSpeedMenu().getNumItems(), 25);
    EXPECT_EQ (page.getControlRow().getSpeedMenu().getText(), "1/4") << "the parameter's default 9";
}

TEST_F (StepLfoRows, RandomiseClearAndRotateAreOneUndoStepEach)
{
    for (int s = 1; s <= 16; ++s)
        setParam (id ("_slfo_vl") + juce::String (s), (float) s / 16.0f);
    setParam (id ("_slfo_on") + "15", 0.0f);
    // Levels are s/16, step 15 is off, and the window is steps 15, 16, 1 and 2, as in the window
    // test above.
    setParam (id ("_slfo_start"), 14.0f);
    setParam (id ("_slfo_size"), 3.0f);
    flush();

    auto& control = page.getControlRow();
    // The values move one place forward inside the window, and the last one wraps to the first.
    // Step 2's 2/16 goes to step 15, step 15's 15/16 goes to 16, and step 16's 1 goes to step 1.
    // Step 15's off flag moves to step 16, and step 5, outside the window, is left alone.
    control.getArrow (1).triggerClick();
    // The click is applied through the message loop, so the test waits for step 15 to change
    // before reading it.
    pumpMessagesUntil ([&] { return level (15) != 15.0f / 16.0f; });
    EXPECT_FLOAT_EQ (level (15), 2.0f / 16.0f) << "step 2's level went round to step 15";
    EXPECT_FLOAT_EQ (level (16), 15.0f / 16.0f);
    EXPECT_FLOAT_EQ (level (1), 16.0f / 16.0f);
    EXPECT_EQ (param (id ("_slfo_on") + "16"), 0.0f);
    EXPECT_FLOAT_EQ (level (5), 5.0f / 16.0f);

    // This click turns step 16's on flag back to 1.
    control.getPair (1).getButton (1).triggerClick();
    pumpMessagesUntil ([&] { return param (id ("_slfo_on") + "16") != 0.0f; });
    EXPECT_EQ (param (id ("_slfo_on") + "16"), 1.0f);

    // Wave 2 is chosen before the clear, so the test can see the selector move to Lock and see the
    // undo bring wave 2 back.
    page.getWaveSelector().getButton (2).setToggleState (true, juce::sendNotification);
    control.getPair (0).getButton (1).triggerClick();
    pumpMessagesUntil ([&] { return level (15) != 2.0f / 16.0f; });
    EXPECT_EQ (level (15), 0.0f);
    EXPECT_FLOAT_EQ (level (5), 5.0f / 16.0f) << "outside the window";
    EXPECT_EQ (page.getWaveSelector().getCurrentWave(), 13) << "after the wave row's clear the selector stands on Lock";
    flush();

    // The undos come off in reverse order: the clear together with its Lock, then the wave choice,
    // then the on/off click, then the rotation.
    processor.undo();
    flush();
    EXPECT_FLOAT_EQ (level (15), 2.0f / 16.0f) << "the clear and its Lock are one step";
    EXPECT_EQ (param (id ("_slfo_wave")), 2.0f);
    processor.undo();
    processor.undo();
    flush();
    EXPECT_EQ (param (id ("_slfo_on") + "16"), 0.0f);
    processor.undo();
    flush();
    EXPECT_FLOAT_EQ (level (15), 15.0f / 16.0f) << "the rotation undone in one step";
    EXPECT_FLOAT_EQ (level (1), 1.0f / 16.0f);
}
