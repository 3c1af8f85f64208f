/*
 * The plugin's editor window builds the main panel, info icon, tooltip line and MIDI map window,
 * sizes itself by the processor's width mode, and routes menu commands to preset, window and edit
 * actions on the processor. Periodic work runs on timer noteNamePollTimer until the window's
 * display refresh takes its period over; parentHierarchyChanged hands it back when the window
 * goes. Other timers are one-shot: one reloads envelopes after a preset load, one stores the
 * window size after resizing, one refreshes the Midi Thru button. Save As and the copy menus run
 * asynchronously and check through SafePointer that the editor still exists.
 */
#include "editor/PluginEditor.h"

#include "editor/OrvPatternCopyMenus.h"
#include "editor/OrvPluginMenuActions.h"
#include "editor/OrvPopupRepaint.h"
#include "editor/OrvPresetActions.h"
#include "editor/OrvPresetFile.h"
#include "processor/PluginProcessor.h"

namespace
{
// Button backgrounds are fully transparent; highlighted menu entries use the text and background
// colours brightened by 0.2.
void setMenuColours (OrvCLAF_Base& lookAndFeel)
{
    const juce::Colour text (0xffefe1cd), menuBackground (0xff1d4443);
    lookAndFeel.setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    lookAndFeel.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
    lookAndFeel.setColour (juce::TextButton::textColourOffId, text);
    lookAndFeel.setColour (juce::TextButton::textColourOnId, text);
    lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, menuBackground);
    lookAndFeel.setColour (juce::PopupMenu::textColourId, text);
    lookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, text.brighter (0.2f));
    lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, menuBackground.brighter (0.2f));
    lookAndFeel.setColour (juce::AlertWindow::textColourId, text);
}
}

// seenStateLoads starts at the processor's current count, so loads that happened before the editor
// opened trigger no reload.
Vuvedo2AudioProcessorEditor::Vuvedo2AudioProcessorEditor (Vuvedo2AudioProcessor& p, OrvRootScaleHandler& scales,
                                                          juce::Value& transposerNote, juce::ValueTree keyMapTree,
                                                          MidiRecData& recorder)
    : juce::AudioProcessorEditor (p)
    , scaleHandler (scales)
    , midiMapPanel (keyMapTree)
    , audioProcessor (p)
    , seenStateLoads (p.getStateLoadCount())
{
    // Installed before any child is made, so components that set no look and feel of their own use
    // this one.
    OrvCLAF_Base::installAsDefault (*baseLookAndFeel);
    setMenuColours (*baseLookAndFeel);

    midiMapWindow.setComponentID ("midimap");
    midiMapPanel.setSize (100, 100);
    // Not owned: the panel is a member of the editor, so the window must never delete it.
    midiMapWindow.setContentNonOwned (&midiMapPanel, false);
    midiMapWindow.setAlwaysOnTop (true);
    midiMapWindow.setDropShadowEnabled (true);
    midiMapWindow.setDraggable (true);
    midiMapWindow.setUsingNativeTitleBar (false);
    midiMapWindow.setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, false);

    auto& state = *audioProcessor.getValueTreeState();
    mainPanel = std::make_unique<VuvEDO2_MainPanel> (
        state, audioProcessor.getGrxData (0).pointTree, audioProcessor.getGrxData (1).pointTree,
        audioProcessor.getGrxData (2).pointTree, audioProcessor.getGrxData (3).pointTree,
        audioProcessor.getStepLfoPresetFolder(), audioProcessor.getGrxPresetFolder(),
        audioProcessor.getMidiTriggerTrigNote(), transposerNote, keyMapTree, audioProcessor.getMidiBcTree(), recorder);
    addAndMakeVisible (*mainPanel);
    mainPanel->getMenuBar().setPresetNameSrc (audioProcessor.getPresetNameValue());

    addAndMakeVisible (infoIcon);
    infoIcon.setLookAndFeel (&infoStyle.get());
    infoIcon.setColour (juce::Label::backgroundColourId, theme->colour (1));
    infoIcon.setEditable (false);

    addAndMakeVisible (tooltipLine);
    tooltipLine.followMouseIn (*this);
    tooltipLine.setLookAndFeel (&tooltipStyle.get());
    tooltipLine.setJustificationType (juce::Justification::centredLeft);
    tooltipLine.setColour (juce::Label::backgroundColourId, theme->colour (1));
    tooltipLine.setColour (juce::Label::textColourId, juce::Colour (0xffbcbcbc));

    startTimer (noteNamePollTimer, noteNamePollMs);
    // Forces the first poll to fill the note names even if the scale reports no change.
    firstPoll = true;

    applyWidthMode();
    startTimer (midiThruTimer, openedMidiThruMs);

    // The window's refresh wakes the app anyway: the idle polls ride on it.
    displayRefresh = juce::VBlankAttachment (this, [this] { onDisplayRefresh(); });
}

