/*
 * Drives a real editor through EditorFixture, which opens and closes it on a live processor and
 * pumps the message loop. The tests cover scaled bounds and constrainer limits, layout figures,
 * repeated teardown, the tab and wheel switch restored from the processor's UI state tree,
 * plugin-menu commands, message windows, menu-bar buttons, the tooltip poll, preset save, drop and
 * load, and the MIDI map window. Updates that arrive asynchronously are awaited with
 * pumpMessagesUntil instead of being checked at once. Tests that write the system clipboard hold a
 * ClipboardLock for their whole body.
 */
#include "editor/OrvMainMenuHandler.h"
#include "editor/OrvOverWritePresetWndw.h"
#include "editor/OrvPresetActions.h"
#include "processor/OrvStateXml.h"
#include "support/EditorFixture.h"
#include "support/ScopedTempFolder.h"
#include "support/ClipboardLock.h"

namespace
{
using Bar = OrvEditorLayout::MenuBarButton;
using Menu = OrvMainMenuHandler;
using Editor = Vuvedo2AudioProcessorEditor;

// Returns true when the component itself or any of its children take mouse clicks. A false answer
// means clicks pass through to whatever lies beneath it.
bool interceptsClicks (const juce::Component& c)
{
    bool self = false, children = false;
    c.getInterceptsMouseClicks (self, children);
    return self || children;
}

// At scale 1 the editor is 960 by 605. The limits are 0.4 and 8 times that size: 384 by 242 and
// 7680 by 4840.
TEST_F (EditorFixture, OpensAtTheStoredScaleWithItsLimitsAndAspectRatio)
{
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 960, 605));
    EXPECT_TRUE (editor->isResizable());

    auto* constrainer = editor->getConstrainer();
    EXPECT_EQ (constrainer->getMinimumWidth(), 384);
    EXPECT_EQ (constrainer->getMinimumHeight(), 242);
    EXPECT_EQ (constrainer->getMaximumWidth(), 7680);
    EXPECT_EQ (constrainer->getMaximumHeight(), 4840);
    EXPECT_NEAR (constrainer->getFixedAspectRatio(), 960.0 / 605.0, 1e-6);

    close();
    // Wide mode widens the base to 1440, so scale 2 gives 2880 by 1210. The limits follow the wide
    // base: 1440 × 0.4 = 576 and 1440 × 8 = 11520.
    processor.setWidthModeState (true);
    processor.setScaleFactor (2.0f);
    open();
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 2880, 1210));
    EXPECT_EQ (editor->getConstrainer()->getMinimumWidth(), 576);
    EXPECT_EQ (editor->getConstrainer()->getMaximumWidth(), 11520);
    EXPECT_TRUE (editor->isWideMode());
}

TEST_F (EditorFixture, LaysOutTheStatusBarAndTheTopStripAtTheirFigures)
{
    // The main panel takes 587 of the 605 pixels. The strip below it holds the info icon and the
    // tooltip line at y 590.
    EXPECT_EQ (mainPanel().getBounds(), juce::Rectangle<int> (0, 0, 960, 587));
    EXPECT_EQ (editor->getInfoIcon().getBounds(), juce::Rectangle<int> (9, 590, 12, 12));
    EXPECT_EQ (editor->getTooltipLine().getBounds(), juce::Rectangle<int> (27, 590, 672, 12));

    EXPECT_EQ (mainPanel().getLogo (0).getBounds(), juce::Rectangle<int> (125, 1, 76, 24));
    EXPECT_EQ (mainPanel().getMenuBar().getBounds(), juce::Rectangle<int> (212, 5, 491, 16));
    EXPECT_EQ (mainPanel().getWheelSwitch().getBounds(), juce::Rectangle<int> (717, 7, 144, 12));
    EXPECT_EQ (mainPanel().getLogo (1).getX(), 876);
    EXPECT_EQ (mainPanel().getLogo (1).getRight(), 949);
    EXPECT_EQ (mainPanel().getTabs().getTabBarDepth(), 26);
}

