/*
 * Tests the preset menu model built from a folder of files. P::scan walks the folder into a model
 * whose paths list holds each listed file in menu-id order. P::toPopupMenu turns that model into a
 * popup menu, which describeMenu flattens into text lines: "> name" for a submenu, two spaces of
 * indent per level, "id name" for an item, "[x]" for the tick and "(off)" for a disabled entry.
 * P::fileForId and P::arrowTarget map ids and arrow presses back to files. OrvMainMenuHandler is
 * tested on top of the model: it keeps the paths of the last menu it built and hands them out by
 * id.
 */
#include "editor/OrvMainMenuHandler.h"
#include "editor/OrvPresetMenuModel.h"

#include "editor/MenuItems.h"
#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace P = OrvPresetMenu;

// Traced from the expected lines, folders come before files at every level and sort without regard
// to case, so A comes before b. Ids are given depth first, so w inside A/deeper gets 1 and a at
// the root gets 4. notes.txt, upper.ZIP and the dot-named entries do not appear, and an empty
// folder shows as a disabled submenu.
TEST (PresetMenu, SubfoldersFirstInCaseBlindOrderAndIdsDepthFirst)
{
    ScopedTempFolder temp ("kel2_presets");
    const auto& root = temp.get();
    temp.file ("z.zip");
    const auto a = temp.file ("a.zip");
    temp.file ("b/y.zip");
    temp.file ("A/x.zip");
    temp.file ("A/deeper/w.zip");
    temp.file ("notes.txt");
    temp.file (".hidden.zip");
    temp.file (".hiddenFolder/h.zip");
    temp.file ("upper.ZIP");
    root.getChildFile ("c-empty").createDirectory();

    // a is passed as the current preset, so its line alone carries the tick.
    const auto model = P::scan (root, a.getFullPathName());
    const std::vector<std::string> expected { "> A",   "  > deeper",      "    1 w", "  2 x", "> b",
                                              "  3 y", "> c-empty (off)", "4 a [x]", "5 z" };

    EXPECT_EQ (describeMenu (P::toPopupMenu (model)), expected);
    // paths is indexed by id minus one: paths[0] holds id 1 (w) and paths[3] holds id 4 (a).
    ASSERT_EQ (model.paths.size(), 5);
    EXPECT_EQ (model.paths[0], root.getChildFile ("A/deeper/w.zip").getFullPathName());
    EXPECT_EQ (model.paths[3], a.getFullPathName());
}

TEST (PresetMenu, OnlyAnExactPathIsTickedAndOnlyOnce)
{
    ScopedTempFolder temp ("kel2_presets");
    const auto a = temp.file ("a.zip");
    temp.file ("b.zip");

    // Each current path differs from a's own: an empty one, a change of case, a file outside the
    // folder, and a's path with a trailing slash. Since only an exact match ticks, no line may
    // carry the tick.
    for (const auto& current :
         { juce::String(), a.getFullPathName().toUpperCase(),
           temp.get().getSiblingFile ("elsewhere.zip").getFullPathName(), a.getFullPathName() + "/" })
        for (const auto& line : describeMenu (P::toPopupMenu (P::scan (temp.get(), current))))
            EXPECT_EQ (line.find ("[x]"), std::string::npos) << current;
}

TEST (PresetMenu, LinksBackUpTheTreeAreLeftOutAndDepthIsBounded)
{
    ScopedTempFolder temp ("kel2_presets");
    const auto& root = temp.get();
    temp.file ("sub/p.zip");
    // sub/loop points back at the root that is already being walked, and it is absent from the
    // expected lines.
    ASSERT_EQ (
        symlink (root.getFullPathName().toRawUTF8(), root.getChildFile ("sub/loop").getFullPathName().toRawUTF8()), 0);
    // alias points at sub and sorts before it, so alias is walked first and sub is still listed on
    // its own, giving p twice with ids 1 and 2.
    ASSERT_EQ (symlink (root.getChildFile ("sub").getFullPathName().toRawUTF8(),
                        root.getChildFile ("alias").getFullPathName().toRawUTF8()),
               0);

    const auto model = P::scan (root, {});
    const std::vector<std::string> expected { "> alias", "  1 p", "> sub", "  2 p" };
    EXPECT_EQ (describeMenu (P::toPopupMenu (model)), expected) << "a link to a folder not yet listed is followed once";

    ScopedTempFolder deep ("kel2_presets");
    juce::String path;

    // Twenty nested folders with one file each: d1/p1.zip, then d1/d2/p2.zip, and so on.
    for (int depth = 1; depth <= 20; ++depth)
    {
        path << "d" << depth << "/";
        deep.file (path + "p" + juce::String (depth) + ".zip");
    }

    const auto deepModel = P::scan (deep.get(), {});
    ASSERT_EQ (deepModel.paths.size(), P::maxDepth);
    // Folders sort before files, so the deepest listed file comes first. Both checks together mean
    // the levels d1 to d16 are listed, one file each.
    EXPECT_TRUE (deepModel.paths[0].endsWith ("p16.zip"));
}