// Timers stop first so no callback reaches members being torn down; choosers and the message
// window go before the panel, the MIDI map window drops its non-owned content, and the labels let
// go of their styles before those are destroyed.
Vuvedo2AudioProcessorEditor::~Vuvedo2AudioProcessorEditor()
{
    for (auto id : { noteNamePollTimer, presetLoadedTimer, resizedTimer, midiThruTimer })
        stopTimer (id);

    fileChooser.reset();
    presetFolderChooser.reset();
    messageWindow.reset();
    removeChildComponent (&midiMapWindow);
    midiMapWindow.clearContentComponent();
    infoIcon.setLookAndFeel (nullptr);
    tooltipLine.setLookAndFeel (nullptr);
    mainPanel.reset();

    // The shared look and feel goes with the last editor, so it must not stay the default one.
    if (baseLookAndFeel.getReferenceCount() == 1)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// Limits and aspect ratio are set before setSize, so the new size is checked against the new
// mode's limits.
void Vuvedo2AudioProcessorEditor::applyWidthMode()
{
    const auto mode = OrvEditorLayout::widthMode (audioProcessor.getScaleFactor(), audioProcessor.getWidthModeState());
    setResizable (true, true);
    setResizeLimits (mode.limits.minWidth, mode.limits.minHeight, mode.limits.maxWidth, mode.limits.maxHeight);
    getConstrainer()->setFixedAspectRatio (mode.aspectRatio);
    aspectRatio = (float) mode.aspectRatio;
    setSize (mode.size.x, mode.size.y);
}

void Vuvedo2AudioProcessorEditor::paint (juce::Graphics& g) { g.fillAll (theme->colour (1)); }

// Caches every area from the frame layout for resized to place.
void Vuvedo2AudioProcessorEditor::resize_guiBounds()
{
    localArea = getLocalBounds();
    localAreaF = localArea.toFloat();
    const auto frame = OrvEditorLayout::frameLayout (getWidth(), getHeight());
    mainArea = frame.mainArea;
    bottomBar = frame.bottomBar;
    infoArea = frame.infoIcon;
    tooltipArea = frame.tooltipLine;
}

void Vuvedo2AudioProcessorEditor::resized()
{
    resize_guiBounds();

    if (mainPanel != nullptr)
        mainPanel->setBounds (mainArea);

    infoIcon.setBounds (infoArea);
    tooltipLine.setBounds (tooltipArea);

    // An open message covers the whole editor at every size.
    if (messageWindow != nullptr)
        messageWindow->setBounds (localArea);

    // Restarted on every resize, so the size is stored only once resizing has paused for
    // resizedMs.
    startTimer (resizedTimer, resizedMs);
}

// Every timer except noteNamePollTimer is one-shot and stopped here before its work runs.
void Vuvedo2AudioProcessorEditor::timerCallback (int timerId)
{
    if (timerId != noteNamePollTimer)
        stopTimer (timerId);

    switch (timerId)
    {
        case noteNamePollTimer:
            pollNoteNames();
            // The poll also reloads after a state load, covering loads that no presetLoadedTimer
            // was started for.
            reloadEnvelopesAfterStateLoad();
            break;
        case presetLoadedTimer: reloadEnvelopesAfterStateLoad(); break;
        case resizedTimer:
            OrvPluginMenuActions::storeResizedWindow (audioProcessor, { getWidth(), getHeight() });
            break;
        case midiThruTimer: mainPanel->getMenuBar().setMidiThruState (audioProcessor.isMidiThru()); break;
        default: break;
    }
}

void Vuvedo2AudioProcessorEditor::onDisplayRefresh()
{
    audioProcessor.pollOnDisplayRefresh();
    tooltipLine.pollOnDisplayRefresh();

    const auto now = juce::Time::getMillisecondCounter();

    // Whoever (re)starts timer 0 chooses its period; the refresh takes the timer over from there, so that
    // a still window wakes for nothing of its own.
    if (isTimerRunning (noteNamePollTimer))
    {
        refreshPollMs = getTimerInterval (noteNamePollTimer);
        lastRefreshPollMs = now;
        stopTimer (noteNamePollTimer);
    }

    // Unsigned subtraction keeps the interval right when the millisecond counter wraps.
    if (refreshPollMs > 0 && now - lastRefreshPollMs >= (juce::uint32) refreshPollMs)
    {
        lastRefreshPollMs = now;
        // Runs the poll directly; the timer itself stays stopped while the refresh drives it.
        timerCallback (noteNamePollTimer);
    }
}

void Vuvedo2AudioProcessorEditor::parentHierarchyChanged()
{
    // Without a window there is no refresh to ride.
    if (getPeer() == nullptr && refreshPollMs > 0)
    {
        // std::exchange puts refreshPollMs to 0, so the refresh stops polling until it takes the
        // restarted timer over again.
        startTimer (noteNamePollTimer, std::exchange (refreshPollMs, 0));
        tooltipLine.displayRefreshStopped();
    }
}

void Vuvedo2AudioProcessorEditor::pollNoteNames()
{
    // Only on the first poll or after the scale reports a change, and the names are applied only
    // when there are exactly 12.
    if (! (firstPoll || scaleHandler.isDispChanged()))
        return;

    firstPoll = false;
    std::vector<juce::String> names;
    scaleHandler.getDispScaleList (names);

    if (names.size() == 12)
        mainPanel->setPitchDisp (names);
}

// After a paste, a host restore or a preset load the envelope drawings and the "Midi Thru" button show the
// loaded state, so that an editor never hands an older drawing back over it. Each load is reloaded once,
// whichever timer sees it.
void Vuvedo2AudioProcessorEditor::reloadEnvelopesAfterStateLoad()
{
    const auto loads = audioProcessor.getStateLoadCount();

    // Comparing counts rather than flags lets any number of loads since the last check cost one
    // reload.
    if (loads == seenStateLoads)
        return;

    seenStateLoads = loads;
    mainPanel->getModPage().updateGrxDisp();
    mainPanel->getMenuBar().setMidiThruState (audioProcessor.isMidiThru());
}

bool Vuvedo2AudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray&) { return true; }

