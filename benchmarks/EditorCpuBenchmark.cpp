#include "PageTransportCpu.h"

namespace
{
// The "SEQ" page: sixteenths at 120 BPM move the playheads it draws.
void EditorPlayingAgainstStopped (benchmark::State& state)
{
    Vuvedo2AudioProcessor processor;
    PageTransportCpu::playingAgainstStopped (state, processor, 0);
}
} // namespace

// Argument: the length of each measured stretch in milliseconds; run under xvfb-run.
BENCHMARK (EditorPlayingAgainstStopped)->Arg (5000)->Iterations (3)->Unit (benchmark::kSecond);
