/*
 * Tests the LFO, probability-LFO and sample-and-hold pages inside the mod slot panels. Parameters
 * are set before build(), and the page is then driven by ModPagePointer gestures or by direct
 * component calls. Results are read back through value(): value text for each sync state,
 * following automation, and each gesture (a click, a stroke, a drag) undone as a single step. Slot
 * panels are indexed from 0, while parameter names number slots from 1.
 */
#include "lookandfeel/ModStyleRules.h"
#include "pages/modulation/ModPageFixture.h"

namespace
{
class ModKindPages : public ModPageFixture
{
protected:
    // The knob's text suffix decides the format; as the tests show, "sync" gives a division such
    // as 1/2T, otherwise a rate in Hz.
    juce::String knobText (juce::Slider& knob)
    {
        return ModStyleRules::numbBoxText (knob.getName(), knob.getTextValueSuffix(), knob.getValue());
    }

    // Waits until the tab change reaches the parameter. Slot 0 maps to mod1_activeeng, and kind is
    // the tab index.
    void showKind (int slot, int kind)
    {
        page->getSlotPanel (slot).getKindTabs().setCurrentTabIndex (kind);
        pumpMessagesUntil ([&] { return (int) value ("mod" + juce::String (slot + 1) + "_activeeng") == kind; });
    }
};
} // namespace

TEST_F (ModKindPages, LfoRateShowsHzOrADivisionBySyncWithoutChangingTheValue)
{
    setValue ("mod1_lfo_rate", 0.5f);
    build();
    auto& lfo = page->getSlotPanel (0).getLfoPage();
    // A rate of 0.5 reads as 0.447Hz while free.
    EXPECT_EQ (knobText (lfo.getRateKnob()), "0.447Hz");

    ModPagePointer pointer (hub);
    // Switching sync changes only the displayed text: the stored rate stays at 0.5 and shows as
    // 1/2T.
    pointer.click (lfo.getSyncButton());
    EXPECT_EQ (knobText (lfo.getRateKnob()), "1/2T");
    EXPECT_EQ (value ("mod1_lfo_ratesync"), 1.0f);
    EXPECT_FLOAT_EQ (value ("mod1_lfo_rate"), 0.5f);

    // The caption order matches the eight controls, indexed 0 to 7.
    const char* captions[] = { "Rate", "Sync", "Phase", "Invert", "Offset", "Square", "Jitter", "Saturation" };

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (lfo.getCaption (i).getText(), captions[i]);
}

TEST_F (ModKindPages, PagesBoundWithSyncOnShowDivisionsFromTheStart)
{
    // Both switches are on before the page exists, so the suffixes must be right from binding, not
    // only after a change.
    setValue ("mod2_lfo_ratesync", 1.0f);
    setValue ("mod2_sah_dstsync", 1.0f);
    build();
    EXPECT_EQ (page->getSlotPanel (1).getLfoPage().getRateKnob().getTextValueSuffix(), "sync");
    EXPECT_EQ (page->getSlotPanel (1).getSahPage().getSamplingRateKnob().getTextValueSuffix(), "sync");
    // dstsync switches only the sampling-rate knob; the source-rate knob keeps "nosync".
    EXPECT_EQ (page->getSlotPanel (1).getSahPage().getSourceRateKnob().getTextValueSuffix(), "nosync");
}

