#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Where the settings file and the default preset folders live on this platform.
namespace SettingsLocations
{
// Storage options of the per-user settings file, ready for juce::ApplicationProperties.
juce::PropertiesFile::Options settingsFileOptions();

// Folder under which the default preset folders are placed.
juce::File presetFolderRoot();
}