// A host may build and destroy the editor any number of times while the processor lives.
TEST_F (EditorFixture, IsBuiltAndDestroyedThreeTimesLeavingNothingBehind)
{
    close();
    // The desktop count is taken with no editor open, so every round must come back to it after
    // the MIDI map window and the about message were shown.
    const auto desktopWindows = juce::Desktop::getInstance().getNumComponents();

    for (int round = 0; round < 3; ++round)
    {
        open();
        editor->openMidiMapWndw();
        editor->menuItemSelected (Menu::aboutId);
        // Rounds alternate between tab 0 and tab 1, so teardown is tried from both pages.
        mainPanel().setTabIndex (round % 2);
        pumpMessages (120);
        close();

        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopWindows);
        EXPECT_EQ (dynamic_cast<OrvCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr)
            << "the shared look and feel went with the editor and is no longer the default";
        // The temporary pointer made on this line is the only reference left, so the count must be
        // exactly 1.
        EXPECT_EQ (juce::SharedResourcePointer<OrvCLAF_Base>().getReferenceCount(), 1);
    }
}

TEST_F (EditorFixture, ReopenedEditorShowsTheTabAndSwitchItLeft)
{
    // A fresh editor shows tab 0, where only the sequencer page is enabled and the hidden page is
    // disabled.
    EXPECT_EQ (mainPanel().getTabs().getCurrentTabIndex(), 0);
    EXPECT_TRUE (mainPanel().getSeqPage().isEnabled());
    EXPECT_FALSE (mainPanel().getModPage().isEnabled());

    mainPanel().getTabs().setCurrentTabIndex (1);
    // The click reaches the page asynchronously, hence the wait. The tab and switch are stored in
    // the processor's UI state tree, which a reopened editor reads back.
    mainPanel().getWheelSwitch().triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([this] { return mainPanel().getSeqPage().isMwToSlider(); }));
    EXPECT_EQ ((int) processor.getUiStateTree().getProperty ("maintab"), 1);
    EXPECT_EQ ((double) processor.getUiStateTree().getProperty ("mwtoslider"), 1.0);
    EXPECT_FALSE (mainPanel().getSeqPage().isEnabled());
    EXPECT_TRUE (mainPanel().getSeqPage().isMwToSlider());

    close();
    open();
    EXPECT_EQ (mainPanel().getTabs().getCurrentTabIndex(), 1);
    EXPECT_TRUE (mainPanel().getModPage().isEnabled());
    EXPECT_FALSE (mainPanel().getSeqPage().isEnabled());
    EXPECT_TRUE (mainPanel().getWheelSwitch().getToggleState());
    EXPECT_TRUE (mainPanel().getSeqPage().isMwToSlider());
}

TEST_F (EditorFixture, SequencerPageGetsNoteNamesAndThePlayhead)
{
    // The twelve pitch names come from polling the processor, so they are waited for.
    EXPECT_TRUE (pumpMessagesUntil ([this] { return mainPanel().getSeqPage().getPitchNames().size() == 12u; }));

    // Switching to tab 1 and back to 0 must still leave the sequencer page following the playhead
    // position.
    mainPanel().setTabIndex (1);
    mainPanel().setTabIndex (0);
    processor.getBlkPosValue().setValue (35);
    auto& blocks = mainPanel().getSeqPage().getBlockPanel();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return blocks.getLitBlock() == 2; }));
    EXPECT_EQ (blocks.getLitStep(), 5);
}

// A host restore or a paste while the editor is open replaces the envelope point trees; the editor
// reloads its drawings from them so that it never hands an older drawing back.
TEST_F (EditorFixture, EnvelopeDrawingsReloadAfterEveryAcceptedStateLoad)
{
    const ClipboardLock clipboard;

    auto& page = mainPanel().getModPage();
    // Startup is allowed to settle first, so that no reload is counted before the first state
    // load.
    pumpMessages (600);
    EXPECT_EQ (page.getEnvelopeReloads(), 0);

    juce::MemoryBlock data;
    processor.getStateInformation (data);
    processor.setStateInformation (data.getData(), (int) data.getSize());
    pumpMessagesUntil ([&page] { return page.getEnvelopeReloads() >= 1; });
    // The extra pumping after the wait would catch a second, late reload, which would break the
    // exact count.
    pumpMessages (150);
    EXPECT_EQ (page.getEnvelopeReloads(), 1);

    juce::String text;
    processor.getStateAsText (text);
    juce::SystemClipboard::copyTextToClipboard (text);
    editor->menuItemSelected (Menu::pasteFromClipboardId);
    pumpMessagesUntil ([&page] { return page.getEnvelopeReloads() >= 2; });
    pumpMessages (150);
    EXPECT_EQ (page.getEnvelopeReloads(), 2) << "a paste reloads once";

    // Text that is not a state is rejected by the paste and must not reload the envelopes.
    juce::SystemClipboard::copyTextToClipboard ("not a state");
    editor->menuItemSelected (Menu::pasteFromClipboardId);
    pumpMessages (150);
    EXPECT_EQ (page.getEnvelopeReloads(), 2);

    ScopedTempFolder folder ("kel2_envreload");
    const auto archive = folder.get().getChildFile ("Lead.zip");
    ASSERT_TRUE (OrvPresetActions::savePresetTo (processor, archive));
    editor->loadPresetWithFile (archive);
    pumpMessagesUntil ([&page] { return page.getEnvelopeReloads() >= 3; });
    pumpMessages (150);
    EXPECT_EQ (page.getEnvelopeReloads(), 3) << "a preset load reloads once, not once per timer";
}

