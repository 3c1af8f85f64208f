#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// The preset folder as the Preset menu lists it: subfolders first, then the folder's own archives, each
// group in path order ignoring case, hidden entries left out. Preset ids count depth-first in menu
// order from 1, and the paths list holds the file of each id at index id - 1.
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
};

namespace OrvPresetMenu
{
// Bounds on a folder tree the user may have filled with anything, links back up included.
constexpr int maxDepth = 16;
constexpr int maxItems = 10000;

// The preset folder from its setting; a relative or empty path is no folder set.
std::optional<juce::File> folderFromSetting (const juce::String& setting);

// Ticks the first file whose full path equals the current path exactly. A link to a folder already
// listed (one above it, above all) is left out. The wildcard picks the preset files of a kind.
OrvPresetMenuModel scan (const juce::File& folder, const juce::String& currentPath,
                         const juce::String& wildcard = "*.zip");

// Folders become submenus (disabled when empty), files items with their ids moved by the offset.
juce::PopupMenu toPopupMenu (const OrvPresetMenuModel& model, int idOffset = 0);

// The id of the preset an arrow moves to, 0 for none: with no current preset, forward gives the first
// and back the last; from a preset outside the list, the first; past either end, around to the other.
int arrowTarget (const juce::StringArray& paths, bool forward, const juce::String& currentPath);
}
