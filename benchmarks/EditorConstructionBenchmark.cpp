#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

// A host builds the editor every time the user opens the plug-in's window; the processor stays.
static void EditorConstructAndDestroy (benchmark::State& state)
{
    Vuvedo2AudioProcessor processor;

    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        benchmark::DoNotOptimize (editor.get());
    }
}
BENCHMARK (EditorConstructAndDestroy)->Unit (benchmark::kMillisecond);
