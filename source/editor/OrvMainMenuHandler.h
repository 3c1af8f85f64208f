#pragma once

#include "editor/OrvEditorLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// Builds the plug-in menu and the Preset menu and hands every chosen id to menuItemSelected; a base of the
// editor. Ids of the plug-in menu are 100000000 plus the item's number, preset ids count from 1.
class OrvMainMenuHandler
{
public:
    enum MenuId
    {
        saveId = 100000001,
        saveAsId = 100000002,
        initializeAllId = 100000003,
        setPresetFolderId = 100000006,
        openPresetFolderId = 100000007,
        visitSiteId = 100000008,
        manualPageId = 100000009,
        bugReportId = 100000010,
        aboutId = 100000013,
        resetWindowSizeId = 100000014,
        copyToClipboardId = 100000015,
        pasteFromClipboardId = 100000016,
        cornerResizerId = 100000018,
        firstResizeId = 100000019,
        lastResizeId = 100000034,
        wideModeId = 100000035,
        lastMenuId = 100000036
    };

    static constexpr int numResizeItems = lastResizeId - firstResizeId + 1;

    OrvMainMenuHandler();
    virtual ~OrvMainMenuHandler();

    virtual void menuItemSelected (int) {}

    juce::PopupMenu getMyPluginPopupMenu (bool clipboardEnabled, bool, bool, bool cornerTick, bool wideTick) const;

    // Shows the menu at the mouse; a chosen id reaches menuItemSelected only while the owner, the component
    // this handler belongs to, still exists.
    void openMyPluginMenu (const juce::Rectangle<int>& editorBounds, juce::Button* menuButton, bool clipboardEnabled,
                           bool, bool, bool cornerResizerOn, bool wideModeOn, juce::Component* owner);

    // Lists the folder and keeps the listed paths for the ids of the menu built.
    juce::PopupMenu getMyPresetPopupMenu (const juce::String& folder, const juce::String& currentPath);

    // Shows nothing when the folder setting names no folder.
    void openMyPresetMenu (const juce::Rectangle<int>& editorBounds, juce::Button* presetButton,
                           const juce::String& folder, const juce::String& currentPath, juce::Component* owner);

    // The file of a preset id of the last list built, when it still exists; pathOut is set only then.
    juce::File getFileForLoadingPreset (int id, juce::String& pathOut) const;

    // Lists the folder again and gives the id of the preset an arrow moves to, 0 for none.
    int presetSelectArrow (bool forward, const juce::String& currentPath, const juce::String& folder);

    const juce::StringArray& getPresetPaths() const noexcept { return presetPaths; }

    // The maker's site, the manual page and the contact page, in the order of their menu items.
    static const std::array<juce::URL, 3>& links();

protected:
    // A popup of the given size at the mouse, aimed at the button that opened it.
    static juce::PopupMenu::Options menuOptions (OrvEditorLayout::PopupSize size, juce::Button* target);

private:
    void showMenu (juce::PopupMenu menu, juce::PopupMenu::Options options, juce::Component* owner);

    juce::StringArray presetPaths;

    JUCE_DECLARE_NON_COPYABLE (OrvMainMenuHandler)
};
