#include "modulation/OrvMod2_ProbLfoEngine.h"

#include "modulation/ModParamConvert.h"
#include "modulation/ModPhaseWrap.h"
#include "orv_dsp/WideRegisters.h"

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#if ORV_WIDE_REGISTERS
#include <immintrin.h>
#endif

namespace
{
#if ORV_WIDE_REGISTERS
// addOffsetWrapped's loop eight at a time; returns how many it did.
__attribute__ ((target ("avx2"))) int addOffsetWrappedEightAtATime (const float* phase, float* out, int n,
                                                                    float offset) noexcept
{
    const auto offsets = _mm256_set1_ps (offset), ones = _mm256_set1_ps (1.0f);
    auto i = 0;

    for (; i + 8 <= n; i += 8)
    {
        const auto x = _mm256_add_ps (_mm256_loadu_ps (phase + i), offsets);
        _mm256_storeu_ps (out + i, _mm256_sub_ps (x, _mm256_andnot_ps (_mm256_cmp_ps (x, ones, _CMP_LT_OQ), ones)));
    }

    return i;
}
#endif

// out[i] = phase[i] + offset, less one where that reaches 1. Eight or four at a time where the
// processor can: the sum less 0 or 1 is the very value the plain branch gives.
void addOffsetWrapped (const float* phase, float* out, int n, float offset) noexcept
{
    auto i = 0;

#if ORV_WIDE_REGISTERS
    if (orv::orvdsp::hasWideRegisters && n >= 8)
        i = addOffsetWrappedEightAtATime (phase, out, n, offset);
#endif

#if defined(__SSE2__) || defined(_M_X64)
    const auto offsets = _mm_set1_ps (offset), ones = _mm_set1_ps (1.0f);

    for (; i + 4 <= n; i += 4)
    {
        const auto x = _mm_add_ps (_mm_loadu_ps (phase + i), offsets);
        _mm_storeu_ps (out + i, _mm_sub_ps (x, _mm_andnot_ps (_mm_cmplt_ps (x, ones), ones)));
    }
#endif

    for (; i < n; ++i)
    {
        const auto x = phase[i] + offset;
        out[i] = x < 1.0f ? x : x - 1.0f;
    }
}

// The first of the rising phases from..to - 1 whose sum with the offset reaches 1; to for none.
int firstReachingOne (const float* phase, int from, int to, float offset) noexcept
{
    if (phase[to - 1] + offset < 1.0f)
        return to;

    auto first = from;

    for (auto high = to - 1; first < high;)
    {
        const auto mid = (first + high) / 2;

        if (phase[mid] + offset < 1.0f)
            first = mid + 1;
        else
            high = mid;
    }

    return first;
}
} // namespace

OrvMod2_ProbLfoEngine::OrvMod2_ProbLfoEngine (ProbLfoData& modelToUse, int slot)
    : OrvMod2_EngineBase (slot)
    , model (modelToUse)
{
    weights.fill (50);
    initialize();
}

void OrvMod2_ProbLfoEngine::initialize()
{
    for (size_t w = 0; w < tables.size(); ++w)
        wavetables->fillTable (tables[w], orvWavetableHandler::lfoWaveNumbers[w]);
}

void OrvMod2_ProbLfoEngine::prepare (juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    phases.setSize (1, (int) spec.maximumBlockSize);
    display.prepare (spec.sampleRate);
    phasor.prepare (spec);

    // A slot starts at its rate, not with a ramp from the phasor's first one.
    updatePhasorRate (true);
    reset();
}

void OrvMod2_ProbLfoEngine::prepareLongerBlocks (juce::dsp::ProcessSpec& newSpec)
{
    spec.maximumBlockSize = juce::jmax (spec.maximumBlockSize, newSpec.maximumBlockSize);
    phases.setSize (1, (int) spec.maximumBlockSize);
}

void OrvMod2_ProbLfoEngine::reset()
{
    phasor.setPhase (0.0);
    currentWave = -1;
    cycleStartPending = true;
}

void OrvMod2_ProbLfoEngine::setBpm (float newBpm)
{
    OrvMod2_EngineBase::setBpm (newBpm);
    phasor.setBpm (newBpm);

    if (phasor.isSynced())
        setPhasorRate (syncedValueInForce, true);
}

