#include "modulation/OrvMod2_GrxEngine.h"
#include "modulation/OrvMod2_LfoEngine.h"
#include "modulation/OrvMod2_ProbLfoEngine.h"
#include "modulation/OrvMod2_SahEngine.h"
#include "modulation/OrvMod2_StepLfoEngine.h"
#include "support/KindRenderer.h"
#include "support/PlaybackRun.h"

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

// Single samples, odd and power-of-two sizes, and a host that changes its block size every block.
const std::vector<std::vector<int>> blockSizeTable { { 1 },   { 7 },    { 64 },   { 480 },
                                                     { 512 }, { 4096 }, { 8192 }, { 13, 500, 1, 4096, 77, 2 } };

juce::String describe (const std::vector<int>& sizes)
{
    juce::StringArray text;
    for (auto size : sizes)
        text.add (juce::String (size));
    return "blocks " + text.joinIntoString (",");
}

// How many samples a phase lies off the one that the song position ppq gives at cyclesPerBeat,
// at 120 BPM.
double samplesOffBeat (double phase, double cyclesPerBeat, double ppq, double rate)
{
    return phaseDistance (phase, frac (cyclesPerBeat * ppq)) * rate / 2.0 / cyclesPerBeat;
}

// A synced kind at one rate: its settings, the phase of the phasor that the rate drives, and that
// rate in cycles per quarter note.
template <typename Engine>
struct SyncedRate
{
    std::vector<std::pair<const char*, float>> settings;
    std::function<double (const Engine&)> phaseOf;
    double cyclesPerBeat;
};

// A note value's knob position, from its index in the list "16/1" .. "1/64".
float noteValue (int index) { return ((float) index + 0.5f) / 27.0f; }

// Plain, dotted and triplet values, fast and slow: index and cycles per quarter note.
const std::vector<std::pair<int, double>> noteValues {
    { 26, 16.0 }, { 24, 32.0 / 3.0 }, { 25, 12.0 }, { 12, 2.0 / 3.0 }, { 3, 1.0 / 12.0 }
};

// Checks the phase against the beat after each block: at each sample rate, the host places the
// song at 1250 beats and at an hour and plays on in blocks of each size of the table.
template <typename Engine, typename Model>
void expectOnTheBeatOverAnHour (const SyncedRate<Engine>& synced)
{
    for (auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        KindRenderer<Engine, Model> kind;
        for (const auto& [suffix, value] : synced.settings)
            kind.set (suffix, value);
        kind.running = true;
        kind.prepare (rate);

        for (auto seconds : { 625.0, 3600.0 })
        {
            for (const auto& sizes : blockSizeTable)
            {
                kind.rendered = (juce::int64) (seconds * rate) + 777;

                for (size_t b = 0; b < juce::jmax ((size_t) 3, sizes.size()); ++b)
                {
                    kind.renderBlock (sizes[b % sizes.size()]);
                    EXPECT_LT (samplesOffBeat (synced.phaseOf (kind.engine), synced.cyclesPerBeat, kind.ppq(), rate),
                               1.0)
                        << rate << " Hz, " << seconds << " s, " << describe (sizes);
                }
            }
        }
    }
}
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

