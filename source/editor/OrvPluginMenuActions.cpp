/*
 * Translates plug-in menu ids into commands and carries out the commands that touch only the
 * processor, the clipboard, the settings or the system opener, leaving messages and window
 * handling to the editor. commandFor is the entry point. Window commands go through
 * applyWindowCommand, which changes the settings and returns a WindowChange telling the editor
 * what to redo; storeResizedWindow follows a corner-resizer drag.
 */
#include "editor/OrvPluginMenuActions.h"

#include "editor/OrvEditorLayout.h"
#include "editor/OrvMainMenuHandler.h"
#include "editor/OrvPopupRepaint.h"
#include "processor/PluginProcessor.h"
#include "processor/PluginVersion.h"

namespace OrvPluginMenuActions
{
OrvMenuCommand commandFor (int menuId)
{
    using H = OrvMainMenuHandler;

    if (menuId <= 0)
        return {};

    // Every id below saveId is a preset item, so preset ids must stay below the fixed ids; the
    // value carries the id itself.
    if (menuId < H::saveId)
        return { OrvMenuCommand::loadPreset, menuId };

    // The value is the offset into the resize items; for example, firstResizeId + 3 gives resize
    // item 3.
    if (menuId >= H::firstResizeId && menuId <= H::lastResizeId)
        return { OrvMenuCommand::resize, menuId - H::firstResizeId };

    switch (menuId)
    {
        case H::saveId: return { OrvMenuCommand::save };
        case H::saveAsId: return { OrvMenuCommand::saveAs };
        case H::initializeAllId: return { OrvMenuCommand::initializeAll };
        case H::setPresetFolderId: return { OrvMenuCommand::setPresetFolder };
        case H::openPresetFolderId: return { OrvMenuCommand::openPresetFolder };
        // These values index OrvMainMenuHandler::links() in openLink.
        case H::visitSiteId: return { OrvMenuCommand::openLink, 0 };
        case H::manualPageId: return { OrvMenuCommand::openLink, 1 };
        case H::bugReportId: return { OrvMenuCommand::openLink, 2 };
        case H::aboutId: return { OrvMenuCommand::about };
        case H::resetWindowSizeId: return { OrvMenuCommand::resetWindowSize };
        case H::copyToClipboardId: return { OrvMenuCommand::copyState };
        case H::pasteFromClipboardId: return { OrvMenuCommand::pasteState };
        case H::cornerResizerId: return { OrvMenuCommand::toggleCornerResizer };
        case H::wideModeId: return { OrvMenuCommand::toggleWideMode };
        default: return {};
    }
}

void copyStateToClipboard (Vuvedo2AudioProcessor& processor)
{
    juce::String text;
    processor.getStateAsText (text);
    juce::SystemClipboard::copyTextToClipboard (text);
}

bool pasteStateFromClipboard (Vuvedo2AudioProcessor& processor)
{
    return processor.setStateFromText (juce::SystemClipboard::getTextFromClipboard());
}

void initializeAll (Vuvedo2AudioProcessor& processor)
{
    processor.initSnapshots();
    processor.initializeAllParamValues();
    processor.getPresetNameValue().setValue ("init*");
    // An empty path is not absolute, so saveTarget then finds no file and Save acts as Save As.
    processor.setCurrentPresetPath ({});
}

FolderOpening openPresetFolder (const PluginSettingState& settings, OrvSystemOpener& opener)
{
    return opener.openFolder (settings.getPresetFolderValue().toString());
}

void choosePresetFolder (PluginSettingState& settings, std::unique_ptr<juce::FileChooser>& chooser,
                         juce::Component* editor)
{
    const auto currentFolder = settings.getPresetFolderValue().toString();
    // Starting at the parent opens the chooser at the folder that holds the current preset folder;
    // a missing or relative setting leaves the chooser's default.
    const auto startFolder =
        juce::File::isAbsolutePath (currentFolder) ? juce::File (currentFolder).getParentDirectory() : juce::File();

    // The callback holds settings by reference, so the settings must outlive the chooser.
    chooser = std::make_unique<juce::FileChooser> ("Select Preset Folder of ORV-KEL2", startFolder, juce::String(),
                                                   true, false, nullptr);

    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          OrvPopupRepaint::onClose (editor,
                                                    [&settings] (const juce::FileChooser& finished)
                                                    {
                                                        const auto chosenFolder =
                                                            finished.getResult().getFullPathName();

                                                        // A cancelled chooser gives an empty path, which
                                                        // leaves the setting and the settings file alone.
                                                        if (chosenFolder.isEmpty())
                                                            return;

                                                        settings.getPresetFolderValue().setValue (chosenFolder);
                                                        settings.updateAndSaveSettingFile();
                                                    }));
}

bool openLink (int linkIndex, OrvSystemOpener& opener)
{
    const auto& links = OrvMainMenuHandler::links();

    // An index out of range opens nothing and gives false.
    if (! juce::isPositiveAndBelow (linkIndex, (int) links.size()))
        return false;

    return opener.open (links[(size_t) linkIndex].toString (true));
}

WindowChange applyWindowCommand (const OrvMenuCommand& command, PluginSettingState& settings)
{
    WindowChange change;

    if (command.kind == OrvMenuCommand::resetWindowSize)
    {
        // Only the size at scale 1 is returned; this branch leaves the stored scale factor
        // unchanged.
        change.newSize = OrvEditorLayout::windowSize (1.0f, settings.getWidthModeState());
    }
    else if (command.kind == OrvMenuCommand::toggleCornerResizer)
    {
        settings.setRightCornerResizeState (! settings.getRightCornerResizeState());
        change.relayout = true;
    }
    else if (command.kind == OrvMenuCommand::resize
             && juce::isPositiveAndBelow (command.value, OrvMainMenuHandler::numResizeItems))
    {
        // A resize item outside 0..numResizeItems-1 matches no branch and gives an empty change.
        const auto scale = OrvEditorLayout::scaleForResizeItem (command.value);
        change.newSize = OrvEditorLayout::windowSize (scale, settings.getWidthModeState());
        settings.setScaleFactor (scale);
    }
    else if (command.kind == OrvMenuCommand::toggleWideMode)
    {
        change.showSequencerTab = true;
        // The mode is flipped before the editor sees applyWidthMode, so the editor applies the new
        // mode; no newSize is set here.
        settings.setWidthModeState (! settings.getWidthModeState());
        change.applyWidthMode = true;
        change.relayout = true;
    }

    return change;
}

bool storeResizedWindow (PluginSettingState& settings, juce::Point<int> size)
{
    // A height of zero or less is refused, since the scale is derived from the height.
    if (! settings.getRightCornerResizeState() || size.y <= 0)
        return false;

    settings.setLastWidthHeight (size);
    settings.setScaleFactor (OrvEditorLayout::scaleForHeight (size.y));
    settings.updateAndSaveSettingFile();
    return true;
}

juce::String aboutText()
{
    // The " " entry puts a near-empty line between the version and the trademark lines.
    return juce::StringArray { juce::String ("ORV-KEL2 ver ") + PluginVersion::text, " ",
                               "VST is a trademark of Steinberg Media Technologies GmbH",
                               "Audio Units is a trademark of Apple Inc" }
        .joinIntoString ("\n");
}
}