TEST_F (ModKindPages, WaveRowFollowsAutomationAndAClickIsOneUndoStep)
{
    setValue ("mod1_lfo_wave", 2.0f);
    build();
    auto& row = page->getSlotPanel (0).getLfoPage().getWaveRow();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return row.getButton (2).getToggleState(); }));

    // Automation moves the lit button and unlights the old one.
    setValue ("mod1_lfo_wave", 6.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return row.getButton (6).getToggleState(); }));
    EXPECT_FALSE (row.getButton (2).getToggleState());
    EXPECT_EQ (row.getButton (6).getButtonText(), "RectUp");

    flush();
    ModPagePointer pointer (hub);
    // Clicking 3 over the automated 6 must undo back to 6, which shows the click was recorded
    // alone.
    pointer.click (row.getButton (3));
    EXPECT_TRUE (pumpMessagesUntil ([this] { return value ("mod1_lfo_wave") == 3.0f; }));
    pumpMessages (20);
    processor.undo();
    EXPECT_EQ (value ("mod1_lfo_wave"), 6.0f) << "the click alone is undone";

    // Watches writes from here on. Clicking the button that is already lit must write nothing.
    watch ("mod1_lfo_wave");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return row.getButton (6).getToggleState(); }));
    pointer.click (row.getButton (6));
    pumpMessages (50);
    EXPECT_TRUE (writes.isEmpty()) << "the lit button writes nothing new";
    EXPECT_TRUE (row.getButton (6).getToggleState());
}