TEST (PresetMenu, AHugeFolderListsTheFirstItemsInOrderAndSaysItWasCut)
{
    ScopedTempFolder temp ("kel2_presets");
    EXPECT_FALSE (P::scan (temp.get(), {}).cut);

    // Padding to five digits makes name order match number order, so p00000 is first and the last
    // kept name, p09999, shows that the first maxItems names are the ones kept.
    for (int i = 0; i < P::maxItems + 50; ++i)
        temp.get().getChildFile ("p" + juce::String (i).paddedLeft ('0', 5) + ".zip").create();

    const auto model = P::scan (temp.get(), {});
    ASSERT_EQ (model.paths.size(), P::maxItems);
    EXPECT_TRUE (model.cut);
    EXPECT_TRUE (model.paths[0].endsWith ("p00000.zip"));
    EXPECT_TRUE (model.paths[P::maxItems - 1].endsWith ("p09999.zip"));

    const auto lines = describeMenu (P::toPopupMenu (model));
    ASSERT_GE (lines.size(), 2u);
    // The cut shows as a separator "-" and then a closing item with id 0, outside the 1-based
    // range of paths, that carries P::cutMenuText.
    EXPECT_EQ (lines[lines.size() - 2], "-");
    EXPECT_EQ (lines.back(), std::string ("0 ") + P::cutMenuText);
}

