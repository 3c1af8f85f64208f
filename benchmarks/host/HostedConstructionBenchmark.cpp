#include "HostedInstance.h"

#include <benchmark/benchmark.h>

namespace
{
// The host has scanned the plug-in already; only putting it on a track is timed.
std::unique_ptr<juce::PluginDescription> scannedVst3() { return HostedInstance::scannedVst3 (KEL2_VST3_PATH); }

std::unique_ptr<juce::AudioPluginInstance> createInstance (juce::VST3PluginFormat& format,
                                                           const juce::PluginDescription* description)
{
    return HostedInstance::create (format, description);
}
} // namespace

// What a host pays to put the plug-in on a track: the VST3 instance created and set up, including
// the state that JUCE's host reads from it, then prepared to play. An instance on another track keeps
// the module and the plug-in's shared message thread up, which would otherwise start and stop each time.
static void HostedVst3Construction (benchmark::State& state)
{
    const auto description = scannedVst3();
    juce::VST3PluginFormat format;
    const auto resident = createInstance (format, description.get());

    if (resident == nullptr)
    {
        state.SkipWithError ("the built VST3 did not load");
        return;
    }

    for (auto _ : state)
    {
        auto instance = createInstance (format, description.get());
        instance->prepareToPlay (48000.0, 512);
        benchmark::DoNotOptimize (instance.get());

        state.PauseTiming();
        instance.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (HostedVst3Construction)->Unit (benchmark::kMillisecond);

// The state a host saves with a session, through the VST3 interfaces and JUCE's host wrapping.
static void HostedVst3StateSave (benchmark::State& state)
{
    juce::VST3PluginFormat format;
    const auto instance = createInstance (format, scannedVst3().get());

    if (instance == nullptr)
    {
        state.SkipWithError ("the built VST3 did not load");
        return;
    }

    juce::MemoryBlock data;

    for (auto _ : state)
    {
        instance->getStateInformation (data);
        benchmark::DoNotOptimize (data.getData());
    }
}
BENCHMARK (HostedVst3StateSave)->Unit (benchmark::kMillisecond);
