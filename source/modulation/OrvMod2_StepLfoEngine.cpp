#include "modulation/OrvMod2_StepLfoEngine.h"

#include "orv_dsp/TableInterpolation.h"

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#if ORV_WIDE_REGISTERS
#include <immintrin.h>
#endif

namespace
{
constexpr auto tableScale = (float) (orvWavetableHandler::tablePoints - 1);

#if ORV_WIDE_REGISTERS
// readStep's loop eight at a time with readEight; returns how many values it wrote.
__attribute__ ((target ("avx2"))) int readStepEightAtATime (const float* points, const double* phases, float* out,
                                                            int n, float level) noexcept
{
    const auto scales = _mm256_set1_ps (tableScale), levels = _mm256_set1_ps (level), ones = _mm256_set1_ps (1.0f),
               zeros = _mm256_setzero_ps();
    auto i = 0;

    for (; i + 8 <= n; i += 8)
    {
        const auto x = _mm256_set_m128 (_mm256_cvtpd_ps (_mm256_loadu_pd (phases + i + 4)),
                                        _mm256_cvtpd_ps (_mm256_loadu_pd (phases + i)));

        // The masks of the four-at-a-time loop: a NaN fails the first test and becomes 0.
        const auto atMostOne = _mm256_cmp_ps (x, ones, _CMP_LE_OQ);
        const auto limited =
            _mm256_and_ps (_mm256_cmp_ps (x, zeros, _CMP_GE_OQ),
                           _mm256_or_ps (_mm256_and_ps (atMostOne, x), _mm256_andnot_ps (atMostOne, ones)));

        const auto y = orv::orvdsp::TableInterpolation::readEight (points, _mm256_mul_ps (limited, scales));
        _mm256_storeu_ps (out + i, _mm256_mul_ps (y, levels));
    }

    return i;
}
#endif

// Just under 16, so that a position exactly on a step boundary still counts to the step before.
constexpr double stepsPerCycleFactor = 15.9995;

int clockStepOf (double cyclePhase) noexcept
{
    const auto x = std::isfinite (cyclePhase) ? juce::jlimit (0.0, 1.0, cyclePhase) : 0.0;
    return juce::jmin ((int) (x * stepsPerCycleFactor), OrvMod2_StepLfoEngine::numSteps - 1);
}

double frac (double x) noexcept { return orv::orvdsp::OrvPhasor<double>::frac (x); }
}

// In one pass: eight or four at a time where the processor can, with the operations of the plain loop
// in its order, so every value is the same.
void OrvMod2_StepLfoEngine::readStep (const float* points, const double* phases, float* out, int n,
                                      float level) noexcept
{
    constexpr auto scale = tableScale;
    auto i = 0;

#if ORV_WIDE_REGISTERS
    if (orv::orvdsp::hasWideRegisters && n >= 8)
        i = readStepEightAtATime (points, phases, out, n, level);
#endif

#if defined(__SSE2__) || defined(_M_X64)
    const auto scales = _mm_set1_ps (scale), levels = _mm_set1_ps (level), ones = _mm_set1_ps (1.0f),
               zeros = _mm_setzero_ps();

    for (; i + 4 <= n; i += 4)
    {
        const auto x =
            _mm_movelh_ps (_mm_cvtpd_ps (_mm_loadu_pd (phases + i)), _mm_cvtpd_ps (_mm_loadu_pd (phases + i + 2)));

        // x >= 0 ? (x <= 1 ? x : 1) : 0, by masks: a NaN fails the first test and becomes 0.
        const auto atMostOne = _mm_cmple_ps (x, ones);
        const auto limited = _mm_and_ps (_mm_cmpge_ps (x, zeros),
                                         _mm_or_ps (_mm_and_ps (atMostOne, x), _mm_andnot_ps (atMostOne, ones)));

        const auto y = orv::orvdsp::TableInterpolation::readFour (points, _mm_mul_ps (limited, scales));
        _mm_storeu_ps (out + i, _mm_mul_ps (y, levels));
    }
#endif

    for (; i < n; ++i)
        out[i] =
            orv::orvdsp::TableInterpolation::read (points, scale, orvWavetableHandler::limitPhase ((float) phases[i]))
            * level;
}

