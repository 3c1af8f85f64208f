#include "PageTransportCpu.h"

namespace
{
// The "MOD" page with two slots running their LFOs into the matrix.
void modPageCpuPlayingAgainstStopped (benchmark::State& state)
{
    Vuvedo2AudioProcessor processor;
    auto& params = *processor.getValueTreeState();
    const auto set = [&params] (const char* id, float plain)
    {
        auto* p = params.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    };
    set ("mod1_activeeng", 0.0f);
    set ("mod2_activeeng", 0.0f);
    set ("modmx1_src", 1.0f);
    set ("modmx1_trg", 1.0f);
    set ("modmx2_src", 2.0f);
    set ("modmx2_trg", 103.0f);

    PageTransportCpu::playingAgainstStopped (state, processor, 1);
}
} // namespace

// Argument: the length of each measured stretch in milliseconds. Goal: playing within 2 times stopped.
BENCHMARK (modPageCpuPlayingAgainstStopped)->Arg (3000)->Iterations (5)->Unit (benchmark::kMillisecond);
