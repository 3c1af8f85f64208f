#include "sequencer/OrvBlkStepSeq.h"

#include "sequencer/SeqDirection.h"

#include <cmath>
#include <limits>
#include <utility>

namespace
{
template <typename T>
T sign (T x)
{
    return (T) ((T (0) < x) - (x < T (0)));
}
}

OrvBlkStepSeq::OrvBlkStepSeq() = default;

void OrvBlkStepSeq::setBpm (float bpm)
{
    if (! (bpm > 0.0f && std::isfinite (bpm)))
        return;

    tempo = (double) bpm;
    updateRate();
}

void OrvBlkStepSeq::prepare (juce::dsp::ProcessSpec& spec)
{
    if (! (spec.sampleRate > 0.0))
        return;

    sampleRate = spec.sampleRate;
    samplePeriod = 1.0 / sampleRate;
    capacity = (int) spec.maximumBlockSize * 5;
    updateRate();
}

void OrvBlkStepSeq::updateRate()
{
    samplesPerBeat = 60.0 * sampleRate / tempo;
    clock.calcSamplesPerBeat (sampleRate, tempo);
    clock.calcPhseIncFactor (rateEntry, sampleRate, tempo);
}

void OrvBlkStepSeq::reset()
{
    currentPosition = -1;
    crossedPosition = -1;
    unstarted = 0;
    stepCount = 0;
    shareOfStep = 1.0;
    clock.phase = 0.0;
    unsummed = {};
}

void OrvBlkStepSeq::syncToHost (double ppq)
{
    if (ppq < 0.0)
        return;

    // As though the clock had run at its current increment since the last whole beat.
    const auto a = clock.phaseIncrement * clock.samplesPerBeat * ppq;
    clock.phase = juce::jmax (0.0, a - std::floor (a));
    unsummed = {};
}

void OrvBlkStepSeq::setPhase (double phase) noexcept
{
    if (! (phase > -1.0 / positionsPerCycle && phase < 1.0))
        return;

    clock.phase = phase;
    unsummed = {};
}

void OrvBlkStepSeq::skipTo (double phase, double startedThrough, int steps, double multiplier, float swing,
                            const std::array<float, maxSteps>& shifts, juce::Range<double> crossed)
{
    if (! (phase > -1.0 / positionsPerCycle && phase < 1.0 && std::isfinite (startedThrough)))
        return;

    steps = juce::jlimit (1, maxSteps, steps);
    multiplier = juce::jlimit (1.0, (double) maxMultiplier, multiplier);
    reset();
    clock.phase = phase;

    // The rule of processBlock, one position at a time.
    while (stepCount < startLimit (steps, multiplier) && currentPosition < positionsPerCycle)
    {
        const auto u = nextTimingOffset (steps, multiplier, swing, shifts[(size_t) nextStep (steps)]);
        const auto start = u + (double) (currentPosition + 1) / positionsPerCycle;

        if (startedThrough < start)
            break;

        ++currentPosition;
        ++stepCount;

        if (crossed.getStart() < start && start <= crossed.getEnd())
            crossedPosition = currentPosition;

        if (currentPosition == 0)
            resetRnd2List (steps);
    }
}

void OrvBlkStepSeq::passRest (int steps, double multiplier)
{
    steps = juce::jlimit (1, maxSteps, steps);
    multiplier = juce::jlimit (1.0, (double) maxMultiplier, multiplier);
    passThrough (positionsPerCycle, startLimit (steps, multiplier), steps);
}

void OrvBlkStepSeq::passThrough (int position, double positionLimit, int steps)
{
    for (; currentPosition < position && stepCount < positionLimit; ++unstarted)
    {
        ++currentPosition;
        ++stepCount;

        if (currentPosition == 0)
            resetRnd2List (steps);
    }
}

