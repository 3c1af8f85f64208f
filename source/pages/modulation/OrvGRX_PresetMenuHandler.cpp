/*
 * Handles the envelope preset menu's choices: saving, loading by list position, the arrows,
 * clipboard copy and paste, and the preset folder. Ids below firstFileId are commands, and ids
 * from it name files in the list the menu was built with. Choosers and overwrite questions answer
 * later, so their callbacks hold a weak reference and do nothing once the handler is gone. A saved
 * file becomes current only after it is written, and a loaded one only after it is read as a
 * drawing.
 */
#include "pages/modulation/OrvGRX_PresetMenuHandler.h"

#include "editor/OrvPopupRepaint.h"
#include "editor/OrvPresetFile.h"
#include "editor/OrvSystemOpener.h"
#include "pages/modulation/OrvGRX_PointTree.h"

namespace
{
// A relative or empty path gives the default File, which fails existsAsFile and equals
// juce::File(), so the callers' checks refuse it.
juce::File folderOrNone (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
}

OrvGRX_PresetMenuHandler::OrvGRX_PresetMenuHandler() = default;

OrvGRX_PresetMenuHandler::~OrvGRX_PresetMenuHandler() = default;

juce::PopupMenu OrvGRX_PresetMenuHandler::getMyPresetMenu()
{
    // Also refills fileList, which presetSelectArrow relies on.
    return build (*flatMenuStyle, presetFolder, currentPresetFile, OrvPresetMenu::envelopePresets, fileList);
}

void OrvGRX_PresetMenuHandler::presetMenuHandler (int id, juce::Component* page, const juce::StringArray& files)
{
    auto& field = envPanel.getField();

    switch (id)
    {
        case saveId:
        case saveAsId: presetSaveHandler (id, page); return;
        case copyId:
        {
            juce::String text;
            // The field writes its state together with the current preset name.
            field.getStateAsString (text, presetName.toString());
            juce::SystemClipboard::copyTextToClipboard (text);
            return;
        }
        case pasteId: field.setStateFromString (juce::SystemClipboard::getTextFromClipboard()); return;
        case openFolderId:
        {
            // The not-found window is shown only for a folder that is not set or not found.
            const auto opening = OrvSystemOpener::openFolder (presetFolder);

            if (opening == OrvSystemOpener::FolderOpening::notSet
                || opening == OrvSystemOpener::FolderOpening::notFound)
                openPresetFolderNotFoundWndw();

            return;
        }
        case setFolderId:
        {
            // The chooser answers after this call has returned, so the callback first checks that
            // the handler still exists.
            juce::WeakReference<OrvGRX_PresetMenuHandler> weakThis (this);
            chooseFolder (fileChooser, page, presetFolder,
                          [weakThis] (const juce::File& chosen)
                          {
                              if (auto* handler = weakThis.get())
                                  handler->presetFolderChosen (chosen);
                          });
            return;
        }
        default: break;
    }

    // Ids map to the list passed in, the one the menu showed: firstFileId + 2 loads files[2].
    if (id >= firstFileId && id - firstFileId < files.size())
        presetLoadHandler (id - firstFileId, files);
}

void OrvGRX_PresetMenuHandler::presetFolderChosen (const juce::File& chosen)
{
    // Only an existing directory is taken; a cancelled chooser or a plain file leaves the folder
    // as it was.
    if (! chosen.isDirectory())
        return;

    presetFolder = chosen.getFullPathName();
    presetFolderPathIsChanged (presetFolder);
}

void OrvGRX_PresetMenuHandler::presetSaveHandler (int id, juce::Component* page)
{
    // Save with a current file asks before overwriting it and takes the preset name from the file
    // name; with no current file, Save acts as Save As.
    if (id == saveId && currentPresetFile.isNotEmpty())
    {
        const auto file = folderOrNone (currentPresetFile);
        juce::WeakReference<OrvGRX_PresetMenuHandler> weakThis (this);
        overwriteQuestion.ask (page,
                               [weakThis, file]
                               {
                                   if (auto* handler = weakThis.get())
                                       handler->writePresetFile (file, file.getFileNameWithoutExtension());
                               });
        return;
    }

    // Save As starts in the folder of the last Save As, or else in the preset folder.
    const auto start = lastSaveFolder.isNotEmpty() ? lastSaveFolder : presetFolder;

    if (start.isEmpty())
    {
        openPresetFolderNotFoundWndw();
        return;
    }

    // Kept in a member so the chooser lives while it is open; the next Save As replaces it.
    fileChooser =
        std::make_unique<juce::FileChooser> ("save preset as...", folderOrNone (start), juce::String ("*") + extension);
    juce::WeakReference<OrvGRX_PresetMenuHandler> weakThis (this);
    juce::Component::SafePointer<juce::Component> safePage (page);
    // The page may be gone by the time the chooser answers, so it travels as a SafePointer and may
    // reach saveAsChosen as null.
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              OrvPopupRepaint::onClose (page,
                                                        [weakThis, safePage] (const juce::FileChooser& chooser)
                                                        {
                                                            const auto chosen = chooser.getResult();

                                                            if (auto* handler = weakThis.get();
                                                                handler != nullptr && chosen != juce::File())
                                                                handler->saveAsChosen (chosen, safePage.getComponent());
                                                        }));
}

