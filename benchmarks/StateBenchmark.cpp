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

// Hostile documents that the readers refuse at a limit, through both of them (the host's binary form and the
// clipboard's text), beside StateRestore's whole session: nesting far too deep, an element with far too many
// attributes, far too many elements, text beyond the size limit.
static void StateRefuseHostile (benchmark::State& state)
{
    juce::MemoryOutputStream wide;
    wide << "<VUVEDO2";
    for (int i = 0; i < 200000; ++i)
        wide << " a" << i << "=\"1\"";
    wide << "/>";

    const juce::String documents[] = {
        "<VUVEDO2>" + juce::String::repeatedString ("<a>", 300000) + juce::String::repeatedString ("</a>", 300000)
            + "</VUVEDO2>",
        wide.toString(),
        "<VUVEDO2>" + juce::String::repeatedString ("<snap1/>", 100000) + "</VUVEDO2>",
        juce::String::repeatedString (" ", OrvStateXml::maxTextBytes) + "<VUVEDO2 global_swg=\"2\"/>",
    };

    const auto& text = documents[state.range (0)];
    juce::MemoryBlock data;
    juce::MemoryOutputStream out (data, false);
    out.writeInt ((int) OrvStateXml::binaryMagic);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out << text;
    out.writeByte (0);
    out.flush();

    Vuvedo2AudioProcessor processor;

    for (auto _ : state)
    {
        processor.setStateFromText (text);
        processor.setStateInformation (data.getData(), (int) data.getSize());
    }

    state.counters["bytes"] = (double) text.getNumBytesAsUTF8();
}
BENCHMARK (StateRefuseHostile)->DenseRange (0, 3)->Unit (benchmark::kMillisecond);