// A named pipe called "*.zip" would block the message thread for ever in open().
TEST (PresetMenu, OnlyRegularFilesAreListedOrHandedOut)
{
    ScopedTempFolder temp ("kel2_presets");
    const auto& root = temp.get();
    const auto a = temp.file ("a.zip");
    // The folder holds a fifo, a link to a and a link to a missing file; only a and link are
    // listed, so a link to a regular file counts.
    ASSERT_EQ (mkfifo (root.getChildFile ("pipe.zip").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (symlink (a.getFullPathName().toRawUTF8(), root.getChildFile ("link.zip").getFullPathName().toRawUTF8()),
               0);
    ASSERT_EQ (symlink ("/nowhere/gone.zip", root.getChildFile ("dead.zip").getFullPathName().toRawUTF8()), 0);

    auto model = P::scan (root, {});
    const std::vector<std::string> expected { "1 a", "2 link" };
    EXPECT_EQ (describeMenu (P::toPopupMenu (model)), expected);

    a.deleteFile();
    ASSERT_EQ (mkfifo (a.getFullPathName().toRawUTF8(), 0600), 0);
    // fileForId checks the file again at lookup: once a has been replaced by a pipe, id 1 gives an
    // empty File.
    EXPECT_EQ (P::fileForId (model, 1), juce::File()) << "a pipe put in a listed file's place";

    OrvMainMenuHandler handler;
    // With a now a pipe and link pointing at it, this fresh list has no regular file, so id 1
    // finds nothing and path keeps its value.
    handler.getMyPresetPopupMenu (root.getFullPathName(), {});
    juce::String path = "unchanged";
    EXPECT_EQ (handler.getFileForLoadingPreset (1, path), juce::File());
    EXPECT_EQ (path, "unchanged");
}

TEST (PresetMenu, EnvelopeAndStepLfoFoldersListEveryFolderBelowAsASubmenuFromId1006)
{
    for (const auto& kind : { P::envelopePresets, P::stepLfoPresets })
    {
        // Each kind has its own extension, so other.zip and the hidden Lead/.h are not listed.
        const juce::String ext (kind.extension);
        ScopedTempFolder temp ("kel2_presets");
        temp.file ("b" + ext);
        temp.file ("A" + ext);
        temp.file ("Lead/x" + ext);
        temp.file ("Lead/Soft/y" + ext);
        temp.file ("Lead/.h" + ext);
        temp.file ("other.zip");
        temp.get().getChildFile ("Empty").createDirectory();

        const auto model = P::scan (temp.get(), {}, kind);
        // Soft stands at the top level after Lead's items instead of inside Lead, and ids run from
        // 1006 to 1009.
        const std::vector<std::string> expected { "> Empty (off)", "> Lead", "  1006 x", "> Soft",
                                                  "  1007 y",      "1008 A", "1009 b" };
        EXPECT_EQ (describeMenu (P::toPopupMenu (model)), expected) << ext;
        EXPECT_EQ (P::fileForId (model, 1008), temp.get().getChildFile ("A" + ext)) << ext;
        // 1005 and 1010 lie just outside that range and give an empty File.
        EXPECT_EQ (P::fileForId (model, 1005), juce::File()) << ext;
        EXPECT_EQ (P::fileForId (model, 1010), juce::File()) << ext;
    }
}

// A save that was killed leaves its hidden temporary behind; the next scan removes it once it is old.
TEST (PresetMenu, AScanRemovesStaleSaveTemporaries)
{
    ScopedTempFolder temp ("kel2_presets");
    // Only the old files shaped like .orvsave-….tmp go, including one in a subfolder. The fresh
    // one with the same shape stays, and so does the old file with another shape.
    const auto stale = temp.file (".orvsave-1a2b3c4d.tmp");
    const auto deeper = temp.file ("sub/.orvsave-00000001.tmp");
    const auto fresh = temp.file (".orvsave-5e6f7a8b.tmp");
    const auto foreign = temp.file (".orvsave-notes.txt");
    // One hour back is old enough for the scan to remove the file.
    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);

    for (const auto& file : { stale, deeper, foreign })
        ASSERT_TRUE (file.setLastModificationTime (old));

    P::scan (temp.get(), {});
    EXPECT_FALSE (stale.exists());
    EXPECT_FALSE (deeper.exists());
    EXPECT_TRUE (fresh.exists()) << "a save may be writing it right now";
    EXPECT_TRUE (foreign.exists());
}

TEST (PresetMenu, AFolderSettingMustBeAFullPath)
{
    // The empty setting and every relative form give no folder, so only a path from the root is
    // accepted.
    for (const auto* setting : { "", "Presets", "Presets/Mine", "./Presets", "../Presets" })
        EXPECT_FALSE (P::folderFromSetting (setting).has_value()) << setting;

    EXPECT_EQ (P::folderFromSetting ("/var/presets"), juce::File ("/var/presets"));

    OrvMainMenuHandler handler;
    // With a relative setting the handler builds an empty menu, and with an empty setting the
    // arrow returns 0.
    EXPECT_EQ (handler.getMyPresetPopupMenu ("Presets", {}).getNumItems(), 0);
    EXPECT_EQ (handler.presetSelectArrow (true, {}, ""), 0);
}

TEST (PresetMenu, ArrowsWrapAroundAndStartFromTheEnds)
{
    const juce::StringArray paths { "/p/1.zip", "/p/2.zip", "/p/3.zip" };

    struct Case
    {
        bool forward;
        const char* current;
        int expected;
    };

    // Ids are 1-based. Forward from nothing goes to 1 and backward to 3, and both ends wrap, so
    // forward from 3.zip gives 1. A current path that is not in the list gives 1 in either
    // direction.
    const Case cases[] = { { true, "", 1 },         { false, "", 3 },         { true, "/p/1.zip", 2 },
                           { true, "/p/3.zip", 1 }, { false, "/p/1.zip", 3 }, { false, "/p/3.zip", 2 },
                           { true, "/q/x.zip", 1 }, { false, "/q/x.zip", 1 } };

    for (const auto& c : cases)
        EXPECT_EQ (P::arrowTarget (paths, c.forward, c.current), c.expected) << c.forward << " " << c.current;

    // An empty list has no target, so the result is 0.
    EXPECT_EQ (P::arrowTarget ({}, true, ""), 0);
    EXPECT_EQ (P::arrowTarget ({}, false, "/p/1.zip"), 0);
}

TEST (PresetMenu, PresetIdsOfTheLastListBuiltOnly)
{
    ScopedTempFolder temp ("kel2_presets");
    const auto a = temp.file ("a.zip");
    const auto b = temp.file ("b.zip");

    OrvMainMenuHandler handler;
    handler.getMyPresetPopupMenu (temp.get().getFullPathName(), {});
    ASSERT_EQ (handler.getPresetPaths().size(), 2);

    juce::String path = "unchanged";
    // A found id also writes the file's full path into the out-parameter.
    EXPECT_EQ (handler.getFileForLoadingPreset (2, path), b);
    EXPECT_EQ (path, b.getFullPathName());

    b.deleteFile();

    // b was deleted, so id 2 fails the recheck, and 0, 3 and -1 are out of range; each leaves path
    // as it was.
    for (const auto id : { 0, 2, 3, -1 })
    {
        path = "unchanged";
        EXPECT_EQ (handler.getFileForLoadingPreset (id, path), juce::File()) << id;
        EXPECT_EQ (path, "unchanged") << id;
    }

    // With b gone the arrow sees only a, and forward from a wraps back to id 1.
    EXPECT_EQ (handler.presetSelectArrow (true, a.getFullPathName(), temp.get().getFullPathName()), 1)
        << "wraps in a list of one";
}
}
