#include "AudioSecondsRun.h"
#include "floor/FloorProcessor.h"
#include "processor/PluginProcessor.h"

// The product against the floor in process, their processBlock called directly: what the product's own
// code costs, without a plug-in wrapper around either.
static void ProcessBlockProductAtBlockSize (benchmark::State& state)
{
    Vuvedo2AudioProcessor processor;
    AudioSecondsRun::runTenSeconds (state, processor);
}

static void ProcessBlockFloorAtBlockSize (benchmark::State& state)
{
    FloorProcessor processor;
    AudioSecondsRun::runTenSeconds (state, processor);
}

BENCHMARK (ProcessBlockProductAtBlockSize)->Arg (64)->Arg (512)->Arg (4096)->Unit (benchmark::kMillisecond);
BENCHMARK (ProcessBlockFloorAtBlockSize)->Arg (64)->Arg (512)->Arg (4096)->Unit (benchmark::kMillisecond);
