/*
 * Builds the preset page's popup menu and runs its two asynchronous dialogs. build fixes the
 * command items at constant ids and appends the file items of the folder, refilling fileList so
 * the handler can turn a chosen id back into a path. chooseFolder and OverwriteQuestion::ask open
 * a folder chooser and an OK/Cancel box, and each repaints the page when it closes.
 */
#include "pages/OrvPresetPageMenu.h"

#include "editor/OrvPopupRepaint.h"

juce::PopupMenu OrvPresetPageMenu::build (juce::LookAndFeel& style, const juce::String& folder,
                                          const juce::String& currentFile, const OrvPresetMenu::Kind& kind,
                                          juce::StringArray& fileList)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&style);
    menu.addItem (saveId, "Save");
    menu.addItem (saveAsId, "Save as...");
    menu.addItem (copyId, "Copy to Clipboard");
    menu.addItem (pasteId, "Paste From Clipboard");
    menu.addSeparator();

    // Cleared first, so when the folder is missing or not a directory the list is empty and no
    // file id maps to a stale path.
    fileList.clear();

    // The setting may give no folder at all or a path that is no directory; either way the menu
    // has only the fixed items.
    if (const auto root = OrvPresetMenu::folderFromSetting (folder); root.has_value() && root->isDirectory())
    {
        const auto model = OrvPresetMenu::scan (*root, currentFile, kind);
        fileList = model.paths;

        const auto files = OrvPresetMenu::toPopupMenu (model);

        // The file items are copied with the ids and submenus the model gave them, so their ids
        // stay in step with fileList.
        for (juce::PopupMenu::MenuItemIterator it (files); it.next();)
            menu.addItem (it.getItem());
    }

    menu.addSeparator();
    menu.addItem (openFolderId, "Open Preset Folder");
    menu.addItem (setFolderId, "Set Preset Folder");
    return menu;
}

void OrvPresetPageMenu::chooseFolder (std::unique_ptr<juce::FileChooser>& chooser, juce::Component* page,
                                      const juce::String& folder, std::function<void (const juce::File&)> onChosen)
{
    // A folder that is not an absolute path, such as an empty setting, lets the chooser start at
    // its default place.
    const auto start = juce::File::isAbsolutePath (folder) ? juce::File (folder).getParentDirectory() : juce::File();
    // The chooser lives in the caller's pointer because the asynchronous dialog needs it alive
    // until it closes; a new call replaces the earlier one.
    chooser = std::make_unique<juce::FileChooser> ("Select Preset Folder", start);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          OrvPopupRepaint::onClose (page,
                                                    [onChosen = std::move (onChosen)] (const juce::FileChooser& done)
                                                    {
                                                        // A cancelled chooser gives a result that is not a
                                                        // directory, so onChosen is not called.
                                                        if (const auto chosen = done.getResult(); chosen.isDirectory())
                                                            onChosen (chosen);
                                                    }));
}

// The SafePointer is null once the box was answered and deleted, so only a box still open is
// closed here.
OrvPresetPageMenu::OverwriteQuestion::~OverwriteQuestion() { box.deleteAndZero(); }

void OrvPresetPageMenu::OverwriteQuestion::ask (juce::Component* page, std::function<void()> onOk)
{
    // Closes a question still open before asking again, so one holder has at most one box.
    box.deleteAndZero();

    // Without a page the box takes the default look and feel.
    auto& style = page != nullptr ? page->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();
    box = style.createAlertWindow ({}, "Overwrite existing file?", "OK", "Cancel", {},
                                   juce::MessageBoxIconType::QuestionIcon, 2, page);

    // Deleted by the modal manager once answered; a box deleted unanswered reports Cancel.
    box->enterModalState (
        true,
        juce::ModalCallbackFunction::create (OrvPopupRepaint::onClose (page,
                                                                       [onOk = std::move (onOk)] (int result)
                                                                       {
                                                                           // Cancel, and a box closed without an answer, report
                                                                           // 0; any other result is OK.
                                                                           if (result != 0)
                                                                               onOk();
                                                                       })),
        true);
}
