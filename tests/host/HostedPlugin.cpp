/*
 * Loads the built plug-in through JUCE's hosting formats. Each loader sets up its format and
 * passes a path or URI to one helper, which creates an instance of the first type the format
 * reports there. An empty pointer means nothing was found or creation failed.
 */
#include "HostedPlugin.h"

namespace
{
std::unique_ptr<juce::AudioPluginInstance> load (juce::AudioPluginFormat& format, const juce::String& fileOrIdentifier,
                                                 double sampleRate, int blockSize)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, fileOrIdentifier);

    if (found.isEmpty())
        return {};

    juce::String error;
    // The error text is dropped, so callers see only the empty pointer.
    auto instance = format.createInstanceFromDescription (*found.getFirst(), sampleRate, blockSize, error);
    return instance;
}
} // namespace

namespace HostedPlugin
{
std::unique_ptr<juce::AudioPluginInstance> loadVst3 (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    return load (format, KEL2_VST3_PATH, sampleRate, blockSize);
}

std::unique_ptr<juce::AudioPluginInstance> loadLv2 (double sampleRate, int blockSize)
{
    // JUCE finds LV2 plug-ins by URI on the LV2 search path; only the freshly built bundle may answer.
    const auto bundleParent = juce::File (KEL2_LV2_PATH).getParentDirectory().getFullPathName();
    // Overwrites any inherited LV2_PATH for the rest of the process.
    setenv ("LV2_PATH", bundleParent.toRawUTF8(), 1);
    juce::LV2PluginFormat format;
    format.searchPathsForPlugins ({ bundleParent }, false, false);
    return load (format, KEL2_LV2_URI, sampleRate, blockSize);
}
} // namespace HostedPlugin
