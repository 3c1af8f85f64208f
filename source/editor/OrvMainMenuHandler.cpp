/*
 * Builds the plug-in and Preset popups, shows them asynchronously at the mouse, and passes a
 * chosen id to the virtual menuItemSelected. A Preset id is a 1-based position in presetPaths, and
 * each new listing replaces that list. getFileForLoadingPreset and presetSelectArrow both read
 * presetPaths, so an id keeps its meaning only until the next listing.
 */
#include "editor/OrvMainMenuHandler.h"

#include "editor/OrvEditorLayout.h"
#include "editor/OrvLinks.h"
#include "editor/OrvPopupRepaint.h"
#include "editor/OrvPresetFile.h"
#include "editor/OrvPresetMenuModel.h"

juce::PopupMenu::Options OrvMainMenuHandler::menuOptions (OrvEditorLayout::PopupSize size, juce::Button* target)
{
    // The popup opens at the mouse, given as a zero-sized screen area, while the button stays its
    // target component.
    const auto mouse = juce::Desktop::getMousePosition();

    return juce::PopupMenu::Options()
        .withMinimumWidth (size.minimumWidth)
        .withStandardItemHeight (size.itemHeight)
        .withMaximumNumColumns (size.maxColumns)
        .withTargetComponent (target)
        .withTargetScreenArea ({ mouse.x, mouse.y, 0, 0 });
}

OrvMainMenuHandler::OrvMainMenuHandler() = default;
OrvMainMenuHandler::~OrvMainMenuHandler() = default;

// The two unnamed flags are accepted and ignored.
juce::PopupMenu OrvMainMenuHandler::getMyPluginPopupMenu (bool clipboardEnabled, bool, bool, bool cornerTick,
                                                          bool wideTick) const
{
    juce::PopupMenu menu;
    menu.addItem (copyToClipboardId, "Copy to Clipboard", clipboardEnabled);
    menu.addItem (pasteFromClipboardId, "Paste From Clipboard", clipboardEnabled);
    menu.addSeparator();
    menu.addItem (initializeAllId, "Initialize All Param Values");
    menu.addSeparator();
    menu.addItem (setPresetFolderId, "Set Preset Folder Location");
    menu.addItem (openPresetFolderId, "Open Preset Folder");
    menu.addSeparator();
    menu.addItem (cornerResizerId, "Use Corner Resizer", true, cornerTick);

    juce::PopupMenu resize;

    // Sixteen items from firstResizeId to lastResizeId, 50 % to 200 % in 10 % steps. Item i's
    // label matches OrvEditorLayout::scaleForResizeItem (i).
    for (int i = 0; i < numResizeItems; ++i)
        resize.addItem (firstResizeId + i, juce::String (50 + 10 * i) + "%");

    menu.addSubMenu ("Resize", resize);
    menu.addSeparator();
    menu.addItem (wideModeId, "Wide Mode", true, wideTick);
    menu.addSeparator();
    menu.addItem (resetWindowSizeId, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (visitSiteId, "Visit ORV-Darurer");
    menu.addItem (manualPageId, "Go to Manual Page");
    menu.addItem (bugReportId, "Bug Report");
    menu.addSeparator();
    menu.addItem (aboutId, "About");
    return menu;
}

void OrvMainMenuHandler::openMyPluginMenu (const juce::Rectangle<int>& editorBounds, juce::Button* menuButton,
                                           bool clipboardEnabled, bool, bool, bool cornerResizerOn, bool wideModeOn,
                                           juce::Component* owner)
{
    showMenu (getMyPluginPopupMenu (clipboardEnabled, false, false, cornerResizerOn, wideModeOn),
              menuOptions (OrvEditorLayout::pluginMenuSize (editorBounds.getHeight()), menuButton), owner);
}

juce::PopupMenu OrvMainMenuHandler::getMyPresetPopupMenu (const juce::String& folder, const juce::String& currentPath)
{
    // Cleared first, so when the setting names no folder an empty menu comes back and no stale
    // paths remain for an older menu's ids.
    presetPaths.clear();
    const auto presetFolder = OrvPresetMenu::folderFromSetting (folder);

    if (! presetFolder.has_value())
        return {};

    auto model = OrvPresetMenu::scan (*presetFolder, currentPath);
    // Kept so that preset id n later reads presetPaths[n - 1].
    presetPaths = model.paths;
    return OrvPresetMenu::toPopupMenu (model);
}

void OrvMainMenuHandler::openMyPresetMenu (const juce::Rectangle<int>& editorBounds, juce::Button* presetButton,
                                           const juce::String& folder, const juce::String& currentPath,
                                           juce::Component* owner)
{
    // Checked before listing, so no popup is requested when the setting names no folder.
    if (! OrvPresetMenu::folderFromSetting (folder).has_value())
        return;

    showMenu (getMyPresetPopupMenu (folder, currentPath),
              menuOptions (OrvEditorLayout::presetMenuSize (editorBounds.getWidth()), presetButton), owner);
}

juce::File OrvMainMenuHandler::getFileForLoadingPreset (int id, juce::String& pathOut) const
{
    // An id outside 1 to size, a relative path, or a path that is no longer a regular file gives
    // an invalid File and leaves pathOut untouched. For example, id 3 with two listed paths gives
    // nothing.
    if (id < 1 || id > presetPaths.size() || ! juce::File::isAbsolutePath (presetPaths[id - 1]))
        return {};

    const juce::File file (presetPaths[id - 1]);

    if (! OrvPresetFile::isRegularFile (file))
        return {};

    pathOut = file.getFullPathName();
    return file;
}

int OrvMainMenuHandler::presetSelectArrow (bool forward, const juce::String& currentPath, const juce::String& folder)
{
    // Called only to refresh presetPaths, so the arrow moves through the folder as it is now; the
    // built menu is dropped.
    getMyPresetPopupMenu (folder, currentPath);
    return OrvPresetMenu::arrowTarget (presetPaths, forward, currentPath);
}

const std::array<juce::URL, 3>& OrvMainMenuHandler::links()
{
    // Built on the first call and shared after that, in the order of the site, manual and
    // bug-report items.
    static const std::array<juce::URL, 3> addresses { juce::URL (OrvLinks::site), juce::URL (OrvLinks::manualPage),
                                                      juce::URL (OrvLinks::bugReport) };
    return addresses;
}

void OrvMainMenuHandler::showMenu (juce::PopupMenu menu, juce::PopupMenu::Options options, juce::Component* owner)
{
    // With no owner there is nothing to tie the popup's lifetime to, so nothing is shown.
    if (owner == nullptr)
        return;

    // withDeletionCheck dismisses the popup if the owner is deleted while it is open, and the
    // SafePointer checks again when the result arrives. An id of 0 means the menu closed without a
    // choice and is dropped.
    menu.showMenuAsync (
        options.withDeletionCheck (*owner),
        OrvPopupRepaint::onClose (owner,
                                  [this, safeOwner = juce::Component::SafePointer<juce::Component> (owner)] (int id)
                                  {
                                      if (safeOwner != nullptr && id > 0)
                                          menuItemSelected (id);
                                  }));
}
