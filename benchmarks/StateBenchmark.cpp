#include "processor/OrvStateXml.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// A session whose values differ from the defaults, so that no value is written in its shortest form.
std::unique_ptr<Vuvedo2AudioProcessor> makeVariedProcessor()
{
    auto processor = std::make_unique<Vuvedo2AudioProcessor>();
    juce::Random random (10);

    for (int index = 0; index < OrvValueTreeHandler::numParams; ++index)
    {
        const auto range = processor->getParamProfile().getValRange (index);
        processor->setValueToValueTree (index, range.start + random.nextFloat() * (range.end - range.start));
    }

    return processor;
}
}

// What a host does when it saves a session, and what the VST3 host asks for while setting the plug-in up.
static void StateSave (benchmark::State& state)
{
    auto processor = makeVariedProcessor();
    juce::MemoryBlock data;

    for (auto _ : state)
    {
        processor->getStateInformation (data);
        benchmark::DoNotOptimize (data.getData());
    }

    state.counters["bytes"] = (double) data.getSize();
}
BENCHMARK (StateSave)->Unit (benchmark::kMillisecond);

static void StateRestore (benchmark::State& state)
{
    juce::MemoryBlock data;
    makeVariedProcessor()->getStateInformation (data);
    Vuvedo2AudioProcessor processor;

    for (auto _ : state)
        processor.setStateInformation (data.getData(), (int) data.getSize());
}
BENCHMARK (StateRestore)->Unit (benchmark::kMillisecond);

// A preset file's session as the editor loads it: read from the archive's text, then loaded.
static void StatePresetLoad (benchmark::State& state)
{
    juce::MemoryBlock data;
    makeVariedProcessor()->getStateInformation (data);
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (data.getData()) + 8, (int) data.getSize() - 9);
    Vuvedo2AudioProcessor processor;

    for (auto _ : state)
    {
        juce::MemoryInputStream stream (text.toRawUTF8(), text.getNumBytesAsUTF8(), false);
        if (const auto element = OrvStateXml::sessionFromStream (stream, processor.getStateRootTag()))
            processor.loadStateFromElement (*element);
    }
}
BENCHMARK (StatePresetLoad)->Unit (benchmark::kMillisecond);