bool OrvBlkStepSeq::startsNone (int numSamples, double increment, double u, double positionLimit) const noexcept
{
    const auto count = unsummed.count + numSamples;

    if ((unsummed.count > 0 && unsummed.increment != increment) || count > maxUnsummed
        || ! (clock.phase >= 0.0 && increment >= 0.0 && increment < 1.0))
        return false;

    // Sums below 1 are their own phases, whatever the cells, and each rounds by at most 2^-53: the last one
    // stays below its exact value plus count x 2^-53. The margin covers that twice over, the rounding of
    // these bounds and of the phase less the offset.
    const auto top =
        clock.phase + (double) count * increment + (double) (count + 16) * std::numeric_limits<double>::epsilon();

    if (! (top < 1.0))
        return false;

    const auto mayStart = stepCount < positionLimit && currentPosition < positionsPerCycle;
    return ! mayStart || top < u + (double) (currentPosition + 1) / positionsPerCycle;
}

double OrvBlkStepSeq::startLimit (int steps, double multiplier) const noexcept
{
    // A chainer step spans steps x multiplier positions; a part of one those that begin inside it. The
    // margin keeps a position that begins right on the step's end out, however the share rounds.
    const auto positions = steps * multiplier;
    return shareOfStep < 1.0 ? std::ceil (positions * shareOfStep - 1.0e-6) : positions;
}

double OrvBlkStepSeq::shapeShift (float shift) noexcept
{
    const auto l = (float) ((double) shift * 1.3 - 0.65);
    const auto m = sign (l) * std::pow (std::abs (l), 1.38f);
    return (double) sign (m) * std::pow ((double) std::abs (m), 1.3) * 0.45;
}

double OrvBlkStepSeq::offsetFrom (double shaped, int j, int steps, double multiplier, float swing) noexcept
{
    const auto t = shiftRange[(size_t) steps - 1] / multiplier * 0.8;
    const auto u = (shaped + (double) swing * swingByParity[(size_t) (j % 2)]) * t;

    // In short blocks t exceeds a whole position, which would push a step past the end of its
    // chainer step or past its neighbour; the offset stays below one position.
    const auto limit = juce::jmin (t, maxOffset);
    return juce::jlimit (-limit, limit, u);
}

double OrvBlkStepSeq::getTimingOffset (int steps, double multiplier, float swing,
                                       const std::array<float, maxSteps>& shifts) const
{
    steps = juce::jlimit (1, maxSteps, steps);
    multiplier = juce::jlimit (1.0, (double) maxMultiplier, multiplier);

    const auto j = (currentPosition + 1) % steps;
    return offsetFrom (shapeShift (shifts[(size_t) j]), j, steps, multiplier, swing);
}

std::optional<double> OrvBlkStepSeq::nextStart (int steps, double multiplier, float swing,
                                                const std::array<float, maxSteps>& shifts) const
{
    steps = juce::jlimit (1, maxSteps, steps);
    multiplier = juce::jlimit (1.0, (double) maxMultiplier, multiplier);

    if (unstarted > 0 || crossedPosition >= 0 || currentPosition >= positionsPerCycle
        || ! (stepCount < startLimit (steps, multiplier)))
        return {};

    return getTimingOffset (steps, multiplier, swing, shifts) + (double) (currentPosition + 1) / positionsPerCycle;
}

double OrvBlkStepSeq::nextTimingOffset (int steps, double multiplier, float swing, float shift)
{
    // The settings rarely change from one host block to the next: each step keeps its last offset.
    const auto j = (currentPosition + 1) % steps;
    auto& kept = keptOffsets[(size_t) j];

    if (! (kept.shift == shift && kept.swing == swing && kept.steps == steps && kept.multiplier == multiplier))
        kept = { shift, swing, steps, multiplier, offsetFrom (shapeShift (shift), j, steps, multiplier, swing) };

    return kept.offset;
}

bool OrvBlkStepSeq::countIfNoneStarts (double increment, int steps, double multiplier, float swing, float nextShift,
                                       int numSamples)
{
    steps = juce::jlimit (1, maxSteps, steps);
    multiplier = juce::jlimit (1.0, (double) maxMultiplier, multiplier);

    if (numSamples < 1 || numSamples > capacity || unstarted > 0)
        return false;

    const auto u = nextTimingOffset (steps, multiplier, swing, nextShift);

    refusedQuiet = ! startsNone (numSamples, increment, u, startLimit (steps, multiplier));

    if (refusedQuiet)
        return false;

    clock.phaseIncrement = increment;
    unsummed = { unsummed.count + numSamples, increment };
    return true;
}