TEST (SyncedPhase, EveryKindStaysWithinASampleOfTheBeatForAnHourAtEveryNoteValueAndBlockSize)
{
    for (const auto& [index, cyclesPerBeat] : noteValues)
    {
        const auto v = noteValue (index);
        SCOPED_TRACE ("note value " + juce::String (index));

        expectOnTheBeatOverAnHour<OrvMod2_LfoEngine, LfoData> ({ { { "_lfo_ratesync", 1.0f }, { "_lfo_rate", v } },
                                                                 [] (const auto& e)
                                                                 { return e.getPhasor().getPhase(); },
                                                                 cyclesPerBeat });
        expectOnTheBeatOverAnHour<OrvMod2_ProbLfoEngine, ProbLfoData> (
            { { { "_plfo_sync", 1.0f }, { "_plfo_rate", v } },
              [] (const auto& e) { return e.getPhasor().getPhase(); },
              cyclesPerBeat });
        expectOnTheBeatOverAnHour<OrvMod2_SahEngine, SahData> ({ { { "_sah_srcsync", 1.0f }, { "_sah_srcrate", v } },
                                                                 [] (const auto& e)
                                                                 { return e.getSourcePhasor().getPhase(); },
                                                                 cyclesPerBeat });
        expectOnTheBeatOverAnHour<OrvMod2_SahEngine, SahData> ({ { { "_sah_dstsync", 1.0f }, { "_sah_dstrate", v } },
                                                                 [] (const auto& e)
                                                                 { return e.getSamplingPhasor().getPhase(); },
                                                                 cyclesPerBeat });

        // The envelope's sync choices run from "1/64" down.
        expectOnTheBeatOverAnHour<OrvMod2_GrxEngine, GrxData> (
            { { { "_gradix_sync", 1.0f }, { "_gradix_srate", (float) (26 - index) } },
              [] (const auto& e) { return e.getPhasor().getPhase(); },
              cyclesPerBeat });
    }

    // The step LFO's cycle of sixteen steps of "1/32", "1/32D", "1/16T" and "1/4D".
    for (const auto& [speed, cyclesPerBeat] :
         std::vector<std::pair<int, double>> { { 0, 0.5 }, { 2, 1.0 / 3.0 }, { 1, 0.375 }, { 11, 1.0 / 24.0 } })
    {
        SCOPED_TRACE ("speed " + juce::String (speed));
        expectOnTheBeatOverAnHour<OrvMod2_StepLfoEngine, StepLfoData> ({ { { "_slfo_spd", (float) speed } },
                                                                         [] (const auto& e)
                                                                         { return e.getCyclePhasor().getPhase(); },
                                                                         cyclesPerBeat });
    }
}

TEST (SyncedPhase, TheProcessorHandsTheSongPositionOnExactlyAfterAnHour)
{
    // "1/64D" on slot 1's LFO; the host locates an hour into the song.
    for (auto rate : { 44100.0, 192000.0 })
    {
        for (auto blockSize : { 1, 7, 64, 480, 512, 4096, 8192 })
        {
            PlaybackRun run (blockSize, rate);
            auto& p = run.processor;
            p.setValueToValueTree (p.getParamIds().indexOf ("mod1_lfo_ratesync"), 1.0f);
            p.setValueToValueTree (p.getParamIds().indexOf ("mod1_lfo_rate"), noteValue (24));
            run.playHead.songSample = (juce::int64) (3600.0 * rate) + 777;
            run.run (3 * blockSize);

            const auto* lfo = dynamic_cast<const OrvMod2_LfoEngine*> (
                p.getMainEngine().getModEngine().getKindEngine (0, VuvEDO2_ModEngine::lfoKind));
            ASSERT_NE (lfo, nullptr);

            // The modulation runs five samples ahead of the audio.
            EXPECT_LT (samplesOffBeat (lfo->getPhasor().getPhase(), 32.0 / 3.0,
                                       run.playHead.ppqAt (run.playHead.songSample + 5), rate),
                       1.0)
                << rate << " Hz, block " << blockSize;
        }
    }
}

// Renders a second in blocks of the sizes, changes a rate, and checks after each of the next blocks
// that the phase sits where the song position puts it at the new rate.
template <typename Engine, typename Model>
void expectARateChangeFollowsTheSongPosition (const SyncedRate<Engine>& rate, const char* changed, float from, float to)
{
    for (const auto& sizes : blockSizeTable)
    {
        KindRenderer<Engine, Model> kind;
        for (const auto& [suffix, value] : rate.settings)
            kind.set (suffix, value);
        kind.set (changed, from);
        kind.running = true;

        for (size_t b = 0; kind.rendered < 48000 + 77; ++b)
            kind.renderBlock ((int) juce::jmin ((juce::int64) sizes[b % sizes.size()], 48000 + 77 - kind.rendered));

        kind.set (changed, to);

        for (size_t b = 0; b < juce::jmax ((size_t) 3, sizes.size()); ++b)
        {
            kind.renderBlock (sizes[b % sizes.size()]);
            EXPECT_LT (samplesOffBeat (rate.phaseOf (kind.engine), rate.cyclesPerBeat, kind.ppq(), 48000.0), 1.0)
                << changed << ", " << describe (sizes) << ", block " << b;
        }
    }
}