void OrvGRX_PresetMenuHandler::saveAsChosen (const juce::File& chosen, juce::Component* page)
{
    // The helper gives the default File when the chosen name cannot become a preset file, and then
    // nothing is saved.
    const auto file = OrvPresetFile::fileForChosenName (chosen, extension);

    if (file == juce::File())
        return;

    juce::WeakReference<OrvGRX_PresetMenuHandler> weakThis (this);
    auto save = [weakThis, file]
    {
        auto* handler = weakThis.get();

        if (handler == nullptr)
            return;

        const auto name = file.getFileNameWithoutExtension();

        // The current file, the last folder and the name change only after the file is written, so
        // a failed save leaves Save pointing at the previous preset.
        if (! handler->writePresetFile (file, name))
            return;

        handler->currentPresetFile = file.getFullPathName();
        handler->lastSaveFolder = file.getParentDirectory().getFullPathName();
        handler->presetName = name;
    };

    // The helper decides, from the final file and the one chosen, whether to ask; without a
    // question the save runs at once.
    if (OrvPresetFile::needsOverwriteQuestion (file, chosen))
        overwriteQuestion.ask (page, std::move (save));
    else
        save();
}

bool OrvGRX_PresetMenuHandler::writePresetFile (const juce::File& file, const juce::String& name)
{
    auto& field = envPanel.getField();
    // The loop speed is read from the page's widgets, so the file holds what the page shows.
    OrvGRX_PointTree::LoopSpeed loopSpeed;
    loopSpeed.free = freeRateKnob.getValue();
    loopSpeed.syncItemId = loopSpeedBox.getSelectedId();
    loopSpeed.sync = syncButton.getToggleState();

    const auto xml = OrvGRX_PointTree::toPresetXml (field.getPoints(), field.slotNumber(), name, loopSpeed);
    const auto text = xml->toString();

    // The text is written as its UTF-8 bytes.
    if (OrvPresetFile::replaceFileWith (file, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8())))
        return true;

    showPresetMessage (OrvPresetFile::saveFailedMessage);
    return false;
}

juce::File OrvGRX_PresetMenuHandler::getFileForLoadingPreset (int position, const juce::StringArray& files,
                                                              juce::String& path)
{
    // An out-of-range position or a missing file gives the default File and leaves path untouched.
    if (! juce::isPositiveAndBelow (position, files.size()))
        return {};

    const auto file = folderOrNone (files[position]);

    if (! file.existsAsFile())
        return {};

    path = files[position];
    return file;
}

void OrvGRX_PresetMenuHandler::presetLoadHandler (int position, const juce::StringArray& files)
{
    juce::String path;
    const auto file = getFileForLoadingPreset (position, files, path);
    const auto drawing = file != juce::File() ? OrvGRX_PointTree::fromFile (file) : std::nullopt;

    // A refused file never becomes the current one: Save and the arrows go on from the last good preset.
    if (! drawing.has_value())
    {
        showPresetMessage (OrvPresetFile::loadFailedMessage);
        return;
    }

    currentPresetFile = path;
    envPanel.getField().loadPoints (drawing->points);
    presetName = drawing->presetName;
}

int OrvGRX_PresetMenuHandler::presetSelectArrow (bool next, const juce::String& currentFile)
{
    // With no current preset, the arrows go to position 0, the first file.
    if (currentFile.isEmpty())
        return 0;

    // Called only to rebuild fileList from the folder; the menu it returns is dropped.
    getMyPresetMenu();
    const auto size = fileList.size();

    if (size == 0)
        return 0;

    // indexOf gives -1 for a file no longer listed, so next then gives 0 and previous gives size -
    // 1. With 3 files, next from 2 wraps to 0, and previous from 0 wraps to 2.
    const auto position = fileList.indexOf (currentFile);

    if (next)
        return position < size - 1 ? position + 1 : 0;

    return position > 0 ? position - 1 : size - 1;
}
