#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>

// The product against a floor: a bare MIDI processor with as many parameters that sends the same
// sixteenths of note 60 (velocity 120, gate one half) and does nothing else. Both run ten seconds of
// audio at 48 kHz and 120 BPM in host blocks of the argument's size; "us_per_audio_s" is the CPU time
// one second of audio costs.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr double bpm = 120.0;
constexpr int seconds = 10;

class SteadyPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (true);
        info.setTimeInSamples (sample);
        info.setPpqPosition ((double) sample / sampleRate * bpm / 60.0);
        return info;
    }

    juce::int64 sample = 0;
};

class FloorProcessor : public juce::AudioProcessor
{
public:
    FloorProcessor()
        : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        for (int i = 0; i < 1373; ++i)
            addParameter (new juce::AudioParameterFloat ({ "p" + juce::String (i), 1 }, "P" + juce::String (i), 0.0f,
                                                         1.0f, 0.5f));
    }

    void prepareToPlay (double newRate, int) override { rate = newRate; }
    void releaseResources() override {}

    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override
    {
        audio.clear();
        midi.clear();

        const auto position = getPlayHead()->getPosition();
        if (! position.hasValue() || ! position->getIsPlaying())
            return;

        const auto ppq = position->getPpqPosition().orFallback (0.0);
        const auto samplesPerSixteenth = 60.0 / position->getBpm().orFallback (120.0) * rate / 4.0;
        const auto first = ppq * 4.0;
        const auto n = audio.getNumSamples();

        if (! (samplesPerSixteenth > 0.0))
            return;

        // Note-ons on the sixteenths, note-offs half a sixteenth later, both inside this block.
        for (auto k = std::ceil (first * 2.0);; k += 1.0)
        {
            const auto sample = (int) std::ceil ((k / 2.0 - first) * samplesPerSixteenth);
            if (sample >= n)
                break;
            if (sample >= 0)
                midi.addEvent (std::fmod (k, 2.0) == 0.0 ? juce::MidiMessage::noteOn (1, 60, (juce::uint8) 120)
                                                         : juce::MidiMessage::noteOff (1, 60),
                               sample);
        }
    }

    const juce::String getName() const override { return "Floor"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    double rate = sampleRate;
};

void runTenSeconds (benchmark::State& state, juce::AudioProcessor& processor)
{
    const auto blockSize = (int) state.range (0);
    const auto blocks = (int) (sampleRate * seconds) / blockSize;

    SteadyPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (64 * 1024);
    auto noteOns = 0;

    for (auto _ : state)
    {
        for (int b = 0; b < blocks; ++b)
        {
            midi.clear();
            processor.processBlock (audio, midi);
            for (const auto m : midi)
                noteOns += m.getMessage().isNoteOn();
            playHead.sample += blockSize;
        }
    }

    benchmark::DoNotOptimize (noteOns);
    const auto audioSeconds = (double) blocks * blockSize / sampleRate;
    state.counters["us_per_audio_s"] = benchmark::Counter (
        audioSeconds / 1.0e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["note_ons"] = (double) noteOns / (double) state.iterations();
}
} // namespace

static void ProcessBlockProductAtBlockSize (benchmark::State& state)
{
    Vuvedo2AudioProcessor processor;
    runTenSeconds (state, processor);
}

static void ProcessBlockFloorAtBlockSize (benchmark::State& state)
{
    FloorProcessor processor;
    runTenSeconds (state, processor);
}

BENCHMARK (ProcessBlockProductAtBlockSize)->Arg (64)->Arg (512)->Arg (4096)->Unit (benchmark::kMillisecond);
BENCHMARK (ProcessBlockFloorAtBlockSize)->Arg (64)->Arg (512)->Arg (4096)->Unit (benchmark::kMillisecond);
