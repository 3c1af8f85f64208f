#pragma once

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/XServerAtoms.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// The process's CPU with the plug-in's editor open on one page in a window, while an audio thread plays host
// blocks in real time: once with the transport stopped and once playing at 120 BPM, alternating within every
// round so both see the same machine. The benchmark's argument is each measured stretch in milliseconds;
// every stretch follows half a second in which the page settles into its new state.
namespace PageTransportCpu
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int settleMs = 500;

// A host's transport: 120 BPM in 4/4, its position running on only while it plays.
struct Transport : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        const auto now = samples.load();
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setIsPlaying (playing.load());
        info.setTimeInSamples (now);
        info.setPpqPosition ((double) now / sampleRate * 2.0);
        return info;
    }

    std::atomic<bool> playing { false };
    std::atomic<juce::int64> samples { 0 };
};

// Host blocks at the pace of a sound card, on a thread of their own.
class AudioThread
{
public:
    AudioThread (juce::AudioProcessor& p, Transport& t)
        : processor (p)
        , transport (t)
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
            audio.clear();
            midi.clear();
            processor.processBlock (audio, midi);

            for (const auto m : midi)
                noteOns += m.getMessage().isNoteOn() ? 1 : 0;

            if (transport.playing)
                transport.samples += blockSize;

            next += period;
            std::this_thread::sleep_until (next);
        }
    }

    juce::AudioProcessor& processor;
    Transport& transport;
    std::atomic<bool> running { true };
    std::thread thread;
};

inline double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
        + 1.0e-6 * (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// Process CPU while the message loop runs, as percent of one core.
inline double cpuPercentOver (int milliseconds)
{
    const auto startCpu = processCpuSeconds();
    const auto startWall = juce::Time::getMillisecondCounterHiRes();
    pumpMessages (milliseconds);
    return 100.0 * (processCpuSeconds() - startCpu) / (0.001 * (juce::Time::getMillisecondCounterHiRes() - startWall));
}

inline double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the rounds with the editor on the page at tabIndex; the processor comes set up as the page needs it.
inline void playingAgainstStopped (benchmark::State& state, Vuvedo2AudioProcessor& processor, int tabIndex)
{
    Transport transport;
    processor.setPlayHead (&transport);
    processor.prepareToPlay (sampleRate, blockSize);

    // A bare Xvfb has no window manager to make the atoms JUCE's windows need.
    createWindowManagerAtoms();
    std::unique_ptr<Vuvedo2AudioProcessorEditor> editor (
        dynamic_cast<Vuvedo2AudioProcessorEditor*> (processor.createEditor()));
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    editor->getMainPanel().getTabs().setCurrentTabIndex (tabIndex);

    const auto stretchMs = (int) state.range (0);
    std::vector<double> stopped, playing;
    auto notesPlaying = 0;

    {
        AudioThread audio (processor, transport);

        for (auto _ : state)
        {
            transport.playing = false;
            pumpMessages (settleMs);
            stopped.push_back (cpuPercentOver (stretchMs));
            transport.playing = true;
            pumpMessages (settleMs);
            const auto notesBefore = audio.noteOns.load();
            playing.push_back (cpuPercentOver (stretchMs));
            notesPlaying += audio.noteOns.load() - notesBefore;
        }
    }

    editor->removeFromDesktop();
    editor.reset();
    processor.releaseResources();

    state.counters["cpu_stopped_pct"] = median (stopped);
    state.counters["cpu_playing_pct"] = median (playing);
    state.counters["playing_over_stopped"] = median (playing) / juce::jmax (0.01, median (stopped));
    state.counters["notes_per_s"] = notesPlaying / (0.001 * stretchMs * (double) state.iterations());
}
} // namespace PageTransportCpu
