#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A built VST3 as a host finds it once when it scans, and an instance of it put on a track.
namespace HostedInstance
{
inline std::unique_ptr<juce::PluginDescription> scannedVst3 (const juce::String& path)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, path);

    if (found.isEmpty())
        return {};

    return std::make_unique<juce::PluginDescription> (*found.getFirst());
}

inline std::unique_ptr<juce::AudioPluginInstance> create (juce::VST3PluginFormat& format,
                                                          const juce::PluginDescription* description,
                                                          int blockSize = 512)
{
    juce::String error;
    return description == nullptr ? nullptr
                                  : format.createInstanceFromDescription (*description, 48000.0, blockSize, error);
}
} // namespace HostedInstance
