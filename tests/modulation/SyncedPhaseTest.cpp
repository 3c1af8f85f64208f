#include "modulation/OrvMod2_GrxEngine.h"
#include "modulation/OrvMod2_LfoEngine.h"
#include "modulation/OrvMod2_ProbLfoEngine.h"
#include "modulation/OrvMod2_SahEngine.h"
#include "modulation/OrvMod2_StepLfoEngine.h"
#include "support/KindRenderer.h"

#include <gtest/gtest.h>

#include <functional>

// Synced modulators take their phase from the song position: after a long song they still sit on the beat.
namespace
{
constexpr double sampleRate = 48000.0;

// The note value "1/16".
constexpr auto sixteenth = 20.5f / 27.0f;

// Ten minutes at 120 BPM.
constexpr juce::int64 tenMinutes = 600 * 48000;

double frac (double x) { return x - std::floor (x); }

// How far a phase lies from the expected one, either way round the cycle.
double phaseDistance (double phase, double expected)
{
    const auto d = frac (phase - expected);
    return std::min (d, 1.0 - d);
}

// Renders one sample at the song position reached after `at` samples, with the transport running, and
// answers the phase of the phasor that phasorOf picks after it.
template <typename Engine, typename Model>
double phaseAfterOneSample (const std::vector<std::pair<const char*, float>>& settings,
                            const std::function<double (const Engine&)>& phaseOf, juce::int64 at = tenMinutes)
{
    KindRenderer<Engine, Model> kind;
    for (const auto& [suffix, value] : settings)
        kind.set (suffix, value);
    kind.running = true;
    kind.rendered = at;
    kind.renderBlock (1);
    return phaseOf (kind.engine);
}

struct SyncedCase
{
    const char* name;
    std::function<double()> phase;
    double cyclesPerBeat;
};
} // namespace

TEST (SyncedPhase, EveryKindFollowingTheSongPositionStaysOnTheBeatAfterTenMinutes)
{
    // "1/16" of the note values, and "1/4D" of the step LFO, whose steps fall every beat and a half.
    const std::vector<SyncedCase> cases {
        { "LFO",
          []
          {
              return phaseAfterOneSample<OrvMod2_LfoEngine, LfoData> (
                  { { "_lfo_ratesync", 1.0f }, { "_lfo_rate", sixteenth } },
                  [] (const auto& e) { return e.getPhasor().getPhase(); });
          },
          4.0 },
        { "probability LFO",
          []
          {
              return phaseAfterOneSample<OrvMod2_ProbLfoEngine, ProbLfoData> (
                  { { "_plfo_sync", 1.0f }, { "_plfo_rate", sixteenth } },
                  [] (const auto& e) { return e.getPhasor().getPhase(); });
          },
          4.0 },
        { "sample and hold",
          []
          {
              return phaseAfterOneSample<OrvMod2_SahEngine, SahData> (
                  { { "_sah_dstsync", 1.0f }, { "_sah_dstrate", sixteenth } },
                  [] (const auto& e) { return e.getSamplingPhasor().getPhase(); });
          },
          4.0 },
        { "envelope",
          []
          {
              return phaseAfterOneSample<OrvMod2_GrxEngine, GrxData> (
                  { { "_gradix_sync", 1.0f }, { "_gradix_srate", 6.0f } },
                  [] (const auto& e) { return e.getPhasor().getPhase(); });
          },
          4.0 },
        { "step LFO",
          []
          {
              return phaseAfterOneSample<OrvMod2_StepLfoEngine, StepLfoData> (
                  { { "_slfo_spd", 11.0f } }, [] (const auto& e) { return e.getCyclePhasor().getPhase(); });
          },
          2.0 / 3.0 / 16.0 },
    };

    // 1200 beats in, one sample on.
    const auto beats = 1200.0 + 120.0 / 60.0 / sampleRate;

    for (const auto& c : cases)
        EXPECT_LT (phaseDistance (c.phase(), frac (beats * c.cyclesPerBeat)), 1.0e-3) << c.name;
}

TEST (SyncedPhase, AStepLfoSpeedChangeSetsTheClockOfTheBlockItArrivesIn)
{
    KindRenderer<OrvMod2_StepLfoEngine, StepLfoData> kind;
    kind.set ("_slfo_spd", 9.0f); // "1/4"
    kind.running = true;
    kind.render (48000, 512);

    // "1/8": two steps a beat, sixteen steps a cycle; the one sample it runs on may still ramp.
    kind.set ("_slfo_spd", 6.0f);
    const auto ppq = kind.ppq();
    kind.renderBlock (1);
    const auto expected = frac ((ppq + 1.0 / 24000.0) * 2.0 / 16.0);
    EXPECT_LT (phaseDistance (kind.engine.getCyclePhasor().getPhase(), expected), 1.0e-5);
}

TEST (SyncedPhase, AnEnvelopeRateChangeSetsThePhaseOfTheBlockItArrivesIn)
{
    KindRenderer<OrvMod2_GrxEngine, GrxData> kind;
    kind.set ("_gradix_sync", 1.0f);
    kind.set ("_gradix_srate", 12.0f); // "1/4"
    kind.running = true;
    kind.render (48000 + 77, 512);

    // "1/16"; the one sample it runs on may still ramp from the old rate.
    kind.set ("_gradix_srate", 6.0f);
    const auto ppq = kind.ppq();
    kind.renderBlock (1);
    const auto expected = frac ((ppq + 1.0 / 24000.0) * 4.0);
    EXPECT_LT (phaseDistance (kind.engine.getPhasor().getPhase(), expected), 1.0e-3);
}