// Every drag is accepted, but only a first file ending in ".zip" is loaded; any other drop does
// nothing.
void Vuvedo2AudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    const auto archive = OrvPresetFile::droppedArchive (files);

    if (archive != juce::File())
        loadPresetWithFile (archive);
}

void Vuvedo2AudioProcessorEditor::menuItemSelected (int id)
{
    namespace Actions = OrvPluginMenuActions;
    const auto command = Actions::commandFor (id);

    switch (command.kind)
    {
        case OrvMenuCommand::save: savePreset (0); return;
        case OrvMenuCommand::saveAs: savePreset (1); return;
        case OrvMenuCommand::initializeAll: Actions::initializeAll (audioProcessor); return;
        case OrvMenuCommand::setPresetFolder:
            Actions::choosePresetFolder (audioProcessor, presetFolderChooser, this);
            return;
        case OrvMenuCommand::openPresetFolder:
            if (Actions::openPresetFolder (audioProcessor, opener) == Actions::FolderOpening::notFound)
                openPresetFolderNotFoundWndw();
            return;
        case OrvMenuCommand::openLink: Actions::openLink (command.value, opener); return;
        case OrvMenuCommand::about: showMessage (Actions::aboutText()); return;
        case OrvMenuCommand::copyState: Actions::copyStateToClipboard (audioProcessor); return;
        case OrvMenuCommand::pasteState:
            Actions::pasteStateFromClipboard (audioProcessor);
            // Restarting timer 0 at the fast period makes the refresh adopt that period for the
            // next polls, so the pasted state's names show sooner.
            startTimer (noteNamePollTimer, fastNoteNamePollMs);
            return;
        case OrvMenuCommand::loadPreset:
            loadMyPreset (command.value);
            // The preset's Midi Thru state is shown once the load has had presetChosenMidiThruMs
            // to land.
            startTimer (midiThruTimer, presetChosenMidiThruMs);
            return;
        case OrvMenuCommand::resetWindowSize:
        case OrvMenuCommand::toggleCornerResizer:
        case OrvMenuCommand::resize:
        case OrvMenuCommand::toggleWideMode:
        {
            // Applied in a fixed order: tab, width mode, explicit size, then a relayout.
            const auto change = Actions::applyWindowCommand (command, audioProcessor);

            if (change.showSequencerTab)
                mainPanel->setTabIndex (0);

            if (change.applyWidthMode)
                applyWidthMode();

            if (change.newSize.has_value())
                setSize (change.newSize->x, change.newSize->y);

            if (change.relayout)
                resized();

            return;
        }
        case OrvMenuCommand::none: return;
    }
}