TEST (ProbRangeText, PhaseRateAndOffTexts)
{
    struct Case
    {
        int range;
        bool on, synced;
        double value;
        const char* text;
    };

    // Range 1 is phase, shown as a three-digit percentage (0.05 gives 005%). Range 0 is rate, from
    // 0.01Hz at 0 to 20Hz at 1, with 0.5 giving 10Hz. Synced, it runs backward, from 16/1 at 0 to
    // 1/64 at 1. Off gives "---" whatever the range or sync.
    const Case cases[] = {
        { 1, true, false, 0.29, "029%" }, { 1, true, false, 0.05, "005%" }, { 1, true, false, 1.0, "100%" },
        { 0, true, false, 0.0, "0.01Hz" }, { 0, true, false, 0.5, "10Hz" },  { 0, true, false, 1.0, "20Hz" },
        { 0, true, true, 0.0, "16/1" },    { 0, true, true, 1.0, "1/64" },   { 0, false, false, 0.5, "---" },
        { 1, false, true, 0.5, "---" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (probRangeValueText (c.range, c.on, c.synced, c.value), c.text) << c.range << " " << c.value;
}

TEST_F (ModKindPages, ProbRangesFollowTheirPowerSwitchAndSync)
{
    setValue ("mod1_plfo_phrngmin", 0.2f);
    setValue ("mod1_plfo_phrngmax", 0.5f);
    setValue ("mod1_plfo_phrngonoff", 1.0f);
    build();
    auto& prob = page->getSlotPanel (0).getProbLfoPage();

    EXPECT_EQ (prob.getValueLabel (2).getText(), "020%");
    EXPECT_EQ (prob.getValueLabel (3).getText(), "050%");

    // The rate range is off: dimmed, "---", and automation of its minimum leaves it so.
    EXPECT_FALSE (prob.getRangeSlider (0).isEnabled());
    EXPECT_NEAR (prob.getRangeSlider (0).getAlpha(), 0.38f, 0.01f);
    EXPECT_EQ (prob.getRangeTitle (0).findColour (juce::Label::textColourId), juce::Colour (0xff505050));
    // Automation of an off range still shows "---".
    setValue ("mod1_plfo_raterngmin", 0.3f);
    EXPECT_EQ (prob.getValueLabel (0).getText(), "---");
    EXPECT_EQ (prob.getValueLabel (0).findColour (juce::Label::textColourId), juce::Colour (0xff585858));

    // The minimum goes back to 0 first, so after power on the label shows the bottom value,
    // 0.01Hz, and 16/1 once synced.
    setValue ("mod1_plfo_raterngmin", 0.0f);
    showKind (0, 1);
    ModPagePointer pointer (hub);
    pointer.click (prob.getPowerButton (0));
    EXPECT_EQ (prob.getValueLabel (0).getText(), "0.01Hz");
    pointer.click (prob.getSyncButton());
    EXPECT_EQ (prob.getValueLabel (0).getText(), "16/1");
    EXPECT_EQ (prob.getRateKnob().getTextValueSuffix(), "sync");
}

TEST_F (ModKindPages, AStrokeAcrossTheWeightBarsSetsEachBarItCrossesAsOneUndoStep)
{
    build();
    showKind (0, 1);
    flush();
    auto& weights = page->getSlotPanel (0).getProbLfoPage().getWeightPanel();
    // The stroke runs at the centre height of bar 0, from just inside it to 30 px past bar 7, so
    // it crosses all eight bars.
    const auto y = weights.getBar (0).getBounds().getCentreY();
    const auto left = weights.getBar (0).getX() + 2;
    const auto right = weights.getBar (7).getRight() + 30;

    ModPagePointer pointer (hub);
    pointer.press (weights, { left, y });

    for (int x = left; x <= right; x += 3)
        pointer.drag (weights, { x, y });

    pointer.release (weights, { right, y });

    const auto first = value ("mod1_plfo_wp1");
    // Half the bar height gives a value near 0.5. Weight parameters are numbered 1 to 8, while
    // bars are numbered 0 to 7.
    EXPECT_NEAR (first, 0.5f, 0.05f) << "the value lands under the pointer";

    for (int i = 2; i <= 8; ++i)
        EXPECT_NEAR (value ("mod1_plfo_wp" + juce::String (i)), first, 0.02f) << i;

    pumpMessages (20);
    processor.undo();

    // One undo returns all eight bars to the default.
    for (int i = 1; i <= 8; ++i)
        EXPECT_FLOAT_EQ (value ("mod1_plfo_wp" + juce::String (i)), param ("mod1_plfo_wp1").getDefaultValue()) << i;
}

TEST_F (ModKindPages, SampleAndHoldListShowsAndWritesTheSourceWave)
{
    setValue ("mod3_sah_srcwave", 4.0f);
    build();
    auto& sah = page->getSlotPanel (2).getSahPage();
    // List ids are the value plus one: value 4 shows Curv1, and id 8 writes 7.
    EXPECT_EQ (sah.getWaveList().getText(), "Curv1");

    sah.getWaveList().setSelectedId (8, juce::sendNotificationSync);
    EXPECT_EQ (value ("mod3_sah_srcwave"), 7.0f);

    sah.getSourceSyncButton().setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (sah.getSourceRateKnob().getTextValueSuffix(), "sync");
    EXPECT_EQ (sah.getSamplingRateKnob().getTextValueSuffix(), "nosync") << "each switch its own knob";
}

TEST_F (ModKindPages, ATwoThumbDragIsOneUndoStep)
{
    setValue ("mod1_plfo_raterngonoff", 1.0f);
    build();
    showKind (0, 1);
    flush();
    auto& range = page->getSlotPanel (0).getProbLfoPage().getRangeSlider (0);
    const auto minBefore = value ("mod1_plfo_raterngmin"), maxBefore = value ("mod1_plfo_raterngmax");
    const auto y = range.getHeight() / 2;
    // The press starts on the minimum thumb's pixel position, and the drag moves 40 px to the
    // right.
    const auto from = juce::roundToInt (range.getPositionOfValue (range.getMinValue()));

    ModPagePointer pointer (hub);
    pointer.press (range, { from, y });

    for (int x = from; x <= from + 40; x += 4)
    {
        pointer.drag (range, { x, y });
        pumpMessages (2);
    }

    pointer.release (range, { from + 40, y });
    EXPECT_TRUE (pumpMessagesUntil ([&] { return value ("mod1_plfo_raterngmin") > minBefore; }));
    pumpMessages (20);

    // One undo restores both the minimum and the maximum.
    processor.undo();
    EXPECT_FLOAT_EQ (value ("mod1_plfo_raterngmin"), minBefore);
    EXPECT_FLOAT_EQ (value ("mod1_plfo_raterngmax"), maxBefore);
}
