#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "support/XServerAtoms.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// A host's transport: 120 bpm, playing or stopped as the benchmark says.
struct Transport : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setIsPlaying (playing.load());
        info.setTimeInSamples (samples.load());
        info.setPpqPosition ((double) samples.load() / sampleRate * 2.0);
        return info;
    }

    std::atomic<bool> playing { false };
    std::atomic<juce::int64> samples { 0 };
};

// Process CPU time over a stretch in which the message loop runs, as percent of one core.
double processCpuPercent (int milliseconds)
{
    const auto cpuStart = std::clock();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

    return 100.0 * (double) (std::clock() - cpuStart) / CLOCKS_PER_SEC / (milliseconds / 1000.0);
}

// The editor open on the MOD page in a window, two slots running their LFOs into the matrix, an audio
// thread calling the processor in real time; rounds of the transport stopped and then playing.
void modPageCpuPlayingAgainstStopped (benchmark::State& state)
{
    Vuvedo2AudioProcessor processor;
    Transport transport;
    processor.setPlayHead (&transport);
    processor.prepareToPlay (sampleRate, blockSize);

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

    createWindowManagerAtoms();
    std::unique_ptr<Vuvedo2AudioProcessorEditor> editor (
        dynamic_cast<Vuvedo2AudioProcessorEditor*> (processor.createEditor()));
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    editor->getMainPanel().getTabs().setCurrentTabIndex (1);

    std::atomic<bool> running { true };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            auto next = std::chrono::steady_clock::now();

            while (running)
            {
                buffer.clear();
                midi.clear();
                processor.processBlock (buffer, midi);

                if (transport.playing)
                    transport.samples += blockSize;

                next += std::chrono::microseconds ((int) (1.0e6 * blockSize / sampleRate));
                std::this_thread::sleep_until (next);
            }
        });

    const auto roundMs = (int) state.range (0);
    std::vector<double> stopped, playing;

    for (auto _ : state)
    {
        transport.playing = false;
        processCpuPercent (500);
        stopped.push_back (processCpuPercent (roundMs));
        transport.playing = true;
        processCpuPercent (500);
        playing.push_back (processCpuPercent (roundMs));
    }

    running = false;
    audio.join();
    editor.reset();
    processor.releaseResources();

    const auto median = [] (std::vector<double> v)
    {
        std::sort (v.begin(), v.end());
        return v[v.size() / 2];
    };

    state.counters["cpu_stopped_pct"] = median (stopped);
    state.counters["cpu_playing_pct"] = median (playing);
    state.counters["playing_over_stopped"] = median (playing) / juce::jmax (0.01, median (stopped));
}
} // namespace

// Argument: the length of each measured stretch in milliseconds. Goal: playing within 2 times stopped.
BENCHMARK (modPageCpuPlayingAgainstStopped)->Arg (3000)->Iterations (5)->Unit (benchmark::kMillisecond);