TEST_F (EditorFixture, WindowCommandsOfThePluginMenu)
{
    // Resize item 10 gives scale 1.5: 960 × 1.5 = 1440 and 605 × 1.5 = 907.5, cut to 907.
    editor->menuItemSelected (Menu::firstResizeId + 10);
    EXPECT_EQ (editor->getBounds().getBottomRight(), juce::Point<int> (1440, 907));
    EXPECT_FLOAT_EQ (processor.getScaleFactor(), 1.5f);
    // The scale is stored when resizedTimer stops, so later steps wait for it.
    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! editor->isTimerRunning (Editor::resizedTimer); }));

    mainPanel().setTabIndex (1);
    editor->menuItemSelected (Menu::wideModeId);
    EXPECT_EQ (mainPanel().getTabs().getCurrentTabIndex(), 0) << "wide mode switches to SEQ first";
    EXPECT_TRUE (processor.getWidthModeState());
    // Wide mode at the stored scale gives 1440 × 907 / 605 ≈ 2158.8, hence the tolerance of 1
    // around 2160.
    EXPECT_NEAR (editor->getWidth(), 2160, 1) << "the stored scale is 907 / 605 by now";
    EXPECT_EQ (editor->getHeight(), 907);
    EXPECT_EQ (mainPanel().getLogo (0).getX(), (int) ((float) editor->getWidth() * 0.09f));

    // Reset gives the scale-1 size of the current mode. Wide mode is still on, so the size is 1440
    // by 605.
    editor->menuItemSelected (Menu::resetWindowSizeId);
    EXPECT_EQ (editor->getBounds().getBottomRight(), juce::Point<int> (1440, 605));
    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! editor->isTimerRunning (Editor::resizedTimer); }));
    EXPECT_FLOAT_EQ (processor.getScaleFactor(), 1.0f) << "with the corner resizer on, the size reached is stored";

    editor->menuItemSelected (Menu::cornerResizerId);
    EXPECT_FALSE (processor.getRightCornerResizeState());
    // The size 1200 by 504 keeps the wide aspect ratio of 1440 by 605.
    editor->setSize (1200, 504);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! editor->isTimerRunning (Editor::resizedTimer); }));
    EXPECT_FLOAT_EQ (processor.getScaleFactor(), 1.0f) << "with the corner resizer off, a resize is not stored";

    // lastMenuId and 0, the result a JUCE popup menu gives when dismissed, must both leave the
    // size untouched.
    editor->menuItemSelected (Menu::lastMenuId);
    editor->menuItemSelected (0);
    EXPECT_EQ (editor->getBounds().getBottomRight(), juce::Point<int> (1200, 504));
}

TEST_F (EditorFixture, MessagesForAboutAndAMissingPresetFolder)
{
    editor->menuItemSelected (Menu::aboutId);
    ASSERT_NE (editor->getMessageWindow(), nullptr);
    EXPECT_TRUE (
        editor->getMessageWindow()->getText().contains ("VST is a trademark of Steinberg Media Technologies GmbH"));
    // The about message covers the whole editor area.
    EXPECT_EQ (editor->getMessageWindow()->getBounds(), editor->getLocalBounds());

    // This folder is never created, so Open Preset Folder must report it as missing.
    processor.getPresetFolderValue().setValue (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                   .getChildFile ("kel2_no_such_folder")
                                                   .getFullPathName());
    editor->menuItemSelected (Menu::openPresetFolderId);
    ASSERT_NE (editor->getMessageWindow(), nullptr);
    EXPECT_EQ (editor->getMessageWindow()->getText(), "Preset folder not found.");

    editor->closeMessageWndw();
    // Closing only hides the window; the editor keeps the object, so the pointer stays non-null.
    EXPECT_FALSE (editor->getMessageWindow()->isVisible());
}

