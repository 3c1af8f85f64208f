#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/XServerAtoms.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <thread>

// The process's CPU with the plug-in's editor open on its "SEQ" page in a window, while an audio thread plays
// host blocks in real time: once with the transport running (sixteenths at 120 BPM move the playheads
// the editor draws) and once stopped, alternating within every round so both see the same machine.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int secondsPerHalf = 5;

class RealTimePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        const auto now = sample.load();
        info.setBpm (120.0);
        info.setIsPlaying (playing.load());
        info.setTimeInSamples (now);
        info.setPpqPosition ((double) now / sampleRate * 2.0);
        return info;
    }

    std::atomic<bool> playing { false };
    std::atomic<juce::int64> sample { 0 };
};

// Host blocks at the pace of a sound card, on a thread of their own.
class AudioThread
{
public:
    AudioThread (juce::AudioProcessor& p, RealTimePlayHead& head)
        : processor (p)
        , playHead (head)
    {
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    std::atomic<int> noteOns { 0 };

private:
    void run()
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (16 * 1024);
        const auto period = std::chrono::microseconds ((juce::int64) (1.0e6 * blockSize / sampleRate));
        auto next = std::chrono::steady_clock::now();

        while (running)
        {
            midi.clear();
            processor.processBlock (audio, midi);

            for (const auto m : midi)
                noteOns += m.getMessage().isNoteOn() ? 1 : 0;

            if (playHead.playing)
                playHead.sample += blockSize;

            next += period;
            std::this_thread::sleep_until (next);
        }
    }

    juce::AudioProcessor& processor;
    RealTimePlayHead& playHead;
    std::atomic<bool> running { true };
    std::thread thread;
};

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
           + 1.0e-6 * (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// CPU seconds per second of wall time while the message loop runs.
double cpuShareOver (int seconds)
{
    const auto startCpu = processCpuSeconds();
    const auto startWall = juce::Time::getMillisecondCounterHiRes();
    pumpMessages (seconds * 1000);
    return (processCpuSeconds() - startCpu) / (0.001 * (juce::Time::getMillisecondCounterHiRes() - startWall));
}

void EditorPlayingAgainstStopped (benchmark::State& state)
{
    // A bare Xvfb has no window manager to make the atoms JUCE's windows need.
    createWindowManagerAtoms();

    const auto instance = std::make_unique<Vuvedo2AudioProcessor>();
    RealTimePlayHead playHead;
    instance->setPlayHead (&playHead);
    instance->prepareToPlay (sampleRate, blockSize);

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);

    auto playing = 0.0, stopped = 0.0;
    auto notesPlaying = 0;

    {
        AudioThread audio (*instance, playHead);

        for (auto _ : state)
        {
            playHead.playing = false;
            stopped += cpuShareOver (secondsPerHalf);
            playHead.playing = true;
            const auto notesBefore = audio.noteOns.load();
            playing += cpuShareOver (secondsPerHalf);
            notesPlaying += audio.noteOns.load() - notesBefore;
        }
    }

    editor->removeFromDesktop();
    editor.reset();
    instance->releaseResources();

    const auto rounds = (double) state.iterations();
    state.counters["cpu_playing"] = playing / rounds;
    state.counters["cpu_stopped"] = stopped / rounds;
    state.counters["ratio"] = stopped > 0.0 ? playing / stopped : 0.0;
    state.counters["notes_per_s"] = notesPlaying / (rounds * secondsPerHalf);
}
} // namespace

// Each iteration is one round of both halves; run under xvfb-run.
BENCHMARK (EditorPlayingAgainstStopped)->Iterations (3)->Unit (benchmark::kSecond);
