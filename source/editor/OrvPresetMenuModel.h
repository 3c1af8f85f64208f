#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// The preset folders of the three preset kinds as their menus list them. One scan serves all: it lists
// folders and regular files whose names end in the kind's extension (never a pipe or a device, which would
// block the thread that opens it), leaves hidden entries out (our save temporaries among them), sorts each
// folder's entries by path ignoring case and stops at maxItems entries, marking the listing as cut.
//
// - scan (folder, currentPath, kind): the listing as a menu model; ids count from the kind's first id in
//   menu order, and paths[id - firstId] is the file of an id.
// - toPopupMenu (model): the menu of a model, with a header line at the end when the listing was cut.
// - fileForId (model, id): the file of an id when it is still a regular file, else an empty file.
// - folderFromSetting (setting): the folder of a folder setting; a relative or empty path is none.
// - arrowTarget: the session presets' arrows.
struct OrvPresetMenuEntry
{
    juce::String name;
    int id = 0; // 0 for a folder
    bool ticked = false;
    std::vector<OrvPresetMenuEntry> children;
};

struct OrvPresetMenuModel
{
    std::vector<OrvPresetMenuEntry> entries;
    juce::StringArray paths;
    int firstId = 1;
    bool cut = false;
};

namespace OrvPresetMenu
{
// Bounds on a folder tree the user may have filled with anything, links back up included.
constexpr int maxDepth = 16;
constexpr int maxItems = 10000;

constexpr const char* cutMenuText = "Only the first 10000 entries are listed";

enum class Layout
{
    nested, // subfolders as nested submenus, before the folder's own files
    flat // every folder below as a submenu of the menu itself, in path order, then the folder's own files
};

struct Kind
{
    const char* extension;
    int firstId;
    Layout layout;
};

constexpr Kind sessionPresets { ".zip", 1, Layout::nested };
constexpr Kind envelopePresets { ".orvgrx", 1006, Layout::flat };
constexpr Kind stepLfoPresets { ".orvwbnr3", 1006, Layout::flat };

std::optional<juce::File> folderFromSetting (const juce::String& setting);

// Ticks the first file whose full path equals the current path exactly. A link to a folder already
// listed (one above it, above all) is left out. Stale save temporaries of the folder are removed.
OrvPresetMenuModel scan (const juce::File& folder, const juce::String& currentPath, const Kind& kind = sessionPresets);

// Folders become submenus (an empty one shows disabled), files items with their ids.
juce::PopupMenu toPopupMenu (const OrvPresetMenuModel& model);

juce::File fileForId (const OrvPresetMenuModel& model, int id);

// The id of the preset an arrow moves to, 0 for none: with no current preset, forward gives the first
// and back the last; from a preset outside the list, the first; past either end, around to the other.
int arrowTarget (const juce::StringArray& paths, bool forward, const juce::String& currentPath);
}
