#include "params/SettingsLocations.h"

namespace SettingsLocations
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
// JUCE's own Linux folders ignore the XDG variables, so they are resolved here.
juce::File xdgFolder (const char* variable, const char* fallbackInHome)
{
    const auto path = juce::SystemStats::getEnvironmentVariable (variable, {});

    // XDG base directories must be absolute; a relative value is ignored.
    if (path.isNotEmpty() && juce::File::isAbsolutePath (path))
        return juce::File (path);

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (fallbackInHome);
}
}
#endif

juce::PropertiesFile::Options settingsFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "ORV-KEL2";
    options.filenameSuffix = "ini";
    options.osxLibrarySubFolder = "Application Support";

#if JUCE_LINUX || JUCE_BSD
    // JUCE takes an absolute folder name as it is, for the per-user and the all-users file alike,
    // so on Linux both name this one file and there is no separate all-users file.
    options.folderName = xdgFolder ("XDG_CONFIG_HOME", ".config").getChildFile ("ORV-Darurer").getFullPathName();
#else
    options.folderName = "ORV-Darurer";
#endif

    return options;
}

juce::File presetFolderRoot()
{
#if JUCE_LINUX || JUCE_BSD
    // The system-wide data folder is not writable by the user here, so presets belong to the user's data folder.
    return xdgFolder ("XDG_DATA_HOME", ".local/share");
#else
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
#endif
}
}
