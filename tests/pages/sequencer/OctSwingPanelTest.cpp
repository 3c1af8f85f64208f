/*
 * Checks the octave and swing panel: the MIDI channel list, stored zero-based in the processor's
 * UI state and handed to the processor one-based, the swing and octave locks kept in that UI
 * state, and the swing slider's text. The channel list and locks act only inside an editor hub; a
 * panel outside one is bound but changes nothing.
 */
#include "SettingsSectionFixture.h"
#include "pages/sequencer/VuvEDO2_OctSwingPanel.h"
#include "lookandfeel/StyleRules.h"

namespace
{
class OctSwingPanel : public SettingsSectionFixture
{
protected:
    OctSwingPanel()
    {
        hub.addAndMakeVisible (panel);
        panel.setBounds (0, 0, 200, 100);
    }

    VuvEDO2_OctSwingPanel panel;
};
} // namespace

TEST_F (OctSwingPanel, TheStoredChannelIsShownAndHandedToTheProcessorOnce)
{
    struct Case
    {
        int stored;
        juce::String shown;
        int channel;
    };

    // A stored 9 shows and sends channel 10, 20 is clamped to 16 and -3 to 1.
    for (const auto& c : { Case { 9, "10", 10 }, Case { 20, "16", 16 }, Case { -3, "1", 1 } })
    {
        // A fresh panel per case, so each binding reads that case's stored channel.
        VuvEDO2_OctSwingPanel fresh;
        hub.addAndMakeVisible (fresh);
        processor.setUiStateProperty ("midich", c.stored);
        // Cleared so only the channels sent by this binding are counted.
        processor.channels.clear();
        fresh.setAttachments (state());

        EXPECT_EQ (fresh.getChannelList().getText(), c.shown);
        ASSERT_TRUE (pumpUntil ([&] { return ! processor.channels.empty(); }));
        // After the first channel arrives, 30 more rounds of messages let any repeat show before
        // the list must hold exactly one channel.
        pumpMessages (30);
        EXPECT_EQ (processor.channels, std::vector<int> { c.channel }) << c.stored;
    }
}

TEST_F (OctSwingPanel, ChoosingAChannelStoresItWithoutUndo)
{
    panel.setAttachments (state());
    pumpUntil ([&] { return ! processor.channels.empty(); });
    processor.getUndoManager().clearUndoHistory();

    // Item ID 3 sends channel 3 and stores 2, one less, and the UI state write adds no undo step.
    panel.getChannelList().setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (processor.channels.back(), 3);
    EXPECT_EQ ((int) uiState().getProperty ("midich"), 2);
    EXPECT_FALSE (processor.getUndoManager().canUndo());
}

TEST_F (OctSwingPanel, ANoSelectionWritesNothing)
{
    panel.setAttachments (state());
    pumpUntil ([&] { return ! processor.channels.empty(); });
    processor.channels.clear();

    // ID 0 is no selection and sends nothing.
    panel.getChannelList().setSelectedId (0, juce::sendNotificationSync);
    EXPECT_TRUE (processor.channels.empty());
}

TEST_F (OctSwingPanel, LocksStoreTheirFlagsWithoutUndoAndComeBackWithoutTheirAction)
{
    panel.setAttachments (state());
    processor.getUndoManager().clearUndoHistory();
    // Kept to show that toggling the swing lock leaves the swing parameter alone.
    const auto swingBefore = param ("global_swg");

    panel.getSwingLock().triggerClick();
    panel.getOctaveLock().triggerClick();
    // Waits until both flags are in the UI state and the octave lock reads 1.
    ASSERT_TRUE (pumpUntil ([&] { return uiState().hasProperty ("swinglock") && uiState().hasProperty ("octlock")
                                         && (int) uiState().getProperty ("octlock") == 1; }));
    EXPECT_EQ ((int) uiState().getProperty ("swinglock"), 1);
    EXPECT_EQ (param ("global_swg"), swingBefore);
    state().copyState();
    EXPECT_FALSE (processor.getUndoManager().canUndo());

    // A new panel bound to the same state reads both locks back as on.
    VuvEDO2_OctSwingPanel reopened;
    reopened.setAttachments (state());
    EXPECT_TRUE (reopened.getSwingLock().getToggleState());
    EXPECT_TRUE (reopened.getOctaveLock().getToggleState());
}

TEST_F (OctSwingPanel, SwingShowsZeroPercentAtItsDefault)
{
    panel.setAttachments (state());
    EXPECT_EQ (panel.getSwing().getName(), "Swing");
    // At its default the swing slider's value reads 0%.
    EXPECT_EQ (StyleRules::swingText (panel.getSwing().getValue()), "0%");
}

TEST_F (OctSwingPanel, OutsideAnEditorTheLocksAndChannelDoNothing)
{
    // Bound to the state but never added to the hub.
    VuvEDO2_OctSwingPanel loose;
    loose.setAttachments (state());
    // Pumped and cleared first, so nothing from binding is counted.
    pumpMessages (50);
    processor.channels.clear();
    loose.getChannelList().setSelectedId (5, juce::sendNotificationSync);
    loose.getOctaveLock().triggerClick();
    pumpMessages (30);
    EXPECT_TRUE (processor.channels.empty());
    // The octave lock flag may be missing or 0, but not 1.
    EXPECT_FALSE (uiState().hasProperty ("octlock") && (int) uiState().getProperty ("octlock") == 1);
}
