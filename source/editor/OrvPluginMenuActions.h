#pragma once

#include "editor/OrvSystemOpener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class PluginSettingState;
class Vuvedo2AudioProcessor;

// What an id chosen in the plug-in menu, the Preset menu or the Save buttons asks for.
struct OrvMenuCommand
{
    enum Kind
    {
        none,
        save,
        saveAs,
        initializeAll,
        setPresetFolder,
        openPresetFolder,
        openLink,
        about,
        resetWindowSize,
        copyState,
        pasteState,
        toggleCornerResizer,
        resize,
        toggleWideMode,
        loadPreset
    };

    Kind kind = none;
    int value = 0; // link index 0..2, resize item 0..15 or preset id
};

// The plug-in menu's actions on the processor and the settings; the editor shows their messages and
// applies the window changes.
namespace OrvPluginMenuActions
{
OrvMenuCommand commandFor (int menuId);

void copyStateToClipboard (Vuvedo2AudioProcessor& processor);

// Clipboard text that is not a state of this plug-in changes nothing and gives false.
bool pasteStateFromClipboard (Vuvedo2AudioProcessor& processor);

// Every snapshot and parameter to its default; the preset becomes "init*" with no file.
void initializeAll (Vuvedo2AudioProcessor& processor);

using FolderOpening = OrvSystemOpener::FolderOpening;

FolderOpening openPresetFolder (const PluginSettingState& settings, OrvSystemOpener& opener);

// Asks for the preset folder, starting beside the current one; a chosen folder goes into the settings file.
// The caller owns the chooser, so its callback dies with it; the editor is repainted once it closes.
void choosePresetFolder (PluginSettingState& settings, std::unique_ptr<juce::FileChooser>& chooser,
                         juce::Component* editor);

bool openLink (int linkIndex, OrvSystemOpener& opener);

// The window commands as settings changes, and what the editor does after them.
struct WindowChange
{
    bool showSequencerTab = false;
    bool applyWidthMode = false; // limits, aspect ratio and size at the stored scale
    bool relayout = false;
    std::optional<juce::Point<int>> newSize;
};

WindowChange applyWindowCommand (const OrvMenuCommand& command, PluginSettingState& settings);

// What timer 2 does after a resize: with the corner resizer on, the size and the scale it stands for are
// stored; false when the option is off and nothing was stored.
bool storeResizedWindow (PluginSettingState& settings, juce::Point<int> size);

juce::String aboutText();
}