OrvMod2_StepLfoEngine::OrvMod2_StepLfoEngine (StepLfoData& stepLfoModel, int slot)
    : OrvMod2_EngineBase (slot)
    , model (stepLfoModel)
{
    swinger.setSwingDepth (0.5);

    for (size_t i = 0; i < stepOrder.size(); ++i)
        stepOrder[i] = (int) i % numSteps;

    initialize();
    applySpeed();
}

void OrvMod2_StepLfoEngine::initialize()
{
    for (size_t w = 0; w < waveTables.size(); ++w)
        wavetables->fillTable (waveTables[w], orvWavetableHandler::stepLfoWaveNumbers[w]);
}

void OrvMod2_StepLfoEngine::allocateBlocks (int maximumBlockSize)
{
    const auto size = juce::jmax (1, maximumBlockSize);
    cycleBuffer.setSize (1, size, true, false, true);
    stepBuffer.setSize (1, size, true, false, true);
}

void OrvMod2_StepLfoEngine::prepare (juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    allocateBlocks ((int) spec.maximumBlockSize);
    cyclePhasor.prepare (spec);
    cyclePhasor.setSyncedState (1.0f);
    stepPhasor.prepare (spec);
    stepPhasor.setSyncedState (0.0f);
    applySpeed();
}

void OrvMod2_StepLfoEngine::prepareLongerBlocks (juce::dsp::ProcessSpec& newSpec)
{
    spec.maximumBlockSize = juce::jmax (spec.maximumBlockSize, newSpec.maximumBlockSize);
    allocateBlocks ((int) spec.maximumBlockSize);
}

void OrvMod2_StepLfoEngine::reset()
{
    cycleCount = 0;
    rawStep = -1;
    lastCycleEndPhase = -1.0;
    cyclePhasor.setPhase (0.0);
}

void OrvMod2_StepLfoEngine::setBpm (float newBpm)
{
    OrvMod2_EngineBase::setBpm (newBpm);
    cyclePhasor.setBpm (newBpm);
    stepPhasor.setBpm (newBpm);
    applySpeed();
    applyMode1Rates();
}

void OrvMod2_StepLfoEngine::syncToHost (double ppq) { cyclePhasor.syncToHost (ppq); }

void OrvMod2_StepLfoEngine::applySpeed()
{
    stepRate = StepLfoData::loopSpeedRate (model.speed.load(), cyclePhasor.getBpm());
    stepPhasor.setRate (stepRate);
    cyclePhasor.setRate (std::abs (stepRate * 0.0625));
}

void OrvMod2_StepLfoEngine::applyMode1Rates()
{
    for (size_t k = 0; k < (size_t) numSteps; ++k)
        model.mode1RateHz[k].exchange (
            StepLfoData::mode1ChoiceRate (model.mode1Rate[k].load(), (float) stepPhasor.getBpm()));
}

double OrvMod2_StepLfoEngine::rateOfStep (int step) const noexcept
{
    const auto k = (size_t) step;
    const auto rate = model.rateMode.load() == 0 ? (double) model.mode1RateHz[k].load()
                                                 : (double) model.mode2Rate[k].load() * stepRate;
    return std::abs (rate != 0.0 && std::isfinite (rate) ? rate : stepRate);
}

OrvMod2_StepLfoEngine::StepValues OrvMod2_StepLfoEngine::valuesOfStep (int step) const noexcept
{
    const auto k = (size_t) step;
    return { juce::jlimit (0, numWaves - 1, model.wave[k].load()), model.on[k].load() > 0.0f,
             juce::jlimit (0.0f, 1.0f, model.level[k].load()) };
}

int OrvMod2_StepLfoEngine::loopStep (juce::int64 clockStep) const noexcept
{
    const auto loopLength = juce::jlimit (1, numSteps, model.size.load() + 1);
    const auto start = juce::jlimit (0, numSteps - 1, model.start.load());
    return stepOrder[(size_t) (clockStep % loopLength + start)];
}