void Vuvedo2AudioProcessorEditor::openPluginMenu (juce::Button* menuButton)
{
    openMyPluginMenu (getLocalBounds(), menuButton, true, false, false, audioProcessor.getRightCornerResizeState(),
                      audioProcessor.getWidthModeState(), this);
}

void Vuvedo2AudioProcessorEditor::openPresetMenu (juce::Button* presetButton)
{
    openMyPresetMenu (getLocalBounds(), presetButton, audioProcessor.getPresetFolderValue().toString(),
                      audioProcessor.getCurrentPresetPath(), this);
}

// Any nonzero direction moves forward; ids outside 1 to the number of listed presets are ignored.
void Vuvedo2AudioProcessorEditor::presetArrow (int direction)
{
    const auto id = presetSelectArrow (direction != 0, audioProcessor.getCurrentPresetPath(),
                                       audioProcessor.getPresetFolderValue().toString());

    if (id >= 1 && id <= getPresetPaths().size())
        menuItemSelected (id);
}

void Vuvedo2AudioProcessorEditor::loadMyPreset (int id)
{
    juce::String chosenPath;
    loadPresetWithFile (getFileForLoadingPreset (id, chosenPath));
}

// The reload timer starts even when loading failed; the reload then runs only if the load count
// changed.
void Vuvedo2AudioProcessorEditor::loadPresetWithFile (const juce::File& file)
{
    if (! OrvPresetActions::loadPresetFile (audioProcessor, file))
        showMessage (OrvPresetFile::loadFailedMessage);

    startTimer (presetLoadedTimer, presetLoadedMs);
}

// A mode other than 0, or no current target, always goes through Save As.
void Vuvedo2AudioProcessorEditor::savePreset (const int& mode)
{
    const auto target = OrvPresetActions::saveTarget (audioProcessor);

    if (mode != 0 || target == juce::File())
        saveAs();
    else if (! OrvPresetActions::savePresetTo (audioProcessor, target))
        showMessage (OrvPresetFile::saveFailedMessage);
}

