/*
 * Tests that opening the preset folder or a link hands the target to xdg-open as one exact
 * argument, so shell syntax in a name is never run. They also check that xdg-open starts detached,
 * without the host's open descriptors. FakeXdgOpen puts a script named xdg-open first on PATH that
 * records its argument and its open descriptors in files the test waits for; its lifetime brackets
 * the PATH change. Folder settings that are empty, relative or not an existing folder give a
 * result without starting anything.
 */
#include "editor/OrvMainMenuHandler.h"
#include "editor/OrvPluginMenuActions.h"
#include "editor/OrvSystemOpener.h"

#include "params/PluginSettingState.h"
#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Puts a stand-in xdg-open first on the PATH that writes the argument it was given to a file, so the test
// sees exactly what would have been opened and nothing is shown.
class FakeXdgOpen
{
public:
    // previousPath is read before PATH changes, so the destructor can restore it.
    explicit FakeXdgOpen (const ScopedTempFolder& temp)
        : bin (temp.get().getChildFile ("bin"))
        , opened (temp.get().getChildFile ("opened.txt"))
        , previousPath (std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "")
    {
        // The script writes its argument to a .part file and renames it into place, so the file
        // the test waits for appears only when complete. The descriptor listing is written first,
        // under the same name plus ".fds".
        const auto script = temp.file (
            "bin/xdg-open",
            "#!/bin/sh\nls -l /proc/$$/fd > \"$KEL2_OPENED.fds\"\nprintf '%s' \"$1\" > \"$KEL2_OPENED.part\"\n"
            "mv \"$KEL2_OPENED.part\" \"$KEL2_OPENED\"\n");
        script.setExecutePermission (true);
        setenv ("PATH", (bin.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
        setenv ("KEL2_OPENED", opened.getFullPathName().toRawUTF8(), 1);
    }

    ~FakeXdgOpen()
    {
        setenv ("PATH", previousPath.toRawUTF8(), 1);
        unsetenv ("KEL2_OPENED");
    }

    // Waits up to 3000 × 10 ms, that is 30 seconds, and deletes the file so the next call waits
    // for a new run. On timeout the file is missing and the result is an empty string.
    juce::String waitForOpenedTarget()
    {
        for (int i = 0; i < 3000 && ! opened.existsAsFile(); ++i)
            juce::Thread::sleep (10);

        const auto target = opened.loadFileAsString();
        opened.deleteFile();
        return target;
    }

    // The descriptors the stand-in had open, as "ls -l" shows them with their targets.
    juce::String descriptorsOfLastRun() const { return opened.withFileExtension ("txt.fds").loadFileAsString(); }

private:
    juce::File bin, opened;
    juce::String previousPath;
};

TEST (PresetFolderOpening, FolderNamesAreNeverRunAsCommands)
{
#if JUCE_LINUX || JUCE_BSD
    ScopedTempFolder temp ("kel2_open");
    FakeXdgOpen fake (temp);
    OrvSystemOpener opener;
    PluginSettingState settings;

    // Run by a shell, any of these names would create a marker in the working folder.
    const auto previousWorkingFolder = juce::File::getCurrentWorkingDirectory();
    // A marker made by a shell would land in the working folder, so that folder is moved to the
    // temporary one checked at the end.
    temp.get().setAsCurrentWorkingDirectory();

    // The names hold command substitution, backquotes, closed-off quotes, and a leading dash with
    // &&. The recorded argument must equal the full path exactly.
    for (const auto* name : { "a $(touch marker1) b", "c `touch marker2` d", "e'; touch marker3; 'f",
                              "g\"; touch marker4; \"h", "-i && touch marker5" })
    {
        const auto folder = temp.get().getChildFile ("presets").getChildFile (name);
        ASSERT_TRUE (folder.createDirectory()) << name;
        settings.getPresetFolderValue().setValue (folder.getFullPathName());

        EXPECT_EQ (OrvPluginMenuActions::openPresetFolder (settings, opener),
                   OrvPluginMenuActions::FolderOpening::opened)
            << name;
        EXPECT_EQ (fake.waitForOpenedTarget(), folder.getFullPathName()) << name;
    }

    previousWorkingFolder.setAsCurrentWorkingDirectory();

    for (const auto* marker : { "marker1", "marker2", "marker3", "marker4", "marker5" })
        EXPECT_FALSE (temp.get().getChildFile (marker).exists()) << marker;
#else
    GTEST_SKIP() << "xdg-open is the Linux file browser's entry";
#endif
}

juce::String childrenOfThisProcess()
{
    juce::String children;

    for (const auto& task :
         juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*", juce::File::findDirectories))
        children << task.getFile().getChildFile ("children").loadFileAsString();

    return children.trim();
}

// The browser outlives the host's calls: it gets none of the host's files and is no child of the host,
// so nothing is left to reap.
TEST (PresetFolderOpening, TheBrowserStartsDetachedWithoutTheHostsDescriptors)
{
#if JUCE_LINUX || JUCE_BSD
    ScopedTempFolder temp ("kel2_open");
    FakeXdgOpen fake (temp);
    const auto held = temp.file ("held-by-the-host.txt");
    // A descriptor held open across the call. The script's listing must not show it, but must show
    // /dev/null.
    const auto descriptor = open (held.getFullPathName().toRawUTF8(), O_RDONLY);
    ASSERT_GE (descriptor, 0);

    ASSERT_TRUE (OrvSystemOpener::open (temp.get().getFullPathName()));
    EXPECT_EQ (fake.waitForOpenedTarget(), temp.get().getFullPathName());
    close (descriptor);

    const auto descriptors = fake.descriptorsOfLastRun();
    EXPECT_TRUE (descriptors.contains ("/dev/null")) << descriptors;
    EXPECT_FALSE (descriptors.contains ("held-by-the-host")) << descriptors;
    EXPECT_EQ (childrenOfThisProcess(), "");

    const auto previousPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    // With PATH naming a missing folder no xdg-open can be found; PATH is restored right after,
    // since later code in the process reads it.
    setenv ("PATH", temp.get().getChildFile ("nothing-here").getFullPathName().toRawUTF8(), 1);
    EXPECT_FALSE (OrvSystemOpener::open (temp.get().getFullPathName())) << "no xdg-open to start";
    setenv ("PATH", previousPath.toRawUTF8(), 1);
#else
    GTEST_SKIP() << "xdg-open is the Linux file browser's entry";
#endif
}

TEST (PresetFolderOpening, UnsetOrMissingFolderOpensNothing)
{
    ScopedTempFolder temp ("kel2_open");
    FakeXdgOpen fake (temp);
    OrvSystemOpener opener;
    PluginSettingState settings;

    struct Case
    {
        juce::String setting;
        OrvPluginMenuActions::FolderOpening expected;
    };

    // Relative paths count as not set, just like an empty one. An absolute path that is missing or
    // names a file counts as not found.
    const Case cases[] = {
        { "", OrvPluginMenuActions::FolderOpening::notSet },
        { "Presets/Mine", OrvPluginMenuActions::FolderOpening::notSet },
        { "./Presets", OrvPluginMenuActions::FolderOpening::notSet },
        { temp.get().getChildFile ("gone").getFullPathName(), OrvPluginMenuActions::FolderOpening::notFound },
        { temp.file ("a-file.zip").getFullPathName(), OrvPluginMenuActions::FolderOpening::notFound }
    };

    for (const auto& c : cases)
    {
        settings.getPresetFolderValue().setValue (c.setting);
        EXPECT_EQ (OrvPluginMenuActions::openPresetFolder (settings, opener), c.expected) << c.setting;
    }

    // No case reached the fake, so it never wrote its output file.
    EXPECT_FALSE (temp.get().getChildFile ("opened.txt").exists());
}

TEST (PresetFolderOpening, LinksOpenTheirAddressesOnly)
{
#if JUCE_LINUX || JUCE_BSD
    ScopedTempFolder temp ("kel2_open");
    FakeXdgOpen fake (temp);
    OrvSystemOpener opener;

    // Indices 0 to 2 must each open the matching address, in the form toString (true) gives.
    // Indices 3 and -1 are refused.
    for (int link = 0; link < 3; ++link)
    {
        ASSERT_TRUE (OrvPluginMenuActions::openLink (link, opener));
        EXPECT_EQ (fake.waitForOpenedTarget(), OrvMainMenuHandler::links()[(size_t) link].toString (true));
    }

    EXPECT_FALSE (OrvPluginMenuActions::openLink (3, opener));
    EXPECT_FALSE (OrvPluginMenuActions::openLink (-1, opener));
#else
    GTEST_SKIP() << "xdg-open is the Linux browser's entry";
#endif
}
}