TEST_F (EditorFixture, AnOpenMessageCoversTheEditorAfterEveryResize)
{
    editor->menuItemSelected (Menu::aboutId);
    ASSERT_NE (editor->getMessageWindow(), nullptr);

    // Each entry is one way the editor's size can change: through menu items or through setSize
    // directly. The name labels any failure.
    const std::pair<const char*, std::function<void()>> resizes[] = {
        { "a larger scale", [this] { editor->menuItemSelected (Menu::firstResizeId + 10); } },
        { "wide mode", [this] { editor->menuItemSelected (Menu::wideModeId); } },
        { "the reset size", [this] { editor->menuItemSelected (Menu::resetWindowSizeId); } },
        { "a drag of the corner", [this] { editor->setSize (700, 441); } },
    };

    for (const auto& [name, resize] : resizes)
    {
        const auto before = editor->getBounds();
        resize();
        // Checking that the bounds changed makes sure each step was a real resize, so the covering
        // check cannot pass trivially.
        EXPECT_NE (editor->getBounds(), before) << name;
        EXPECT_EQ (editor->getMessageWindow()->getBounds(), editor->getLocalBounds()) << name;
    }
}

TEST_F (EditorFixture, MenuBarButtonsShowTheirTextsAndReachTheProcessor)
{
    EXPECT_EQ (barButton (Bar::versionLabel).getButtonText(), "ver 1.6.5");
    // The version label lets clicks pass through.
    EXPECT_FALSE (interceptsClicks (barButton (Bar::versionLabel)));
    EXPECT_EQ (barButton (Bar::presetButton).getButtonText(), "Preset");
    EXPECT_EQ (barButton (Bar::nextArrow).getButtonText(), "<");
    EXPECT_FALSE (barButton (Bar::nextArrow).getTransform().isIdentity()) << "the next arrow is drawn mirrored";
    EXPECT_EQ (barButton (Bar::saveAsButton).getComponentID(), "saveas");

    processor.getPresetNameValue().setValue ("Lead");
    pumpMessagesUntil ([this] { return barButton (Bar::presetButton).getButtonText() == "Lead"; });
    EXPECT_EQ (barButton (Bar::presetButton).getButtonText(), "Lead");
    // An empty preset name does not blank the button, which keeps the last name shown.
    processor.getPresetNameValue().setValue ("");
    pumpMessages (20);
    EXPECT_EQ (barButton (Bar::presetButton).getButtonText(), "Lead");

    barButton (Bar::midiThruButton).triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([this] { return processor.isMidiThru(); }));

    // Thru is turned off without the editor's knowledge, and midiThruTimer is restarted at 10 ms
    // so that the button's poll comes soon.
    processor.setMidiThru (false);
    editor->startTimer (Vuvedo2AudioProcessorEditor::midiThruTimer, 10);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! barButton (Bar::midiThruButton).getToggleState(); }));

    // Parameter 0's value is recorded, the block edit goes through runEditStep-style flushing to
    // become one undo step, and the undo button must bring the value back.
    const auto before = processor.getValueTreeState()->getParameter (processor.getParamIds()[0])->getValue();
    editor->blkParamRndRst (0, 0, 1);
    barButton (Bar::undoButton).triggerClick();
    const auto undone = [this, before]
    { return processor.getValueTreeState()->getParameter (processor.getParamIds()[0])->getValue() == before; };
    EXPECT_TRUE (pumpMessagesUntil (undone));

    EXPECT_EQ (editor->getTooltipLine().getTipFor (&barButton (Bar::menuButton)), "Menu  :  opens the plugin menu");
    // A null component has no tip, so the line reads empty.
    EXPECT_EQ (editor->getTooltipLine().getTipFor (nullptr), "");
}

