#include "editor/OrvMainMenuHandler.h"
#include "editor/OrvPluginMenuActions.h"
#include "editor/OrvSystemOpener.h"

#include "params/PluginSettingState.h"
#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Puts a stand-in xdg-open first on the PATH that writes the argument it was given to a file, so the test
// sees exactly what would have been opened and nothing is shown.
class FakeXdgOpen
{
public:
    explicit FakeXdgOpen (const ScopedTempFolder& temp)
        : bin (temp.get().getChildFile ("bin"))
        , opened (temp.get().getChildFile ("opened.txt"))
        , previousPath (std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "")
    {
        const auto script = temp.file (
            "bin/xdg-open",
            "#!/bin/sh\nprintf '%s' \"$1\" > \"$KEL2_OPENED.part\"\nmv \"$KEL2_OPENED.part\" \"$KEL2_OPENED\"\n");
        script.setExecutePermission (true);
        setenv ("PATH", (bin.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
        setenv ("KEL2_OPENED", opened.getFullPathName().toRawUTF8(), 1);
    }

    ~FakeXdgOpen()
    {
        setenv ("PATH", previousPath.toRawUTF8(), 1);
        unsetenv ("KEL2_OPENED");
    }

    juce::String waitForOpenedTarget()
    {
        for (int i = 0; i < 500 && ! opened.existsAsFile(); ++i)
            juce::Thread::sleep (10);

        const auto target = opened.loadFileAsString();
        opened.deleteFile();
        return target;
    }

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
    temp.get().setAsCurrentWorkingDirectory();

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

    EXPECT_FALSE (temp.get().getChildFile ("opened.txt").exists());
}

TEST (PresetFolderOpening, LinksOpenTheirAddressesOnly)
{
#if JUCE_LINUX || JUCE_BSD
    ScopedTempFolder temp ("kel2_open");
    FakeXdgOpen fake (temp);
    OrvSystemOpener opener;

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
