/*
 * Tests the sequencer page built in the fixture's hub. The tests cover how the page restores and
 * stores its scroll fraction under mainscrollpos, the page strips' jump buttons, the wide-mode
 * layout, how the playhead lights steps, and a count of every tooltip on the page. The page
 * restores its scroll only after restoreDelayMs and stores on destruction only once it is ready,
 * so each test pumps messages past those delays before checking the fraction.
 */
#include "SettingsSectionFixture.h"
#include "pages/sequencer/VuvEDO2_SeqPanelMain.h"

#include <map>

namespace
{
class SeqPage : public SettingsSectionFixture
{
protected:
    // The processor's width mode is set before the page is built, and the hub is 1440 or 960 by
    // 605, which the page then fills. The caller owns the page, and destroying it is what can
    // store the fraction.
    std::unique_ptr<VuvEDO2_SeqPanelMain> makePage (bool wide = false)
    {
        processor.setWidthModeState (wide);
        hub.setSize (wide ? 1440 : 960, 605);
        auto page = std::make_unique<VuvEDO2_SeqPanelMain> (state(), transposeNote, processor.getMidiMapTree(),
                                                            processor.getMidiBcTree(), processor.getMidiRecData());
        hub.addAndMakeVisible (*page);
        page->setBounds (hub.getLocalBounds());
        page->setAttachments (state());
        return page;
    }

    // The restore runs after restoreDelayMs; a false result means the message loop could not be
    // pumped that long.
    void waitForRestore() { EXPECT_TRUE (pumpMessagesPastDelay (VuvEDO2_SeqPanelMain::restoreDelayMs)); }

    double storedScroll() { return (double) uiState().getProperty ("mainscrollpos"); }

    juce::Value transposeNote;
};
} // namespace

TEST_F (SeqPage, TheScrollPositionIsRestoredClamped)
{
    struct Case
    {
        juce::var stored;
        double fraction;
    };

    // A missing property reads 0, 1.7 is clamped to 1.0, −0.2 to 0.0, and a string reads 0.
    for (const auto& c : { Case { {}, 0.0 }, Case { 1.7, 1.0 }, Case { -0.2, 0.0 }, Case { "x", 0.0 } })
    {
        if (c.stored.isVoid())
            uiState().removeProperty ("mainscrollpos", nullptr);
        else
            processor.setUiStateProperty ("mainscrollpos", c.stored);

        // Each case builds a fresh page; the previous one is destroyed at the end of its
        // iteration.
        auto page = makePage();
        waitForRestore();
        EXPECT_NEAR (page->getScrollFraction(), c.fraction, 0.01) << c.stored.toString();
    }
}

TEST_F (SeqPage, PageButtonsJumpAndStoreTheFraction)
{
    auto page = makePage();
    waitForRestore();

    for (int strip = 0; strip < 2; ++strip)
    {
        // On either strip, button 1 jumps to the end (fraction 1) and button 0 to the start, and
        // each jump stores the new fraction.
        page->getPageStrip (strip).getButton (1).triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return storedScroll() > 0.99; })) << strip;
        EXPECT_NEAR (page->getScrollFraction(), 1.0, 0.01);

        page->getPageStrip (strip).getButton (0).triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return storedScroll() == 0.0; })) << strip;
        EXPECT_EQ (page->getViewport().getViewPositionX(), 0);
    }

    EXPECT_EQ (page->getPageStrip (0).getButton (0).getTooltip(), "Quick forcus button");
}

TEST_F (SeqPage, TheFractionIsStoredAtDestructionOnlyOnceReady)
{
    processor.setUiStateProperty ("mainscrollpos", 0.0);
    // This page is destroyed after the restore but before it is ready, so its scroll to 1.0 must
    // not be stored.
    auto early = makePage();
    waitForRestore();
    early->getViewport().setViewPositionProportionately (1.0, 0.0);
    early.reset();
    EXPECT_EQ (storedScroll(), 0.0);

    auto late = makePage();
    // The wait gives readyDelayMs plus a 3000 margin; only a ready page stores its fraction when
    // destroyed.
    ASSERT_TRUE (pumpUntil ([&] { return late->isReady(); }, VuvEDO2_SeqPanelMain::readyDelayMs + 3000));
    late->getViewport().setViewPositionProportionately (1.0, 0.0);
    late.reset();
    EXPECT_NEAR (storedScroll(), 1.0, 0.01);
}