TEST_F (EditorFixture, TooltipLineRestsWhileTheMouseStaysStillAndWakesAtAMouseMoveOverTheEditor)
{
    auto& line = editor->getTooltipLine();
    ASSERT_EQ (line.getPollIntervalMs(), TooltipComponent::pollIntervalMs);

    // stillPollsBeforeResting + 1 callbacks without mouse movement drop the poll to the resting
    // interval.
    for (int i = 0; i <= TooltipComponent::stillPollsBeforeResting; ++i)
        line.timerCallback();
    EXPECT_EQ (line.getPollIntervalMs(), TooltipComponent::restingIntervalMs);

    editor->setVisible (true);
    // Only a component on the desktop has a peer, and the synthetic mouse move needs one.
    editor->addToDesktop (0);
    auto& button = barButton (Bar::menuButton);
    const auto centre = editor->getLocalPoint (&button, button.getLocalBounds().getCentre()).toFloat();
    // A move over the menu button, delivered through the peer, wakes the quick poll at once,
    // before any timer runs.
    editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, {},
                                         juce::MouseInputSource::defaultPressure,
                                         juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    EXPECT_EQ (line.getPollIntervalMs(), TooltipComponent::pollIntervalMs);

    // The next poll reads the tip of the button under the mouse.
    line.timerCallback();
    EXPECT_EQ (line.getText(), "Menu  :  opens the plugin menu");
    EXPECT_EQ (line.getPollIntervalMs(), TooltipComponent::pollIntervalMs) << "a new tip keeps the quick poll";
}

TEST_F (EditorFixture, SaveAsksInACallOutAndOverwriteSavesOverTheCurrentPreset)
{
    ScopedTempFolder folder ("kel2_overwrite");
    const auto archive = folder.get().getChildFile ("Bass.zip");
    ASSERT_TRUE (OrvPresetActions::savePresetTo (processor, archive));
    // Parameter 0 is changed after the first save, so the archive holds 3.0 only if Overwrite
    // writes the current state.
    processor.setValueToValueTree (0, 3.0f);

    // The save button places the call-out among the main panel's children, so it is searched for
    // there.
    const auto callOutBox = [this]() -> juce::CallOutBox*
    {
        for (auto* child : mainPanel().getChildren())
            if (auto* callOut = dynamic_cast<juce::CallOutBox*> (child))
                return callOut;

        return nullptr;
    };

    barButton (Bar::saveButton).triggerClick();
    pumpMessagesUntil ([&] { return callOutBox() != nullptr; });
    auto* box = callOutBox();
    ASSERT_NE (box, nullptr);
    auto* window = dynamic_cast<OrvOverWritePresetWndw*> (box->getChildComponent (0));
    ASSERT_NE (window, nullptr);
    // 0.39 × 489 = 190.71, cut to 190.
    EXPECT_EQ (window->getBounds().getWidth(), (int) (0.39f * 489.0f));

    window->getOverwriteButton().triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return callOutBox() == nullptr; })) << "the call-out closes";
    EXPECT_EQ (processor.getCurrentPresetPath(), archive.getFullPathName());
    // A second processor reads the archive, so the check sees the file and not the live state.
    Vuvedo2AudioProcessor reader;
    ASSERT_TRUE (OrvPresetActions::loadPresetFile (reader, archive));
    float value = 0.0f;
    reader.getValueFromValueTree (value, 0);
    EXPECT_FLOAT_EQ (value, 3.0f) << "the archive holds the state as it was when overwritten";

    // A menu bar made on its own, with no parent, must add no call-out: its child count stays at
    // the number of its buttons.
    OrvPluginMenuPanel loneBar;
    loneBar.setSize (491, 16);
    loneBar.getButton (Bar::saveButton).triggerClick();
    pumpMessages (20);
    EXPECT_EQ (loneBar.getNumChildComponents(), OrvEditorLayout::numMenuBarButtons)
        << "a bar without a parent shows nothing";
}

TEST_F (EditorFixture, DroppedZipLoadsAndOtherFilesAreIgnored)
{
    ScopedTempFolder folder ("kel2_drop");
    const auto archive = folder.get().getChildFile ("Drop.zip");
    ASSERT_TRUE (OrvPresetActions::savePresetTo (processor, archive));
    // The current path is cleared so that the later check proves the drop set it.
    processor.setCurrentPresetPath ({});
    const auto loads = processor.getStateLoadCount();

    // Every drag is accepted; the filtering is done in filesDropped.
    EXPECT_TRUE (editor->isInterestedInFileDrag ({ "anything.txt" }));
    const auto upper = folder.get().getChildFile ("Drop.ZIP");
    archive.copyFileTo (upper);
    // A file ending in upper-case .ZIP, dropped alone, does not load, so the load count stays the
    // same.
    editor->filesDropped ({ upper.getFullPathName() }, 0, 0);
    EXPECT_EQ (processor.getStateLoadCount(), loads);

    // With both files dropped, exactly one load happens, and it is the lower-case .zip file.
    editor->filesDropped ({ archive.getFullPathName(), upper.getFullPathName() }, 0, 0);
    EXPECT_EQ (processor.getStateLoadCount(), loads + 1);
    EXPECT_EQ (processor.getCurrentPresetPath(), archive.getFullPathName());
}

