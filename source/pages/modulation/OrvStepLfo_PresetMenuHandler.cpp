/*
 * Builds the step-LFO preset menu and carries out its commands: saving and loading preset files,
 * copying and pasting through the clipboard, and choosing or opening the preset folder. A document
 * is made by copying each part's tree under a preset or clipboard root and is then turned into XML
 * text. Reading goes the other way through readDocument, and applyDocument gives the children back
 * to the parts by position. Save As runs asynchronously through a file chooser and an overwrite
 * question, and each callback holds only a SafePointer to the page, so it does nothing once the
 * page is gone. currentPresetFile changes only after a file has been read successfully or written
 * successfully.
 */
#include "pages/modulation/OrvStepLfo_PresetMenuHandler.h"

#include "editor/OrvEditorHub.h"
#include "editor/OrvPopupRepaint.h"
#include "editor/OrvPresetFile.h"
#include "editor/OrvSystemOpener.h"
#include "pages/modulation/OrvStepLfo_StateTrees.h"
#include "pages/OrvUndoStep.h"
#include "processor/OrvStateXml.h"

OrvStepLfo_PresetMenuHandler::OrvStepLfo_PresetMenuHandler() = default;

// Dropped ahead of the other members, since its pending async callback captures this.
OrvStepLfo_PresetMenuHandler::~OrvStepLfo_PresetMenuHandler() { fileChooser.reset(); }

juce::PopupMenu OrvStepLfo_PresetMenuHandler::getMyPresetMenu()
{
    // fileList goes to the builder, and presetMenuHandler later turns an id of firstFileId or
    // above into a position in this same list.
    return build (menuStyle.get(), presetFolder, currentPresetFile, OrvPresetMenu::stepLfoPresets, fileList);
}

juce::ValueTree OrvStepLfo_PresetMenuHandler::makeDocument (const juce::Identifier& root)
{
    // The control panel's tree is taken as its vtState field rather than through a getter, so it
    // is refreshed first; the order of this list fixes the child positions 0..4 that applyDocument
    // relies on.
    controlPanel.updateValueTreeState();
    return OrvStepLfoTrees::makeDocument (root,
                                          { stepPanel.getValueTreeState(), lockPanel.getValueTreeState(),
                                            ratePanel.getValueTreeState(), onOffPanel.getValueTreeState(),
                                            controlPanel.vtState });
}

void OrvStepLfo_PresetMenuHandler::getStateAsString (juce::String& text, const juce::String&)
{
    auto document = makeDocument (OrvStepLfoTrees::clipboardRoot);
    // Clipboard text always carries the current preset name, whatever Save or Save As did.
    document.setProperty (OrvStepLfoTrees::presetName, presetName.toString(), nullptr);
    text = OrvStepLfoTrees::toText (document);
}