void OrvMod2_StepLfoEngine::render (float* out, const StepValues& step, int from, int to,
                                    const double* phases) const noexcept
{
    if (! step.on)
    {
        juce::FloatVectorOperations::clear (out + from, to - from);
        return;
    }

    readStep (waveTables[(size_t) step.wave].points.data(), phases, out + from, to - from, step.level);
}

int OrvMod2_StepLfoEngine::renderUnsmoothed (juce::dsp::AudioBlock<float>& block, ModDisplayPair& values, bool smoothOn,
                                             double hostPpq, bool running, int loopWrapIdx, bool loopFlag, int n)
{
    n = juce::jmin (n, (int) block.getNumSamples(), cycleBuffer.getNumSamples());

    if (! running || n < 1)
        return 0;

    // A speed written while the last block rendered sets the clock that the song position places.
    if (model.speedChanged.exchange (false))
        applySpeed();

    if (model.mode1RatesChanged.exchange (false))
        applyMode1Rates();

    cyclePhasor.syncToHost (hostPpq);

    const auto current = valuesOfStep (playedStep);
    const auto swing = model.swing.load();
    swinger.setSwingDepth (swing);
    swinger.updateSwingTable();

    // The clock reads only a few of the block's cycle phases: where the cycle rises without a
    // wrap, each is worked out when it is read instead of the whole block being written.
    const auto rising = cyclePhasor.risesWithoutWrap (n);
    orv::orvdsp::OrvPhasor<double>::Line line {};

    if (rising)
    {
        line = cyclePhasor.advanceLine (n);
    }
    else
    {
        juce::dsp::AudioBlock<double> cycleBlock (cycleBuffer);
        cyclePhasor.process (cycleBlock, n);
    }

    const auto endPhase = cyclePhasor.getPhase();

    if (lastCycleEndPhase > endPhase)
        ++cycleCount;

    lastCycleEndPhase = endPhase;

    // Only the phases the step clock reads are warped: the block's last, and on a step change those
    // before it back to where the step starts.
    const auto* cycle = cycleBuffer.getReadPointer (0);
    const auto swung = swing != 0.5f;
    auto cycleAt = [this, cycle, swung, rising, &line] (int i)
    {
        const auto phase = rising ? line.at (i) : cycle[i];
        return swung ? swinger.warp (phase) : phase;
    };
    const auto endStep = clockStepOf (cycleAt (n - 1));
    auto changePoint = -1;

    if (loopWrapIdx >= 0)
    {
        // The host looped back: the clock starts again from the loop start's own step, and a jump
        // close to a step boundary starts that step at the jump.
        const auto x = 16.001 * frac (endPhase + 0.001);
        const auto within = frac (x);
        rawStep = (int) std::floor (x + 0.5);
        cycleCount = 0;
        playedStep = loopStep (rawStep);

        if (within < 0.15 || within > 0.9)
            changePoint = juce::jmin (loopWrapIdx, n - 1);
    }
    else if (! loopFlag && endStep != rawStep)
    {
        // The block's last step starts where the clock enters it; steps that begin and end inside
        // the block are skipped.
        auto entry = n - 1;

        while (entry > 0 && clockStepOf (cycleAt (entry - 1)) == endStep)
            --entry;

        changePoint = juce::jmax (entry - changeLead, 0);
        rawStep = endStep;
        playedStep = loopStep (endStep + numSteps * cycleCount);
    }

    stepPhasor.setRate (rateOfStep (playedStep));

    juce::dsp::AudioBlock<double> stepBlock (stepBuffer);
    stepPhasor.process (stepBlock, n);

    auto* out = block.getChannelPointer (0);
    const auto* phases = stepBuffer.getReadPointer (0);

    // The steps and their phasors run on, heard or not.
    const auto rendered = outputRead || smoothOn;

    if (changePoint < 0)
    {
        if (rendered)
            render (out, current, 0, n, phases);
    }
    else
    {
        if (rendered)
            render (out, current, 0, changePoint, phases);

        stepPhasor.setRate (rateOfStep (playedStep));
        stepPhasor.setPhase (0.0);
        stepPhasor.process (stepBlock, n - changePoint);

        if (rendered)
            render (out, valuesOfStep (playedStep), changePoint, n, phases);
    }

    if (changePoint >= 0)
        values[1] = (double) playedStep;

    return n;
}