void OrvBlkStepSeq::processBlock (double increment, int offset, int direction, int steps, double multiplier,
                                  float swing, const std::array<float, maxSteps>& shifts, BlkStepQueue& stepQueue,
                                  int numSamples)
{
    // Values from a damaged state must not index past the tables.
    direction = juce::jlimit (0, numBlockDirections - 1, direction);
    steps = juce::jlimit (1, maxSteps, steps);
    multiplier = juce::jlimit (1.0, (double) maxMultiplier, multiplier);

    jassert (numSamples <= capacity);
    numSamples = juce::jmin (numSamples, capacity);

    if (numSamples < 1)
        return;

    const auto stepAt = [&] (int position)
    { return processSeqDirPos (position, blockDirectionCodes[(size_t) direction], 0, steps, cycleCount, positionMap); };

    // Positions passed at once start a sample apart, in order, the first where it was passed; those the call has no
    // room for start at the next call's first samples.
    auto firstFree = offset;
    const auto startPassed = [&] (int sample)
    {
        for (firstFree = juce::jmax (firstFree, sample); unstarted > 0 && firstFree < offset + numSamples;
             ++firstFree, --unstarted)
            stepQueue.push ({ stepAt (currentPosition - unstarted + 1), firstFree });
    };

    if (crossedPosition >= 0)
    {
        stepQueue.push ({ stepAt (crossedPosition), firstFree++ });
        crossedPosition = -1;
    }

    startPassed (offset);

    // The caller may just have asked and been refused; rendering gives the same steps either way.
    if (! std::exchange (refusedQuiet, false)
        && countIfNoneStarts (increment, steps, multiplier, swing, shifts[(size_t) nextStep (steps)], numSamples))
        return;

    refusedQuiet = false;

    clock.phaseIncrement = increment;
    const auto positionLimit = startLimit (steps, multiplier);
    auto u = nextTimingOffset (steps, multiplier, swing, shifts[(size_t) nextStep (steps)]);

    clock.phase = unsummed.phaseAfter (clock.phase);
    unsummed = {};

    PhaseRamp ramp (clock.phase, increment);
    auto previousPhase = clock.phase;

    // A step starts at the first sample whose phase, less the offset of the position that comes next,
    // reaches a position above the last one; within a run of rising phases that sample is worked out
    // from the phase's slope and confirmed by the rule itself, so a host block costs its steps, not its
    // samples, and a step starts at the same sample however the host cuts its blocks.

    const auto startsAt = [this, &u] (double phase)
    {
        return ! (phase < u)
            && juce::jmin (positionsPerCycle, (int) std::floor (positionsPerCycle * (phase - u))) > currentPosition;
    };

    for (int k = 0; k < numSamples;)
    {
        auto count = numSamples - k;

        if (gridInterval > 0)
        {
            const auto hostSample = gridOffset + offset + k;

            if (k > 0 && hostSample % gridInterval == 0)
                ramp = PhaseRamp (previousPhase, increment);

            // Below a whole part the fresh sums of the next cells are the running ones: a run goes on
            // through them, so that a call costs its steps and binades, not its cells.
            if (ramp.sumsCarryWholePart())
                count = juce::jmin (count, gridInterval - hostSample % gridInterval);
        }

        const auto run = ramp.take (count);

        if (run.phaseAt (0) < previousPhase)
            ++cycleCount;

        for (int j = 0; stepCount < positionLimit && currentPosition < positionsPerCycle;)
        {
            const auto target = juce::jmax (u, u + (double) (currentPosition + 1) / positionsPerCycle);

            // Most runs end well below the next position and need no search; the margin covers the
            // rounding of the phase less the offset.
            if (run.phaseAt (run.count - 1) < target - belowTargetMargin)
                break;

            j = run.firstWhere (j, target, startsAt);

            if (j >= run.count)
                break;

            const auto position =
                juce::jmin (positionsPerCycle, (int) std::floor (positionsPerCycle * (run.phaseAt (j) - u)));

            passThrough (position, positionLimit, steps);
            startPassed (offset + k + j);
            u = nextTimingOffset (steps, multiplier, swing, shifts[(size_t) nextStep (steps)]);
            ++j;
        }

        previousPhase = run.phaseAt (run.count - 1);
        k += run.count;
    }

    clock.phase = previousPhase;
}