bool OrvStepLfo_PresetMenuHandler::writeDocument (const juce::File& file, bool withName)
{
    auto document = makeDocument (OrvStepLfoTrees::presetRoot);
    // Plain Save over the current file passes false, so that file gets no presetname attribute;
    // Save As passes true.
    if (withName)
        document.setProperty (OrvStepLfoTrees::presetName, presetName.toString(), nullptr);

    const auto text = OrvStepLfoTrees::toText (document);
    // getNumBytesAsUTF8 leaves out the terminating zero, so the file holds only the XML text.
    return OrvPresetFile::replaceFileWith (file, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

void OrvStepLfo_PresetMenuHandler::applyDocument (const juce::ValueTree& document, juce::Component* page)
{
    // With no page, as in a paste or load without one, the parts change without an undo step being
    // begun.
    if (page != nullptr)
        OrvUndoStep::begin (*page);

    // A short document only updates the parts it reaches: with 3 children, step, lock and rate
    // change while on/off and control keep their state; children past the fifth are ignored, so
    // the default case is reached only at i == 4.
    const auto count = juce::jmin (document.getNumChildren(), OrvStepLfoTrees::numParts);
    for (int i = 0; i < count; ++i)
    {
        const auto child = document.getChild (i);
        switch (i)
        {
            case 0: stepPanel.setValueTreeState (child); break;
            case 1: lockPanel.setValueTreeState (child); break;
            case 2: ratePanel.setValueTreeState (child); break;
            case 3: onOffPanel.setValueTreeState (child); break;
            default: controlPanel.setValueTreeState (child); break;
        }
    }

    // Cut as the session's preset name is: a name of megabytes would go into every later copy.
    presetName =
        document.getProperty (OrvStepLfoTrees::presetName).toString().substring (0, OrvStateXml::maxPresetNameLength);
    // Runs only after every part and the name have been set.
    stateApplied();
}

// An index outside the list or a file that no longer exists yields a default File and leaves path
// untouched.
juce::File OrvStepLfo_PresetMenuHandler::getFileForLoadingPreset (const int& position, juce::String& path)
{
    if (! juce::isPositiveAndBelow (position, fileList.size()))
        return {};

    const juce::File file (fileList[position]);
    if (! file.existsAsFile())
        return {};

    path = file.getFullPathName();
    return file;
}

void OrvStepLfo_PresetMenuHandler::presetLoadHandler (const int& position, juce::Component* page)
{
    juce::String path;
    const auto file = getFileForLoadingPreset (position, path);
    // A default File from the lookup is not read at all and counts as a failed load.
    const auto document = file != juce::File() ? OrvStepLfoTrees::readDocument (file) : std::nullopt;

    // A refused file never becomes the current one: Save and the arrows go on from the last good preset.
    if (! document.has_value())
    {
        showMessage (page, OrvPresetFile::loadFailedMessage);
        return;
    }

    currentPresetFile = path;
    applyDocument (*document, page);
}

void OrvStepLfo_PresetMenuHandler::presetMenuHandler (int id, juce::Component* page)
{
    switch (id)
    {
        case saveId:
        // Both ids go to presetSaveHandler, which tells Save from Save As.
        case saveAsId: presetSaveHandler (id, page); return;

        case copyId:
        {
            juce::String text;
            getStateAsString (text, {});
            juce::SystemClipboard::copyTextToClipboard (text);
            return;
        }

        case pasteId:
            // A clipboard that is not a step-LFO preset or clipboard document is ignored without a
            // message, unlike a failed file load.
            if (const auto document = OrvStepLfoTrees::readDocument (juce::SystemClipboard::getTextFromClipboard()))
                applyDocument (*document, page);
            return;

        case openFolderId:
            // Any result other than opened, not only a missing folder, shows the not-found window.
            if (OrvSystemOpener::openFolder (presetFolder) != OrvSystemOpener::FolderOpening::opened)
                openPresetFolderNotFoundWndw();
            return;

        case setFolderId:
        {
            chooseFolder (fileChooser, page, presetFolder,
                          [this] (const juce::File& folder)
                          {
                              // The new folder is stored first, so the hook sees the path that is
                              // already in effect.
                              presetFolder = folder.getFullPathName();
                              presetFolderPathIsChanged (presetFolder);
                          });
            return;
        }

        default:
            // The upper bound check drops ids left from a menu built over a longer list.
            if (id >= firstFileId && id - firstFileId < fileList.size())
                presetLoadHandler (id - firstFileId, page);
            return;
    }
}

void OrvStepLfo_PresetMenuHandler::presetSaveHandler (const int& id, juce::Component* page)
{
    // Save with no current file falls back to Save As.
    if (id == saveId && currentPresetFile.isNotEmpty())
        askAndOverwrite (juce::File (currentPresetFile), page, false);
    else
        saveAs (page);
}

void OrvStepLfo_PresetMenuHandler::askAndOverwrite (const juce::File& file, juce::Component* page, bool withName)
{
    // withName true comes from Save As and finishes through finishSaveAs, which also updates the
    // name and the current file; false is a plain Save, which only writes.
    overwriteQuestion.ask (page,
                           [this, safe = juce::Component::SafePointer<juce::Component> (page), file, withName]
                           {
                               if (safe == nullptr)
                                   return;

                               if (withName)
                                   finishSaveAs (file, safe.getComponent());
                               else if (! writeDocument (file, false))
                                   showMessage (safe.getComponent(), OrvPresetFile::saveFailedMessage);
                           });
}

void OrvStepLfo_PresetMenuHandler::saveAs (juce::Component* page)
{
    // Save As starts in the folder of the last successful Save As, otherwise in the preset folder;
    // an empty or relative start shows the not-found window instead of a chooser.
    const auto start = lastSaveFolder.isNotEmpty() ? lastSaveFolder : presetFolder;
    if (start.isEmpty() || ! juce::File::isAbsolutePath (start))
    {
        openPresetFolderNotFoundWndw();
        return;
    }

    // Held as a member so the chooser outlives this call while it runs asynchronously; assigning
    // here drops any earlier chooser.
    fileChooser =
        std::make_unique<juce::FileChooser> ("save preset as...", juce::File (start), "*" + OrvStepLfoTrees::extension);
    fileChooser->launchAsync (
        juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
            | juce::FileBrowserComponent::warnAboutOverwriting,
        OrvPopupRepaint::onClose (
            page,
            [this, safe = juce::Component::SafePointer<juce::Component> (page)] (const juce::FileChooser& chooser)
            {
                if (safe != nullptr)
                    saveChosenFile (chooser.getResult(), safe.getComponent());
            }));
}

void OrvStepLfo_PresetMenuHandler::saveChosenFile (const juce::File& chosen, juce::Component* page)
{
    // A cancelled chooser returns a file with an empty path.
    if (chosen.getFullPathName().isEmpty())
        return;

    const auto file = OrvPresetFile::fileForChosenName (chosen, OrvStepLfoTrees::extension);
    // A default File means the chosen name was refused, and nothing is saved.
    if (file == juce::File())
        return;

    // This second question covers the name with the extension added, which the chooser's own
    // overwrite warning never saw.
    if (OrvPresetFile::needsOverwriteQuestion (file, chosen))
        askAndOverwrite (file, page, true);
    else
        finishSaveAs (file, page);
}

void OrvStepLfo_PresetMenuHandler::finishSaveAs (const juce::File& file, juce::Component* page)
{
    // The name is set before writing because writeDocument reads presetName, so "Bass.orvwbnr3" is
    // written with presetname "Bass"; on failure the old name is put back.
    const auto previousName = presetName.getValue();
    presetName = file.getFileNameWithoutExtension();
    if (! writeDocument (file, true))
    {
        presetName = previousName;
        showMessage (page, OrvPresetFile::saveFailedMessage);
        return;
    }

    // The current file and the last save folder change only after a successful write.
    currentPresetFile = file.getFullPathName();
    lastSaveFolder = file.getParentDirectory().getFullPathName();
}

void OrvStepLfo_PresetMenuHandler::showMessage (juce::Component* page, const juce::String& text)
{
    // With no page or no hub, the message is dropped.
    if (page != nullptr)
        if (auto* hub = OrvEditorHub::findHub (*page))
            hub->showMessage (text);
}