TEST (SyncedPhase, ARateChangeFollowsTheSongPositionThroughItsRampAtEveryBlockSize)
{
    // "1/16" to "1/4D".
    const auto sixteenthKnob = noteValue (20), dottedQuarter = noteValue (12);
    constexpr auto cyclesPerBeat = 2.0 / 3.0;

    expectARateChangeFollowsTheSongPosition<OrvMod2_LfoEngine, LfoData> (
        { { { "_lfo_ratesync", 1.0f } }, [] (const auto& e) { return e.getPhasor().getPhase(); }, cyclesPerBeat },
        "_lfo_rate", sixteenthKnob, dottedQuarter);
    expectARateChangeFollowsTheSongPosition<OrvMod2_ProbLfoEngine, ProbLfoData> (
        { { { "_plfo_sync", 1.0f } }, [] (const auto& e) { return e.getPhasor().getPhase(); }, cyclesPerBeat },
        "_plfo_rate", sixteenthKnob, dottedQuarter);
    expectARateChangeFollowsTheSongPosition<OrvMod2_SahEngine, SahData> (
        { { { "_sah_srcsync", 1.0f } }, [] (const auto& e) { return e.getSourcePhasor().getPhase(); }, cyclesPerBeat },
        "_sah_srcrate", sixteenthKnob, dottedQuarter);
    expectARateChangeFollowsTheSongPosition<OrvMod2_SahEngine, SahData> ({ { { "_sah_dstsync", 1.0f } },
                                                                           [] (const auto& e)
                                                                           { return e.getSamplingPhasor().getPhase(); },
                                                                           cyclesPerBeat },
                                                                         "_sah_dstrate", sixteenthKnob, dottedQuarter);
    expectARateChangeFollowsTheSongPosition<OrvMod2_GrxEngine, GrxData> (
        { { { "_gradix_sync", 1.0f } }, [] (const auto& e) { return e.getPhasor().getPhase(); }, cyclesPerBeat },
        "_gradix_srate", 6.0f, 14.0f);
    expectARateChangeFollowsTheSongPosition<OrvMod2_StepLfoEngine, StepLfoData> (
        { {}, [] (const auto& e) { return e.getCyclePhasor().getPhase(); }, 1.0 / 24.0 }, "_slfo_spd", 3.0f, 11.0f);
}

TEST (SyncedPhase, ASampleAndHoldOfASyncedRampHoldsTheSameValuesAtEveryBlockSize)
{
    // A "1/1" ramp sampled every "1/16" and every "1/8": its values fall on the grid points.
    for (auto sampling : { 20, 17 })
    {
        auto render = [sampling] (const std::vector<int>& sizes)
        {
            KindRenderer<OrvMod2_SahEngine, SahData> kind;
            kind.set ("_sah_srcwave", 2.0f);
            kind.set ("_sah_srcsync", 1.0f);
            kind.set ("_sah_srcrate", noteValue (8));
            kind.set ("_sah_dstsync", 1.0f);
            kind.set ("_sah_dstrate", noteValue (sampling));
            kind.running = true;
            kind.rendered = 3 * 48000 * 60 + 512 * 7;

            for (size_t b = 0; kind.output.size() < 8 * 96000; ++b)
                kind.renderBlock (sizes[b % sizes.size()]);

            kind.output.resize (8 * 96000);
            return kind.output;
        };

        const auto expected = render ({ 512 });
        ASSERT_GT (stepsOf (expected).size(), 8u);

        for (const auto& sizes : blockSizeTable)
            EXPECT_TRUE (expected == render (sizes)) << sampling << ", " << describe (sizes);
    }
}