// The chooser and message box run asynchronously, so each callback checks that the editor still
// exists before touching it.
void Vuvedo2AudioProcessorEditor::saveAs()
{
    fileChooser = std::make_unique<juce::FileChooser> (
        "save preset as...", OrvPresetActions::saveAsStartFolder (audioProcessor), "*.orvpreset; *.zip");
    const auto chooserFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
        | juce::FileBrowserComponent::warnAboutOverwriting;

    const auto onChosen =
        [safeThis = juce::Component::SafePointer<Vuvedo2AudioProcessorEditor> (this)] (const juce::FileChooser& chooser)
    {
        const auto chosen = chooser.getResult();

        if (safeThis == nullptr || chosen == juce::File())
            return;

        const auto archive = OrvPresetFile::archiveForChosenFile (chosen);

        // An empty archive goes straight to writePresetAs, which reports the failure. The
        // chooser's own overwrite warning covered only the file it returned, so a differently
        // named archive that exists is asked about here.
        if (archive == juce::File() || ! OrvPresetFile::needsOverwriteQuestion (archive, chosen))
        {
            safeThis->writePresetAs (archive);
            return;
        }

        const auto options = juce::MessageBoxOptions()
                                 .withIconType (juce::MessageBoxIconType::NoIcon)
                                 .withTitle ("Overwrite existing file?")
                                 .withMessage (archive.getFileName())
                                 .withButton ("Overwrite")
                                 .withButton ("Cancel")
                                 .withAssociatedComponent (safeThis.getComponent());
        const auto onAnswer = [safeThis, archive] (int result)
        {
            // Result 1 is the first button, "Overwrite"; Cancel or a closed box writes nothing.
            if (safeThis != nullptr && result == 1)
                safeThis->writePresetAs (archive);
        };
        juce::AlertWindow::showAsync (options, OrvPopupRepaint::onClose (safeThis, onAnswer));
    };
    fileChooser->launchAsync (chooserFlags, OrvPopupRepaint::onClose (this, onChosen));
}

// The Save As folder is remembered only after the write succeeded.
void Vuvedo2AudioProcessorEditor::writePresetAs (const juce::File& archive)
{
    if (archive == juce::File() || ! OrvPresetActions::savePresetTo (audioProcessor, archive))
    {
        showMessage (OrvPresetFile::saveFailedMessage);
        return;
    }

    audioProcessor.setLastSaveAsFolder (archive.getParentDirectory().getFullPathName());
}

juce::Value Vuvedo2AudioProcessorEditor::getBlkPosSrc() { return audioProcessor.getBlkPosValue(); }

juce::Value Vuvedo2AudioProcessorEditor::getBcPosSrc() { return audioProcessor.getBcPosValue(); }

juce::File Vuvedo2AudioProcessorEditor::writeRecordedTakeFile()
{
    return audioProcessor.getMainEngine().getRecorder().writeFinishedTakeFile();
}

OrvParamBase& Vuvedo2AudioProcessorEditor::getParamBase() { return audioProcessor; }

PluginSettingState& Vuvedo2AudioProcessorEditor::getSettingState() { return audioProcessor; }

// The slot is clamped to the processor's mod slots, so an out-of-range slot reads the nearest one.
GrxData& Vuvedo2AudioProcessorEditor::getGrxData (int slot)
{
    return audioProcessor.getGrxData (juce::jlimit (0, ParamLayout::numModSlots - 1, slot));
}

juce::Value Vuvedo2AudioProcessorEditor::getModDisplaySrc (int slot, int which)
{
    // Both indexes are clamped: the slot to the mod slots, which to 0 or 1.
    return audioProcessor.getModDisplayValue (juce::jlimit (0, ParamLayout::numModSlots - 1, slot),
                                              juce::jlimit (0, 1, which));
}

// The window is a child of the editor, placed from the editor's size and brought to front without
// taking focus.
void Vuvedo2AudioProcessorEditor::openMidiMapWndw()
{
    midiMapPanel.showKeyboard (true);
    midiMapWindow.setBounds (OrvEditorLayout::midiMapWindowBounds (getWidth(), getHeight()));
    addAndMakeVisible (midiMapWindow);
    midiMapWindow.toFront (false);
}

void Vuvedo2AudioProcessorEditor::closeMidiMapWndw()
{
    removeChildComponent (&midiMapWindow);
    midiMapPanel.showKeyboard (false);
}

void Vuvedo2AudioProcessorEditor::closeMessageWndw() { OrvMessageWindow::close (messageWindow.get()); }

void Vuvedo2AudioProcessorEditor::openPresetFolderNotFoundWndw() { showMessage ("Preset folder not found."); }