TEST_F (SeqPage, WideModeShowsAllBlocksWithoutStrips)
{
    auto page = makePage (true);
    // Wide mode gives a 216-wide column and a block panel as wide as its viewport, so there is
    // nothing to scroll.
    EXPECT_EQ (page->getColumn().getWidth(), 216);
    EXPECT_FALSE (page->getPageStrip (0).isVisible());
    EXPECT_FALSE (page->getPageStrip (1).isVisible());
    EXPECT_EQ (page->getBlockPanel().getWidth(), page->getViewport().getWidth());
    EXPECT_EQ (page->getScrollFraction(), 0.0);
}

TEST_F (SeqPage, ThePlayheadLightsTheStepOfTheBlockThatPlays)
{
    auto page = makePage();
    auto& blocks = page->getBlockPanel();
    blocks.wireToPlayhead();
    auto playhead = processor.getBlkPosValue();
    // The processor's first publish of its playheads replaces whatever was set before it.
    pumpUntil ([&] { return (int) playhead.getValue() == -10; });

    struct Case
    {
        int value, block, step;
    };

    // Playhead values seen in the cases: 35 lights block 2 step 5, 36 block 2 step 6, 61 block 5
    // step 1; −10, 18 and 90 light nothing.
    for (const auto& c : { Case { 35, 2, 5 }, Case { 36, 2, 6 }, Case { 61, 5, 1 }, Case { -10, -1, -1 },
                           Case { 18, -1, -1 }, Case { 90, -1, -1 } })
    {
        playhead.setValue (c.value);
        ASSERT_TRUE (pumpUntil ([&] { return blocks.getLitBlock() == c.block && blocks.getLitStep() == c.step; }))
            << c.value;

        // Only the lit block's step numbers show a lit step; every other block reads −1.
        for (int b = 0; b < SeqBlockViewPanel::numBlocks; ++b)
            EXPECT_EQ (blocks.getBlock (b).getStepNumbers().getLitStep(), b == c.block ? c.step : -1)
                << c.value << " block " << b;
    }

    playhead.setValue (42);
    ASSERT_TRUE (pumpUntil ([&] { return blocks.getLitBlock() == 3; }));
    // While the page is disabled, 57 is ignored and block 3 from the value 42 stays lit.
    page->setEnabled (false);
    playhead.setValue (57);
    pumpMessages (50);
    EXPECT_EQ (blocks.getLitBlock(), 3) << "a disabled page ignores the playhead";
}

TEST_F (SeqPage, TooltipTableOfThePage)
{
    auto page = makePage();
    std::map<juce::String, int> found;

    // A combo box hands its tooltip to its own label, which is not counted again.
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        // Each component that is a TooltipClient with non-empty text counts once toward that text.
        if (auto* client = dynamic_cast<juce::TooltipClient*> (&c))
            if (auto text = client->getTooltip(); text.isNotEmpty())
                ++found[text];

        if (dynamic_cast<juce::ComboBox*> (&c) == nullptr)
            for (auto* child : c.getChildren())
                walk (*child);
    };
    walk (*page);

    const std::map<juce::String, int> table {
        { "Quick forcus button", 4 },
        { "Midi Input Map: Opens the midi input mapping panel", 1 },
        { "Scale Mode  :  changes the scale mode", 2 },
        { "Scale Lock  :  if lock is active, scale setting will not affected by preset changes", 1 },
        { "Root  :  sets the root note", 1 },
        { "Scale  :  sets the scale mode", 1 },
        { "Root Shift On/Off  :  ", 1 },
        { "custom scale : note 'c#' on/off", 1 },
        { "Global Octave  :  sets the global octave value (-2 ~ +2)", 5 },
        { "Swing  :  sets the swing amount (-100 ~ +100%)", 1 },
        { "Midi CH  :  sets the output midi channel", 1 },
        { "Octave Lock :  if lock is active, octave value will be fixed, when new preset is loaded", 1 },
        { "Swing Lock :  if lock is active, swing value will be fixed, when new preset is loaded", 1 },
        { "Transpose Pre/Post  :  sets the process order of the transposer and the note scaler", 1 },
        { "Midi Trigger On/Off  :  switches the midi trigger on/off", 1 },
        { "Randomize Range > Pitch", 1 },
        { "Randomize Range > Shift", 1 },
        { "Rnd/Clear All  :  randomize/clear all param values", 2 },
        { "Sets the recording length. 0~128", 1 },
        { "Drag and drop this icon to\nyour host's midi/inst track", 1 },
    };

    // A listed text that never appears reads 0 through operator[], so it fails; found texts
    // missing from the table are not checked.
    for (const auto& [text, count] : table)
        EXPECT_EQ (found[text], count) << text;
}