TEST_F (EditorFixture, AFailedPresetLoadSaysSoAndMidiThruFollowsEveryLoad)
{
    const ClipboardLock clipboard;

    ScopedTempFolder folder ("kel2_loadmessage");
    const auto archive = folder.get().getChildFile ("Thru.zip");
    // The preset is saved with thru on and thru is then turned off, so the button showing on after
    // the drop proves the load applied it.
    processor.setMidiThru (true);
    ASSERT_TRUE (OrvPresetActions::savePresetTo (processor, archive));
    processor.setMidiThru (false);

    editor->filesDropped ({ archive.getFullPathName() }, 0, 0);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return barButton (Bar::midiThruButton).getToggleState(); }))
        << "a dropped preset";
    EXPECT_EQ (editor->getMessageWindow(), nullptr);

    // The clipboard state is taken with thru off while the live processor has it on, so the paste
    // must turn it off.
    processor.setMidiThru (false);
    juce::String text;
    processor.getStateAsText (text);
    processor.setMidiThru (true);
    juce::SystemClipboard::copyTextToClipboard (text);
    editor->menuItemSelected (Menu::pasteFromClipboardId);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! barButton (Bar::midiThruButton).getToggleState(); }))
        << "a paste";

    const auto loads = processor.getStateLoadCount();
    // A .zip file holding plain text fails to load. A message appears and the load count does not
    // change.
    editor->filesDropped ({ folder.file ("Broken.zip", "no archive").getFullPathName() }, 0, 0);
    ASSERT_NE (editor->getMessageWindow(), nullptr);
    EXPECT_EQ (editor->getMessageWindow()->getText(), "The preset could not be loaded.");
    EXPECT_EQ (processor.getStateLoadCount(), loads);
}

TEST_F (EditorFixture, AnOverlongPresetNameIsCutOnThePresetButton)
{
    // Three million characters are cut to OrvStateXml::maxPresetNameLength on the button.
    processor.getPresetNameValue().setValue (juce::String::repeatedString ("x", 3000000));
    EXPECT_TRUE (pumpMessagesUntil ([this] { return barButton (Bar::presetButton).getButtonText().startsWith ("x"); }));
    EXPECT_EQ (barButton (Bar::presetButton).getButtonText().length(), OrvStateXml::maxPresetNameLength);
}

TEST_F (EditorFixture, MidiMapWindowOpensInsideTheEditorAndWritesChoices)
{
    auto& panel = editor->getMidiMapPanel();
    EXPECT_EQ (panel.getKeyboard(), nullptr) << "a closed window keeps no keyboard polling its keys";

    editor->openMidiMapWndw();
    auto& window = editor->getMidiMapWindow();
    EXPECT_EQ (window.getParentComponent(), editor.get());
    // The window is centred in the editor: 30 + 900 + 30 = 960 and 127 + 351 + 127 = 605.
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (30, 127, 900, 351));
    EXPECT_FALSE (window.isOnDesktop());
    EXPECT_EQ (window.getComponentID(), "midimap");

    // The combo box texts are filled asynchronously.
    EXPECT_TRUE (pumpMessagesUntil ([&panel] { return panel.getComboBox (0).getText() == "C3"; }));
    EXPECT_EQ (panel.getComboBox (1).getSelectedId(), 0) << "nothing chosen: the box shows ----";
    EXPECT_EQ (panel.getComboBox (2).getText(), "C2");
    ASSERT_NE (panel.getKeyboard(), nullptr);
    EXPECT_EQ (panel.getKeyboard()->getBounds(),
               VuvEDO2_MidiMapModel::panelLayout (panel.getWidth(), panel.getHeight()).keyboard);
    EXPECT_FALSE (interceptsClicks (*panel.getKeyboard()));

    // noKeyId writes 128 to midimap_trig, one past the MIDI note range of 0 to 127.
    panel.getComboBox (2).setSelectedId (VuvEDO2_MidiMapModel::noKeyId);
    EXPECT_TRUE (
        pumpMessagesUntil ([this] { return (int) processor.getMidiMapTree().getProperty ("midimap_trig") == 128; }));
    // Combo ids are the note plus one: id 25 writes note 24, which the reopened window later shows
    // as C0.
    panel.getComboBox (0).setSelectedId (25);
    EXPECT_TRUE (
        pumpMessagesUntil ([this] { return (int) processor.getMidiMapTree().getProperty ("midimap_tp") == 24; }));

    // Closing takes the window out of the editor and drops the keyboard; reopening builds a new
    // keyboard.
    window.closeButtonPressed();
    EXPECT_EQ (window.getParentComponent(), nullptr);
    EXPECT_EQ (panel.getKeyboard(), nullptr);
    editor->openMidiMapWndw();
    EXPECT_EQ (panel.getComboBox (0).getText(), "C0") << "reopening shows the same choices";
    EXPECT_NE (panel.getKeyboard(), nullptr);
}
}