void OrvMod2_ProbLfoEngine::syncToHost (double ppq) { phasor.syncToHost (ppq); }

void OrvMod2_ProbLfoEngine::setPhasorRate (float syncedValue, bool atOnce)
{
    syncedValueInForce = syncedValue;
    phasor.setSyncedRate (std::abs (getSyncedCyclesPerBeat (syncedValue)), atOnce);
}

void OrvMod2_ProbLfoEngine::updatePhasorRate (bool atOnce)
{
    const auto synced = model.sync.load();
    const auto value = model.rate.load();
    phasor.setSyncedState (synced ? 1.0f : 0.0f);

    if (synced)
        setPhasorRate (value, atOnce);
    else if (atOnce)
        phasor.setRateAtOnce (getFreeLfoRate (value));
    else
        phasor.setRate (getFreeLfoRate (value));
}

void OrvMod2_ProbLfoEngine::probRate()
{
    if (! model.rateRangeOn.load())
    {
        updatePhasorRate();
        return;
    }

    const auto low = model.rateRangeLow.load();
    const auto high = model.rateRangeHigh.load();
    const auto v = juce::jlimit (0.0f, 1.0f, low + (high - low) * random.nextFloat());

    if (phasor.isSynced())
        setPhasorRate (v, false);
    else
        phasor.setRate (std::abs (v * 19.99f + 0.01f));
}

float OrvMod2_ProbLfoEngine::drawPhaseOffset()
{
    const auto low = model.phaseRangeLow.load();
    const auto high = model.phaseRangeHigh.load();
    return juce::jlimit (0.0f, 0.9999f, low + (high - low) * random.nextFloat());
}

int OrvMod2_ProbLfoEngine::probWaveform()
{
    if (model.weightsChanged.load (std::memory_order_relaxed) && model.weightsChanged.exchange (false))
        for (size_t i = 0; i < weights.size(); ++i)
            weights[i] = ModParamConvert::toIndex (model.waveWeights[i].load() * 100.0f, 0, 100);

    auto total = 0;
    for (auto w : weights)
        total += w;

    if (total == 0)
        return random.nextInt (numWaves);

    const auto r = random.nextInt (total);
    auto sum = 0;

    for (int i = 0; i < numWaves; ++i)
        if (r < (sum += weights[(size_t) i]))
            return i;

    return randomHoldWave;
}

void OrvMod2_ProbLfoEngine::probProcessMain()
{
    reseedRandomly();
    currentWave = probWaveform();
    heldValue = random.nextFloat();

    if (model.rateRangeOn.load())
        probRate();

    cycleOffset = model.phaseRangeOn.load() ? drawPhaseOffset() : 0.0f;
}

