/*
 * Times the modulator kinds' engines on one second of audio each, and the envelope table's text
 * round trip. Each run builds a kind's data model, sets parameters by id on it, builds the engine
 * on that model and hands it to renderOneSecond. That function prepares the engine and the filter,
 * then renders 750 blocks of 64 samples per iteration with the transport running.
 */
#include "modulation/OrvMod2_GrxEngine.h"
#include "modulation/OrvMod2_LfoEngine.h"
#include "modulation/OrvMod2_ProbLfoEngine.h"
#include "modulation/OrvMod2_SahEngine.h"
#include "modulation/OrvMod2_StepLfoEngine.h"

#include <benchmark/benchmark.h>

namespace
{
juce::Array<float> rampTable()
{
    juce::Array<float> table;
    for (int k = 0; k < GrxData::tableSize; ++k)
        table.add ((float) k / 1023.0f);
    return table;
}

// One second of a kind at 48 kHz in 64-sample blocks, the transport running.
void renderOneSecond (benchmark::State& state, OrvMod2_EngineBase& engine)
{
    constexpr int blockSize = 64;
    juce::dsp::ProcessSpec spec { 48000.0, blockSize, 2 };
    engine.prepare (spec);
    engine.setBpm (120.0f);
    orv::orvdsp::OnePoleLp<float> filter;
    filter.prepare (spec);
    ModDisplayPair display;
    juce::AudioBuffer<float> out (1, blockSize);
    juce::dsp::AudioBlock<float> block (out);
    // Counts on across iterations, so the position keeps advancing rather than restarting.
    juce::int64 sample = 0;

    for (auto _ : state)
    {
        // 48000 / 64 = 750 blocks. The position passed is sample / 24000, for example 2.0 at
        // sample 48000, two beats at 120 BPM.
        for (int b = 0; b < 48000 / blockSize; ++b, sample += blockSize)
            engine.processBlock (block, display, filter, true, (float) ((double) sample / 24000.0), true, -1, false,
                                 blockSize);

        benchmark::DoNotOptimize (out.getReadPointer (0));
    }

    // kIsRate divides the iteration count by run time; each iteration is one audio second, so this
    // is audio seconds per second.
    state.counters["audio_s_per_s"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}

// One second of one of the slot's kinds with its parameters set by id suffix.
template <typename Engine, typename Model>
void renderKindOneSecond (benchmark::State& state, std::initializer_list<std::pair<const char*, float>> settings)
{
    Model model;
    model.createParamMap (0);
    // Each suffix is prefixed with mod1 and passed with its value to isContain; for example,
    // _lfo_rate becomes mod1_lfo_rate.
    for (auto [suffix, value] : settings)
        model.isContain (juce::String ("mod1") + suffix, value);

    Engine engine (model, 0);
    renderOneSecond (state, engine);
}
} // namespace

static void StepLfoRenderOneSecond (benchmark::State& state)
{
    StepLfoData model;
    model.createParamMap (0);
    model.isContain ("mod1_slfo_spd", 0.0f);
    model.isContain ("mod1_slfo_swg", 0.8f);
    for (int k = 1; k <= 16; ++k)
    {
        // The wave is k % 13 over the 16 steps, so step 13 wraps to 0.
        model.isContain ("mod1_slfo_w" + juce::String (k), (float) (k % 13));
        model.isContain ("mod1_slfo_vl" + juce::String (k), 0.9f);
    }

    OrvMod2_StepLfoEngine engine (model, 0);
    renderOneSecond (state, engine);
}

static void EnvelopeRenderOneSecond (benchmark::State& state)
{
    GrxData model;
    model.createParamMap (0);
    auto table = rampTable();
    // The ramp becomes the envelope's value list before the engine is built.
    model.setEnvValList (table);
    OrvMod2_GrxEngine engine (model, 0);
    renderOneSecond (state, engine);
}

static void EnvelopeStateTextWriteAndRead (benchmark::State& state)
{
    GrxData model;
    auto table = rampTable();
    model.setEnvValList (table);

    for (auto _ : state)
    {
        // Writes the table as text and reads it back each iteration; the length is kept live so
        // the write is not dropped.
        auto text = model.getGradixTabelStateAsString();
        model.setGradixTableStateFromString (text);
        benchmark::DoNotOptimize (text.length());
    }
}

static void LfoRenderOneSecond (benchmark::State& state)
{
    renderKindOneSecond<OrvMod2_LfoEngine, LfoData> (state, { { "_lfo_rate", 0.9f } });
}

static void LfoJitterSquareSaturateRenderOneSecond (benchmark::State& state)
{
    renderKindOneSecond<OrvMod2_LfoEngine, LfoData> (
        state, { { "_lfo_rate", 0.9f }, { "_lfo_jit", 1.0f }, { "_lfo_squ", 1.0f }, { "_lfo_sat", 1.0f } });
}

static void ProbLfoDrawingRateAndPhaseRenderOneSecond (benchmark::State& state)
{
    renderKindOneSecond<OrvMod2_ProbLfoEngine, ProbLfoData> (
        state,
        { { "_plfo_raterngonoff", 1.0f }, { "_plfo_phrngonoff", 1.0f }, { "_plfo_sat", 1.0f }, { "_plfo_squ", 1.0f } });
}

static void SampleAndHoldOfNoiseRenderOneSecond (benchmark::State& state)
{
    renderKindOneSecond<OrvMod2_SahEngine, SahData> (state, { { "_sah_srcwave", 7.0f }, { "_sah_dstrate", 1.0f } });
}

static void SampleAndHoldOfSineRenderOneSecond (benchmark::State& state)
{
    // Same as above but with no _sah_srcwave setting, leaving the source wave at the model's
    // default.
    renderKindOneSecond<OrvMod2_SahEngine, SahData> (state, { { "_sah_dstrate", 1.0f } });
}

BENCHMARK (LfoRenderOneSecond)->Unit (benchmark::kMicrosecond);
BENCHMARK (LfoJitterSquareSaturateRenderOneSecond)->Unit (benchmark::kMicrosecond);
BENCHMARK (ProbLfoDrawingRateAndPhaseRenderOneSecond)->Unit (benchmark::kMicrosecond);
BENCHMARK (SampleAndHoldOfNoiseRenderOneSecond)->Unit (benchmark::kMicrosecond);
BENCHMARK (SampleAndHoldOfSineRenderOneSecond)->Unit (benchmark::kMicrosecond);
BENCHMARK (StepLfoRenderOneSecond)->Unit (benchmark::kMicrosecond);
BENCHMARK (EnvelopeRenderOneSecond)->Unit (benchmark::kMicrosecond);
BENCHMARK (EnvelopeStateTextWriteAndRead)->Unit (benchmark::kMicrosecond);
