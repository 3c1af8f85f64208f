/*
 * Scans a preset folder into a bounded tree and turns that tree into a menu model and popup menu.
 * Scanner walks the folders depth-first, listing each one with std::filesystem, deleting stale
 * save temporaries on the way and sharing one item budget and one name budget across the whole
 * walk; running out of either sets cut. ModelBuilder then walks the finished ScannedFolder tree in
 * the kind's layout and appends each file's path to model.paths as it gives the file its id, so
 * ids and paths stay aligned in menu order. fileForId and arrowTarget read that model back.
 */
#include "editor/OrvPresetMenuModel.h"

#include "editor/OrvPresetFile.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace OrvPresetMenu
{
namespace
{
namespace fs = std::filesystem;

// Names read from the folders, matching or not: a folder of millions of other files stops the scan here.
constexpr int maxNamesRead = 20 * maxItems;

// Resolves links and relative parts, so a folder reached through a link gives the same key as the
// folder already visited; when resolving fails (missing folder, no permission) the full path as
// written is used instead.
std::string canonicalPath (const juce::File& folder)
{
    std::error_code error;
    const auto path = fs::canonical (folder.getFullPathName().toStdString(), error);
    return error ? folder.getFullPathName().toStdString() : path.string();
}

// Case is ignored first; names that differ only in case are then ordered case-sensitively, so the
// order stays strict and repeatable: "A.zip" and "a.zip" tie ignoring case, then 'A' (65) sorts
// before 'a' (97).
bool pathOrder (const juce::File& a, const juce::File& b)
{
    const auto order = a.getFullPathName().compareIgnoreCase (b.getFullPathName());
    return order != 0 ? order < 0 : a.getFullPathName() < b.getFullPathName();
}

// One node of the scan: its subfolders and files are already sorted by pathOrder and already cut
// to the shared budget.
struct ScannedFolder
{
    juce::File folder;
    std::vector<ScannedFolder> subfolders;
    std::vector<juce::File> files;
};

class Scanner
{
public:
    explicit Scanner (const Kind& k)
        : kind (k)
    {
    }

    // The folder's own canonical path is recorded before its children are listed, so a link
    // further down that points back up to it is recognised and skipped.
    ScannedFolder scanTree (const juce::File& folder, int depth)
    {
        ScannedFolder scanned { folder, {}, {} };
        visited.insert (canonicalPath (folder));

        std::vector<juce::File> folders, files;
        listFolder (folder, folders, files);

        for (const auto& subfolder : folders)
        {
            // The root is depth 0, so a folder at depth 16 is listed but none of its subfolders is
            // entered. Only a subfolder that is itself a link is checked against the visited set;
            // a plain subfolder is always entered. Skipped subfolders take nothing from the
            // budget.
            if (depth == maxDepth || (subfolder.isSymbolicLink() && visited.count (canonicalPath (subfolder)) != 0))
                continue;

            // Subfolders take items before this folder's files, and the recursion spends the
            // budget inside them, so a cut drops this folder's own files before anything deeper
            // that came earlier.
            if (! takeItem())
                break;

            scanned.subfolders.push_back (scanTree (subfolder, depth + 1));
        }

        for (const auto& file : files)
        {
            if (! takeItem())
                break;

            scanned.files.push_back (file);
        }

        return scanned;
    }

    // Set when either the item budget or the name budget runs out; scan copies it into the model
    // for the menu's header line.
    bool cut = false;

private:
    // Once cut is set it stays set, so after exactly maxItems items every later call in every
    // folder returns false.
    bool takeItem()
    {
        cut = cut || itemsTaken >= maxItems;

        if (cut)
            return false;

        ++itemsTaken;
        return true;
    }

    // The name must be longer than the extension, so a file named just ".zip" never matches. The
    // comparison follows the platform: where file names ignore case, "Lead.ZIP" matches ".zip".
    bool hasExtension (const juce::String& name) const
    {
        const juce::String extension (kind.extension);

        if (name.length() <= extension.length())
            return false;

        const auto ending = name.getLastCharacters (extension.length());
        return juce::File::areFileNamesCaseSensitive() ? ending == extension : ending.equalsIgnoreCase (extension);
    }

    // Errors opening or advancing the iterator end the listing quietly with whatever was gathered;
    // folders without permission are skipped. namesRead counts every name of the whole scan,
    // hidden, foreign and deleted ones included, so at most 200000 names are read.
    void listFolder (const juce::File& folder, std::vector<juce::File>& folders, std::vector<juce::File>& files)
    {
        std::error_code error;
        fs::directory_iterator it (folder.getFullPathName().toStdString(),
                                   fs::directory_options::skip_permission_denied, error);

        for (; ! error && it != fs::directory_iterator(); it.increment (error))
        {
            if (++namesRead > maxNamesRead)
            {
                cut = true;
                break;
            }

            const auto file = folder.getChildFile (juce::String (it->path().filename().string()));

            // Checked before the hidden-name test: the temporaries start with a dot and would
            // otherwise be skipped without being removed.
            if (OrvPresetFile::isStaleTemporary (file))
                file.deleteFile();

            if (file.getFileName().startsWithChar ('.'))
                continue;

            // A failing type check yields false, so an entry whose type cannot be read is left
            // out.
            std::error_code typeError;

            // Both follow links; anything but a folder or a regular file is left out.
            if (it->is_directory (typeError))
                folders.push_back (file);
            else if (hasExtension (file.getFileName()) && it->is_regular_file (typeError))
                files.push_back (file);
        }

        // The iterator's order is unspecified, so both lists are sorted to give a stable menu.
        std::sort (folders.begin(), folders.end(), pathOrder);
        std::sort (files.begin(), files.end(), pathOrder);
    }

    // Held by reference: the Kind must outlive the Scanner, which scan ensures by building it from
    // its own argument.
    const Kind& kind;
    std::set<std::string> visited;
    int itemsTaken = 0;
    int namesRead = 0;
};

// Builds entries and model.paths together; model.firstId must already be set, since ids are
// derived from it.
class ModelBuilder
{
public:
    ModelBuilder (OrvPresetMenuModel& m, const juce::String& current)
        : model (m)
        , currentPath (current)
    {
    }

    // Recursive: each subfolder becomes a submenu of its own nested entries, placed before the
    // folder's files.
    std::vector<OrvPresetMenuEntry> nested (const ScannedFolder& scanned)
    {
        std::vector<OrvPresetMenuEntry> entries;

        for (const auto& subfolder : scanned.subfolders)
            entries.push_back (folderEntry (subfolder.folder, nested (subfolder)));

        addFiles (scanned, entries);
        return entries;
    }

    // Every folder at any depth below the root becomes a direct submenu holding only its own
    // files, sorted by full path so a folder's subfolders follow it: root/A, root/A/B and root/C
    // give submenus A, B and C in that order, then the root's files.
    std::vector<OrvPresetMenuEntry> flat (const ScannedFolder& root)
    {
        std::vector<const ScannedFolder*> below;
        collect (root, below);
        std::sort (below.begin(), below.end(),
                   [] (const ScannedFolder* a, const ScannedFolder* b) { return pathOrder (a->folder, b->folder); });

        std::vector<OrvPresetMenuEntry> entries;

        for (const auto* folder : below)
        {
            std::vector<OrvPresetMenuEntry> items;
            addFiles (*folder, items);
            entries.push_back (folderEntry (folder->folder, std::move (items)));
        }

        addFiles (root, entries);
        return entries;
    }

private:
    // Pre-order collection of pointers into the tree; they stay valid because the tree is not
    // changed while the builder uses them.
    static void collect (const ScannedFolder& folder, std::vector<const ScannedFolder*>& below)
    {
        for (const auto& subfolder : folder.subfolders)
        {
            below.push_back (&subfolder);
            collect (subfolder, below);
        }
    }

    static OrvPresetMenuEntry folderEntry (const juce::File& folder, std::vector<OrvPresetMenuEntry> children)
    {
        OrvPresetMenuEntry entry;
        entry.name = folder.getFileName();
        entry.children = std::move (children);
        return entry;
    }

    // The id is firstId plus the number of paths added so far: with firstId 1006, the third file
    // listed gets 1008 and its path sits at paths[2]. Only the first file whose full path equals
    // currentPath exactly is ticked.
    void addFiles (const ScannedFolder& scanned, std::vector<OrvPresetMenuEntry>& entries)
    {
        for (const auto& file : scanned.files)
        {
            OrvPresetMenuEntry entry;
            entry.name = file.getFileNameWithoutExtension();
            entry.id = model.firstId + model.paths.size();
            entry.ticked = ! ticked && file.getFullPathName() == currentPath;
            ticked = ticked || entry.ticked;
            model.paths.add (file.getFullPathName());
            entries.push_back (std::move (entry));
        }
    }

    OrvPresetMenuModel& model;
    const juce::String currentPath;
    bool ticked = false;
};

// An id of 0 marks a folder; a folder with no children is added as a disabled submenu.
void addEntries (juce::PopupMenu& menu, const std::vector<OrvPresetMenuEntry>& entries)
{
    for (const auto& entry : entries)
    {
        if (entry.id > 0)
        {
            menu.addItem (entry.id, entry.name, true, entry.ticked);
            continue;
        }

        juce::PopupMenu submenu;
        addEntries (submenu, entry.children);
        menu.addSubMenu (entry.name, submenu, ! entry.children.empty());
    }
}
}

// Only checks the path's form; whether the folder exists is left to the caller.
std::optional<juce::File> folderFromSetting (const juce::String& setting)
{
    if (! juce::File::isAbsolutePath (setting))
        return {};

    return juce::File (setting);
}

// The root is scanned at depth 0, and the cut flag is taken before the model is built.
OrvPresetMenuModel scan (const juce::File& folder, const juce::String& currentPath, const Kind& kind)
{
    Scanner scanner (kind);
    const auto tree = scanner.scanTree (folder, 0);

    OrvPresetMenuModel model;
    model.firstId = kind.firstId;
    model.cut = scanner.cut;

    ModelBuilder builder (model, currentPath);
    model.entries = kind.layout == Layout::flat ? builder.flat (tree) : builder.nested (tree);
    return model;
}

juce::PopupMenu toPopupMenu (const OrvPresetMenuModel& model)
{
    juce::PopupMenu menu;
    addEntries (menu, model.entries);

    if (model.cut)
    {
        menu.addSeparator();
        menu.addSectionHeader (cutMenuText);
    }

    return menu;
}

// The index is checked against paths and the path checked to be absolute, then the file is checked
// again to still be a regular file, since it may have changed since the scan. With firstId 1006,
// id 1006 reads paths[0].
juce::File fileForId (const OrvPresetMenuModel& model, int id)
{
    const auto index = id - model.firstId;

    if (! juce::isPositiveAndBelow (index, model.paths.size()) || ! juce::File::isAbsolutePath (model.paths[index]))
        return {};

    const juce::File file (model.paths[index]);
    return OrvPresetFile::isRegularFile (file) ? file : juce::File();
}

// Ids here are index + 1, matching the session presets' first id of 1. With three paths: from
// index 2 forward gives 1 (around), from index 0 back gives 3, from index 1 forward gives 3; a
// path not in the list gives 1.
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
