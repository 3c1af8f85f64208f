#include "editor/OrvPresetMenuModel.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace OrvPresetMenu
{
namespace
{
std::string canonicalPath (const juce::File& folder)
{
    std::error_code error;
    const auto path = std::filesystem::canonical (folder.getFullPathName().toStdString(), error);
    return error ? folder.getFullPathName().toStdString() : path.string();
}

void sortByPath (juce::Array<juce::File>& files)
{
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b)
               {
                   const auto order = a.getFullPathName().compareIgnoreCase (b.getFullPathName());
                   return order != 0 ? order < 0 : a.getFullPathName() < b.getFullPathName();
               });
}

class Scanner
{
public:
    Scanner (const juce::String& current, const juce::String& pattern)
        : currentPath (current)
        , wildcard (pattern)
    {
    }

    std::vector<OrvPresetMenuEntry> scanFolder (const juce::File& folder, int depth)
    {
        std::vector<OrvPresetMenuEntry> entries;

        visited.insert (canonicalPath (folder));

        juce::Array<juce::File> folders, archives;

        for (const auto& found : juce::RangedDirectoryIterator (
                 folder, false, "*", juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
        {
            if (++itemsSeen > maxItems)
                break;

            const auto file = found.getFile();

            if (found.isDirectory())
                folders.add (file);
            else if (file.getFileName().matchesWildcard (wildcard, ! juce::File::areFileNamesCaseSensitive()))
                archives.add (file);
        }

        sortByPath (folders);
        sortByPath (archives);

        for (const auto& subfolder : folders)
        {
            if (depth == maxDepth || (subfolder.isSymbolicLink() && visited.count (canonicalPath (subfolder)) != 0))
                continue;

            OrvPresetMenuEntry entry;
            entry.name = subfolder.getFileName();
            entry.children = scanFolder (subfolder, depth + 1);
            entries.push_back (std::move (entry));
        }

        for (const auto& archive : archives)
        {
            OrvPresetMenuEntry entry;
            entry.name = archive.getFileNameWithoutExtension();
            entry.id = paths.size() + 1;
            entry.ticked = ! ticked && archive.getFullPathName() == currentPath;
            ticked = ticked || entry.ticked;
            paths.add (archive.getFullPathName());
            entries.push_back (std::move (entry));
        }

        return entries;
    }

    juce::StringArray paths;

private:
    const juce::String currentPath, wildcard;
    std::set<std::string> visited;
    int itemsSeen = 0;
    bool ticked = false;
};

void addEntries (juce::PopupMenu& menu, const std::vector<OrvPresetMenuEntry>& entries, int idOffset)
{
    for (const auto& entry : entries)
    {
        if (entry.id > 0)
        {
            menu.addItem (entry.id + idOffset, entry.name, true, entry.ticked);
            continue;
        }

        juce::PopupMenu submenu;
        addEntries (submenu, entry.children, idOffset);
        menu.addSubMenu (entry.name, submenu, ! entry.children.empty());
    }
}
}

std::optional<juce::File> folderFromSetting (const juce::String& setting)
{
    if (! juce::File::isAbsolutePath (setting))
        return {};

    return juce::File (setting);
}

OrvPresetMenuModel scan (const juce::File& folder, const juce::String& currentPath, const juce::String& wildcard)
{
    Scanner scanner (currentPath, wildcard);
    OrvPresetMenuModel model;
    model.entries = scanner.scanFolder (folder, 0);
    model.paths = std::move (scanner.paths);
    return model;
}

juce::PopupMenu toPopupMenu (const OrvPresetMenuModel& model, int idOffset)
{
    juce::PopupMenu menu;
    addEntries (menu, model.entries, idOffset);
    return menu;
}

int arrowTarget (const juce::StringArray& paths, bool forward, const juce::String& currentPath)
{
    const auto count = paths.size();

    if (count == 0)
        return 0;

    if (currentPath.isEmpty())
        return forward ? 1 : count;

    const auto index = paths.indexOf (currentPath);

    if (index < 0)
        return 1;

    if (forward)
        return index == count - 1 ? 1 : index + 2;

    return index == 0 ? count : index;
}
}
