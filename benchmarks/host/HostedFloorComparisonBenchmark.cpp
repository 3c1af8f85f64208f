#include "../AudioSecondsRun.h"
#include "HostedInstance.h"

// The product against the floor as a host plays them: both built VST3s loaded through JUCE's hosting
// classes, so that each pays the wrapper's per-block work (parameter queues over as many parameters,
// event conversion, the transport handed over) on top of its own.
namespace
{
void playHosted (benchmark::State& state, const juce::String& path)
{
    juce::VST3PluginFormat format;
    const auto description = HostedInstance::scannedVst3 (path);
    const auto instance = HostedInstance::create (format, description.get(), (int) state.range (0));

    if (instance == nullptr)
    {
        state.SkipWithError ("the built VST3 did not load");
        return;
    }

    AudioSecondsRun::runTenSeconds (state, *instance);
    instance->releaseResources();
}
} // namespace

static void HostedProductAtBlockSize (benchmark::State& state) { playHosted (state, KEL2_VST3_PATH); }
static void HostedFloorAtBlockSize (benchmark::State& state) { playHosted (state, KEL2_FLOOR_VST3_PATH); }

BENCHMARK (HostedProductAtBlockSize)->Arg (64)->Arg (512)->Arg (4096)->Unit (benchmark::kMillisecond);
BENCHMARK (HostedFloorAtBlockSize)->Arg (64)->Arg (512)->Arg (4096)->Unit (benchmark::kMillisecond);