TEST_F (EditorFixture, AnEditorOnScreenPollsTheProcessorAtItsDisplayRefresh)
{
    editor->setVisible (true);
    editor->addToDesktop (0);

    // Once the poll rests, the refresh polls and the processor's timer only stands by.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return processor.getRequestPollIntervalMs() == 1000; }, 20000));

    close();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return processor.getRequestPollIntervalMs() == 100; }, 20000));
}

// On screen, the editor's slow polls ride the window's refresh, so that a still window wakes for nothing of its own.
TEST_F (EditorFixture, OnScreenTimerZeroAndTheRestingTooltipRideTheDisplayRefresh)
{
    // A plain parent component stands in for the host window, so the editor is a child and not a
    // desktop window of its own.
    juce::Component hostWindow;
    hostWindow.setSize (editor->getWidth(), editor->getHeight());
    hostWindow.addAndMakeVisible (*editor);
    hostWindow.setVisible (true);
    hostWindow.addToDesktop (0);
    auto& page = mainPanel().getModPage();
    auto& line = editor->getTooltipLine();

    // The test waits until noteNamePollTimer has stopped and the tooltip line rests on the display
    // refresh; the line's own interval then reads 0.
    ASSERT_TRUE (pumpMessagesUntil (
        [&] { return ! editor->isTimerRunning (Editor::noteNamePollTimer) && line.restsOnDisplayRefresh(); }, 20000));
    EXPECT_EQ (line.getPollIntervalMs(), 0);
    // A mouse move on the host peer wakes the line back to its own timer poll.
    hostWindow.getPeer()->handleMouseEvent (
        juce::MouseInputSource::InputSourceType::mouse, { 10.0f, 10.0f }, {}, juce::MouseInputSource::defaultPressure,
        juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    EXPECT_EQ (line.getPollIntervalMs(), TooltipComponent::pollIntervalMs) << "the mouse wakes the quick poll";
    EXPECT_FALSE (line.restsOnDisplayRefresh());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return mainPanel().getSeqPage().getPitchNames().size() == 12u; }, 20000));

    juce::MemoryBlock data;
    processor.getStateInformation (data);
    // A state reload after this point must still reach the envelope page through timer 0's work
    // done on the refresh.
    processor.setStateInformation (data.getData(), (int) data.getSize());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return page.getEnvelopeReloads() == 1; }, 20000))
        << "timer 0's work comes with the refresh";

    // A paste restarts timer 0 quicker; the refresh takes that period over.
    editor->startTimer (Editor::noteNamePollTimer, Editor::fastNoteNamePollMs);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! editor->isTimerRunning (Editor::noteNamePollTimer); }, 20000));

    // Out of its window there is no refresh: the timers run again, timer 0 at the period it had.
    hostWindow.removeChildComponent (editor.get());
    // Taken off the refresh, timer 0 resumes at fastNoteNamePollMs, the period it was given last.
    EXPECT_EQ (editor->getTimerInterval (Editor::noteNamePollTimer), Editor::fastNoteNamePollMs);
    EXPECT_FALSE (line.restsOnDisplayRefresh());
    EXPECT_GT (line.getPollIntervalMs(), 0);
}
