/*
 * Builds the real settings column inside the test editor and checks which panel fills its last
 * frame. That frame shows either the random-range panel or the recorder panel, chosen by a toggle.
 * The choice is stored in the processor and reapplied to a newly built column only after
 * recorderRestoreDelayMs, so tests pump messages past that delay. Other tests cover a click made
 * before the restore, a column destroyed before it, the MIDI map button, and the section bounds.
 */
#include "SettingsSectionFixture.h"
#include "pages/sequencer/SeqSettingsLayout.h"
#include "pages/sequencer/VuvEDO2_SeqCtrlPanel.h"

namespace
{
class SettingsColumn : public SettingsSectionFixture
{
protected:
    // 220 x 342 matches the SeqSettingsLayout::settingsColumn size that the bounds test compares
    // against. Attachments are made after the bounds are set.
    std::unique_ptr<VuvEDO2_SeqCtrlPanel> makeColumn()
    {
        auto column = std::make_unique<VuvEDO2_SeqCtrlPanel> (transposeNote, processor.getMidiMapTree(),
                                                              processor.getMidiRecData());
        hub.addAndMakeVisible (*column);
        column->setBounds (0, 0, 220, 342);
        column->setAttachments (state());
        return column;
    }

    static bool showsRecorder (VuvEDO2_SeqCtrlPanel& c)
    {
        // Both predicates require the other panel to be hidden, so a state where both or neither
        // are visible fails both checks.
        return c.getRecorderPanel().isVisible() && ! c.getRndRangePanel().isVisible();
    }

    static bool showsRanges (VuvEDO2_SeqCtrlPanel& c)
    {
        return ! c.getRecorderPanel().isVisible() && c.getRndRangePanel().isVisible();
    }

    static void waitForRestore() { EXPECT_TRUE (pumpMessagesPastDelay (VuvEDO2_SeqCtrlPanel::recorderRestoreDelayMs)); }

    juce::Value transposeNote;
};
} // namespace

TEST_F (SettingsColumn, RecPanelSwapsTheLastFrameAndTheChoiceOutlivesTheEditor)
{
    auto column = makeColumn();
    EXPECT_TRUE (showsRanges (*column));
    EXPECT_EQ (column->getTitle().getText(), "SETTING");
    // The two panels share one frame and take turns in it.
    EXPECT_EQ (column->getRecorderPanel().getBounds(), column->getRndRangePanel().getBounds());

    column->getRecPanelToggle().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return showsRecorder (*column); }));
    EXPECT_TRUE (processor.getRecorderPanelState());

    column.reset();
    column = makeColumn();
    // A new column starts with the ranges shown even though the processor stored the recorder
    // choice, and switches only once the delay has passed.
    EXPECT_TRUE (showsRanges (*column)) << "the first second shows the ranges";
    waitForRestore();
    EXPECT_TRUE (showsRecorder (*column));
    EXPECT_TRUE (column->getRecPanelToggle().getToggleState());

    column->getRecPanelToggle().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return showsRanges (*column); }));
    EXPECT_FALSE (processor.getRecorderPanelState());
}

TEST_F (SettingsColumn, AClickWithinTheFirstSecondIsNotReversedByTheRestore)
{
    processor.setRecorderPanelState (true);
    auto column = makeColumn();

    // The user switches the ranges off before the restore and back on: the restore keeps what was chosen.
    column->getRecPanelToggle().triggerClick();
    // This click lands before the delayed restore, and the restore must not flip the panel back
    // afterwards.
    ASSERT_TRUE (pumpUntil ([&] { return showsRecorder (*column); }));
    waitForRestore();
    EXPECT_TRUE (showsRecorder (*column));
    EXPECT_TRUE (column->getRecPanelToggle().getToggleState());

    column->getRecPanelToggle().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return showsRanges (*column); }));
}

TEST_F (SettingsColumn, AColumnGoneBeforeTheRestoreChangesNothing)
{
    processor.setRecorderPanelState (true);
    // The column is destroyed straight away. Its pending restore must neither crash nor rewrite
    // the stored choice.
    makeColumn().reset();
    waitForRestore();
    EXPECT_TRUE (processor.getRecorderPanelState());
}

TEST_F (SettingsColumn, MidiInputMapOpensTheMapWindow)
{
    auto column = makeColumn();
    column->getMidiMapButton().triggerClick();
    // The hub logs editor requests by name. The request arrives through the message loop, hence
    // pumpUntil.
    ASSERT_TRUE (pumpUntil ([&] { return hub.log.contains ("openMidiMapWndw"); }));
}

TEST_F (SettingsColumn, TheFiveSectionsFillTheirFramesInsideTheOutlines)
{
    auto column = makeColumn();
    const auto frames = SeqSettingsLayout::settingsColumn (220, 342).frames;
    const std::array<juce::Component*, 5> sections { &column->getScalePanel(), &column->getOctSwingPanel(),
                                                     &column->getTransposer(), &column->getTrigPanel(),
                                                     &column->getRndRangePanel() };

    for (size_t i = 0; i < sections.size(); ++i)
        EXPECT_EQ (sections[i]->getBounds(), frames[i].reduced (1)) << i;

    EXPECT_FALSE (column->getFrames().getPath().isEmpty());
}