void Vuvedo2AudioProcessorEditor::showMessage (const juce::String& text)
{
    OrvMessageWindow::show (*this, messageWindow, text, *theme);
}

void Vuvedo2AudioProcessorEditor::showBlkSnapCopyPastePopMenu (int block, int pattern, juce::TextButton& button)
{
    // Menus open only for valid pattern indexes; the callback checks both the editor and the
    // chosen target before copying.
    if (! OrvPatternCopyMenus::isPattern (block) || ! OrvPatternCopyMenus::isPattern (pattern))
        return;

    OrvPatternCopyMenus::blockMenu (pattern).showMenuAsync (
        menuOptions (OrvEditorLayout::patternCopyMenuSize (getWidth()), &button).withDeletionCheck (*this),
        OrvPopupRepaint::onClose (
            this,
            [safeThis = juce::Component::SafePointer<Vuvedo2AudioProcessorEditor> (this), block, pattern] (int id)
            {
                if (const auto target = OrvPatternCopyMenus::blockTarget (id);
                    safeThis != nullptr && target.has_value())
                    safeThis->audioProcessor.copyPasteBlkSnap (block, pattern, target->block, target->pattern);
            }));
}

void Vuvedo2AudioProcessorEditor::showBcSnapCopyPastePopMenu (int pattern, juce::TextButton& button)
{
    if (! OrvPatternCopyMenus::isPattern (pattern))
        return;

    OrvPatternCopyMenus::chainerMenu (pattern).showMenuAsync (
        menuOptions (OrvEditorLayout::patternCopyMenuSize (getWidth()), &button).withDeletionCheck (*this),
        OrvPopupRepaint::onClose (
            this,
            [safeThis = juce::Component::SafePointer<Vuvedo2AudioProcessorEditor> (this), pattern] (int id)
            {
                if (const auto target = OrvPatternCopyMenus::chainerTarget (pattern, id);
                    safeThis != nullptr && target.has_value())
                    safeThis->audioProcessor.copyPasteBcSnap (pattern, *target);
            }));
}

// An edit operation opens its own undo step; the parameter state copies values into its tree, where the undo
// manager records them, only on its timer, so the state is flushed on both sides of the operation to keep
// its step apart from the edits before and after it.
void Vuvedo2AudioProcessorEditor::runEditStep (const std::function<void()>& edit)
{
    auto* state = audioProcessor.getValueTreeState();
    state->copyState();
    edit();
    state->copyState();
}

void Vuvedo2AudioProcessorEditor::blkParamRndRst (int block, int row, int reset)
{
    // Capturing by reference is enough because runEditStep calls the edit before returning.
    runEditStep ([&] { audioProcessor.blkParamRndRst (block, row, reset); });
}

void Vuvedo2AudioProcessorEditor::bcRndRst (int mode)
{
    runEditStep ([&] { audioProcessor.bcRndRst (mode); });
}

void Vuvedo2AudioProcessorEditor::bcRotate (int direction)
{
    runEditStep ([&] { audioProcessor.bcRotate (direction); });
}

void Vuvedo2AudioProcessorEditor::blkRotate (int block, int direction)
{
    runEditStep ([&] { audioProcessor.blkRotate (block, direction); });
}

void Vuvedo2AudioProcessorEditor::setMidiBcOn (bool on) { audioProcessor.getMidiTrigData().midiBcOn = on; }

void Vuvedo2AudioProcessorEditor::triggerUndoRedo (int which)
{
    // 0 undoes; any other value redoes.
    if (which == 0)
        audioProcessor.undo();
    else
        audioProcessor.redo();
}

void Vuvedo2AudioProcessorEditor::mainTabIndexIsChanged (int tabIndex)
{
    audioProcessor.mainTabIndexIsChanged (tabIndex);
}

void Vuvedo2AudioProcessorEditor::setMwToMslider (bool on) { audioProcessor.setMwToMslider (on); }

void Vuvedo2AudioProcessorEditor::setMidiThru (bool on) { audioProcessor.setMidiThru (on); }

bool Vuvedo2AudioProcessorEditor::isWideMode() const noexcept { return audioProcessor.getWidthModeState(); }