int OrvMod2_ProbLfoEngine::renderUnsmoothed (juce::dsp::AudioBlock<float>& block, ModDisplayPair& values, bool smoothOn,
                                             double hostPpq, bool running, int, bool, int n)
{
    n = juce::jmin (n, (int) block.getNumSamples(), phases.getNumSamples());

    if (n < 1 || block.getNumChannels() == 0)
        return 0;

    // Settings written while the last block rendered are heard from this one.
    if (model.rateRangeChanged.load (std::memory_order_relaxed) && model.rateRangeChanged.exchange (false))
        probRate();

    if (model.phaseRangeChanged.load (std::memory_order_relaxed) && model.phaseRangeChanged.exchange (false))
        cycleOffset = model.phaseRangeOn.load() ? drawPhaseOffset() : 0.0f;

    if (model.rateChanged.load (std::memory_order_relaxed) && model.rateChanged.exchange (false))
        updatePhasorRate();

    if (running)
        syncToHost (hostPpq);

    // The phasor runs without an offset: its block shows where each cycle starts, and the offset in
    // force (the cycle's drawn one or the phase knob) is added where the waves are read.
    const auto startsNow = cycleStartPending;
    if (startsNow)
    {
        cycleStartPending = false;
        probProcessMain();
    }

    juce::dsp::AudioBlock<float> phaseBlock (phases);
    auto rising = false;
    auto runPhasor = [this, &phaseBlock, &rising] (int from, int to)
    {
        auto part = phaseBlock.getSubBlock ((size_t) from, (size_t) (to - from));
        phasor.process (part, to - from);
        rising = phasor.wroteRisingLine();
    };

    auto phasorAtSegmentStart = phasor;
    auto segmentStart = 0;
    runPhasor (0, n);

    auto* y = block.getChannelPointer (0);
    const auto* phase = phases.getReadPointer (0);
    const auto knobOffset = model.phaseOffset.load();
    auto offsetInForce = [this, knobOffset] { return model.phaseRangeOn.load() ? cycleOffset : knobOffset; };

    // Cycles start and draw at their wraps, heard or not. Unheard, only the sample that the display
    // shows is worked out.
    const auto rendered = outputRead || smoothOn;
    const auto post = rendered ? -1 : display.postAt (n);

    ModPhaseWrap::walk (
        phase, n, startsNow ? phase[0] : lastPhase, rising,
        [&] (int from, int to)
        {
            if (rendered)
                renderCycle (y, phase, from, to, offsetInForce(), rising);
            else if (post >= from && post < to)
                renderCycle (y, phase, post, post + 1, offsetInForce(), rising);
        },
        [&] (int wrap)
        {
            // A drawn rate holds from the cycle's first sample: the phasor runs the rest of the block again.
            const auto drawsRate = model.rateRangeOn.load();

            if (drawsRate)
            {
                phasor = phasorAtSegmentStart;
                runPhasor (segmentStart, wrap);
            }

            probProcessMain();

            if (drawsRate)
            {
                phasorAtSegmentStart = phasor;
                segmentStart = wrap;
                runPhasor (wrap, n);
            }
        });

    lastPhase = phase[n - 1];

    if (rendered)
    {
        shape (y, 0, n);
        return n;
    }

    auto atPost = 0.0f;

    if (post >= 0)
    {
        shape (y, post, post + 1);
        atPost = y[post];
    }

    display.countDown (values, atPost, n);
    return 0;
}

void OrvMod2_ProbLfoEngine::postOutput (ModDisplayPair& values, const float* output, int numSamples) noexcept
{
    display.countDown (values, output, numSamples);
}

void OrvMod2_ProbLfoEngine::renderCycle (float* y, const float* phase, int from, int to, float offset,
                                         bool rising) const noexcept
{
    // A wrap at a block's first sample leaves an empty stretch before it.
    if (from >= to)
        return;

    // Wave 7, the random hold, has no table.
    if (! juce::isPositiveAndBelow (currentWave, (int) tables.size()))
    {
        std::fill (y + from, y + to, heldValue);
        return;
    }

    const auto& table = tables[(size_t) currentWave];

    if (rising)
    {
        // Phases that rise still rise after the offset, on either side of the sample where the sum
        // reaches 1 (a phase written as 1 reaches it without one). Read apart there, which splits
        // no run where they fall by more than two table cells.
        const auto wrap = firstReachingOne (phase, from, to, offset);

        // Without an offset or a phase of 1 they are read as they are.
        if (wrap == to && offset == 0.0f)
        {
            orvWavetableHandler::readBlock (table, phase + from, y + from, to - from, true);
            return;
        }

        addOffsetWrapped (phase + from, y + from, to - from, offset);
        constexpr auto twoCells = 2.0f / (float) (orvWavetableHandler::tablePoints - 1);

        if (wrap == from || wrap == to || y[wrap] < y[wrap - 1] - twoCells)
        {
            orvWavetableHandler::readBlock (table, y + from, y + from, wrap - from, true);
            orvWavetableHandler::readBlock (table, y + wrap, y + wrap, to - wrap, true);
            return;
        }
    }
    else
    {
        addOffsetWrapped (phase + from, y + from, to - from, offset);
    }

    orvWavetableHandler::readBlock (table, y + from, y + from, to - from);
}

void OrvMod2_ProbLfoEngine::shape (float* y, int from, int to) const noexcept
{
    if (model.invert.load())
        for (int i = from; i < to; ++i)
            y[i] = 1.0f - y[i];

    if (model.squareOn.load())
        for (int i = from; i < to; ++i)
            y[i] *= y[i];

    if (model.saturateOn.load())
        for (int i = from; i < to; ++i)
            y[i] = juce::dsp::FastMathApproximations::tanh (2.0f * y[i]);
}
