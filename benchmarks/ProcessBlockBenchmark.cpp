#include "modulation/OrvMod2_EngineBase.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
class RunningPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (true);
        info.setTimeInSamples (sample);
        info.setPpqPosition ((double) sample / 48000.0 * 2.0);
        return info;
    }

    juce::int64 sample = 0;
};

// A moving modulation signal in place of a modulator kind, which the kinds' own benchmarks measure:
// a value that rises from block to block, once a second.
class RampSignal : public OrvMod2_EngineBase
{
public:
    using OrvMod2_EngineBase::OrvMod2_EngineBase;
    using OrvMod2_EngineBase::processBlock;

    void prepare (juce::dsp::ProcessSpec& newSpec) override { spec = newSpec; }
    void initialize() override {}

    int renderUnsmoothed (juce::dsp::AudioBlock<float>& block, ModDisplayPair&, bool, double, bool, int, bool,
                          int n) override
    {
        juce::FloatVectorOperations::fill (block.getChannelPointer (0), phase, n);
        phase += (float) n / 48000.0f;
        phase -= phase >= 1.0f ? 1.0f : 0.0f;
        return n;
    }

private:
    float phase = 0.0f;
};

// All eight matrix rows: pitch bend, two controllers and the mod wheel, and block and global targets.
void routeMatrixRows (Vuvedo2AudioProcessor& processor)
{
    const float targets[] { 102, 104 + 7, 104 + 10, 103, 1, 12 + 4, 23 + 6, 101 };

    for (int row = 0; row < 8; ++row)
    {
        const auto first = processor.getParamIds().indexOf ("modmx" + juce::String (row + 1) + "_src");
        processor.setValueToValueTree (first, (float) (row % 4 + 1));
        processor.setValueToValueTree (first + 1, targets[row]);
        processor.setValueToValueTree (first + 2, 0.9f);
    }
}

// A moving signal in every slot, routed by every matrix row.
void routeEveryRow (Vuvedo2AudioProcessor& processor)
{
    for (int slot = 0; slot < 4; ++slot)
        processor.getMainEngine().getModEngine().setKindEngine (slot, 0, std::make_unique<RampSignal> (slot));

    routeMatrixRows (processor);
}

// The four slots on a step LFO, an envelope, an LFO and a probability LFO, each smoothed, with a
// drawn envelope table and steps of every wave; every matrix row routed.
void runFourKinds (Vuvedo2AudioProcessor& processor)
{
    const float kinds[] { 2, 3, 0, 1 };

    for (int slot = 0; slot < 4; ++slot)
    {
        const auto prefix = "mod" + juce::String (slot + 1);
        processor.setValueToValueTree (processor.getParamIds().indexOf (prefix + "_activeeng"), kinds[slot]);
        processor.setValueToValueTree (processor.getParamIds().indexOf (prefix + "_smth"), 1.0f);
        processor.setValueToValueTree (processor.getParamIds().indexOf (prefix + "_slfo_spd"), 3.0f);
        processor.setValueToValueTree (processor.getParamIds().indexOf (prefix + "_slfo_swg"), 0.7f);

        for (int k = 1; k <= 16; ++k)
        {
            processor.setValueToValueTree (processor.getParamIds().indexOf (prefix + "_slfo_w" + juce::String (k)),
                                           (float) (k % 13));
            processor.setValueToValueTree (processor.getParamIds().indexOf (prefix + "_slfo_vl" + juce::String (k)),
                                           0.8f);
        }

        juce::Array<float> table;
        for (int k = 0; k < 1024; ++k)
            table.add ((float) k / 1023.0f);
        processor.getGrxData (slot).setEnvValList (table);
    }

    routeMatrixRows (processor);
}

// Slots 1 and 2 on LFOs with jitter (the second synced), 3 on a probability LFO drawing its rate and
// phase, 4 on sample and hold; every matrix row routed.
void runLfosProbLfoSampleAndHold (Vuvedo2AudioProcessor& processor)
{
    auto set = [&processor] (const char* id, float value)
    { processor.setValueToValueTree (processor.getParamIds().indexOf (id), value); };

    set ("mod1_lfo_jit", 0.8f);
    set ("mod1_lfo_rate", 0.9f);
    set ("mod2_lfo_jit", 0.4f);
    set ("mod2_lfo_ratesync", 1.0f);
    set ("mod3_activeeng", 1.0f);
    set ("mod3_plfo_raterngonoff", 1.0f);
    set ("mod3_plfo_phrngonoff", 1.0f);
    set ("mod4_activeeng", 4.0f);
    set ("mod4_sah_dstrate", 1.0f);
    routeMatrixRows (processor);
}

// Ten seconds of audio at 48 kHz; the counter reports seconds of audio per second.
void runTenSeconds (benchmark::State& state, bool busyPattern, bool modulated = false, int blockSize = 64,
                    void (*setUp) (Vuvedo2AudioProcessor&) = nullptr)
{
    const int blocks = 48000 * 10 / blockSize;

    Vuvedo2AudioProcessor processor;
    if (busyPattern)
        for (int block = 0; block < 8; ++block)
        {
            processor.setValueToValueTree (76 * block + 1, 3.0f); // x4
            processor.setValueToValueTree (76 * block + 2, 7.0f); // eight steps
        }

    if (modulated)
        routeEveryRow (processor);

    if (setUp != nullptr)
        setUp (processor);

    RunningPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (64 * 1024);

    for (auto _ : state)
    {
        for (int b = 0; b < blocks; ++b)
        {
            midi.clear();
            processor.processBlock (audio, midi);
            playHead.sample += blockSize;
        }
    }

    state.counters["audio_s_per_s"] =
        benchmark::Counter (10.0 * (double) state.iterations(), benchmark::Counter::kIsRate);
}
} // namespace

static void ProcessBlockDefaultPattern (benchmark::State& state) { runTenSeconds (state, false); }
static void ProcessBlockEightBlocksEightStepsTimesFour (benchmark::State& state) { runTenSeconds (state, true); }

static void ProcessBlockEveryMatrixRowActive (benchmark::State& state) { runTenSeconds (state, true, true); }

static void ProcessBlockFourKindsSmoothedEveryRow (benchmark::State& state)
{
    runTenSeconds (state, true, false, (int) state.range (0), runFourKinds);
}

static void ProcessBlockLfosProbLfoSampleAndHoldEveryRow (benchmark::State& state)
{
    runTenSeconds (state, true, false, 64, runLfosProbLfoSampleAndHold);
}

BENCHMARK (ProcessBlockLfosProbLfoSampleAndHoldEveryRow)->Unit (benchmark::kMillisecond);
BENCHMARK (ProcessBlockFourKindsSmoothedEveryRow)->Arg (64)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (ProcessBlockDefaultPattern)->Unit (benchmark::kMillisecond);
BENCHMARK (ProcessBlockEveryMatrixRowActive)->Unit (benchmark::kMillisecond);
BENCHMARK (ProcessBlockEightBlocksEightStepsTimesFour)->Unit (benchmark::kMillisecond);
