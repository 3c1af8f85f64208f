#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

// A host builds the processor on its UI thread, often while scanning many plug-ins.
static void ProcessorConstructAndDestroy (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto processor = std::make_unique<Vuvedo2AudioProcessor>();
        benchmark::DoNotOptimize (processor.get());
    }
}
BENCHMARK (ProcessorConstructAndDestroy)->Unit (benchmark::kMillisecond);
