#include "sequencer/OrvStepSeq.h"

#include "sequencer/SeqDirection.h"

#include <cmath>
#include <limits>
#include <utility>

namespace
{
// Samples from the start of a position, and from a loop restart, to the step's report.
constexpr int stepReportDelay = 5;
constexpr int restartReportDelay = 6;
}

OrvStepSeq::OrvStepSeq() = default;

void OrvStepSeq::setBpm (float bpm)
{
    if (! (bpm > 0.0f && std::isfinite (bpm)))
        return;

    tempo = (double) bpm;
    updateRate();
}

void OrvStepSeq::prepare (juce::dsp::ProcessSpec& spec)
{
    if (spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate))
    {
        sampleRate = spec.sampleRate;
        samplePeriod = 1.0 / sampleRate;
    }

    capacity = (int) juce::jmax (1u, spec.maximumBlockSize);
    updateRate();
}

void OrvStepSeq::updateRate()
{
    samplesPerBeat = 60.0 * sampleRate / tempo;
    clock.calcSamplesPerBeat (sampleRate, tempo);
    clock.calcPhseIncFactor (rateEntry, sampleRate, tempo);
}

void OrvStepSeq::reset()
{
    currentPosition = -1;
    cycleCount = 0;
    reshufflePending = true;
    clock.phase = 0.0;
    unsummed = {};
    syncPending = true;
    loopStartGiven = false;
    carried = {};
}

double OrvStepSeq::phaseAt (double ppq) const noexcept
{
    const auto a = clock.phaseIncrement * clock.samplesPerBeat * ppq;
    return juce::jmax (0.0, a - std::floor (a));
}

void OrvStepSeq::rephase (double ppq) noexcept
{
    if (ppq >= 0.0 && std::isfinite (ppq))
    {
        clock.phase = phaseAt (ppq);
        unsummed = {};
    }
}

void OrvStepSeq::syncToHost (double ppq)
{
    if (! (ppq >= 0.0 && std::isfinite (ppq)))
        return;

    clock.phase = loopStartPhase = phaseAt (ppq);
    unsummed = {};
    loopStartGiven = true;
}

double OrvStepSeq::shareLeft (double phase) noexcept
{
    // A step begun inside its position by a start or a loop restart has only the rest of the position.
    return juce::jlimit (0.0, 1.0, (double) (positionOf (phase) + 1) - juce::jmax (phase, 0.0) * numPositions);
}

int OrvStepSeq::positionOf (double phase) noexcept
{
    return juce::jmin ((int) std::floor (juce::jmax (phase, 0.0) * numPositions), numPositions - 1);
}

bool OrvStepSeq::staysInPosition (double phase, int count) const noexcept
{
    const auto increment = clock.phaseIncrement;

    if (currentPosition < 0 || ! (phase >= 0.0 && increment > 0.0 && increment < 1.0))
        return false;

    // Sums below 1 are their own phases and each rounds by at most 2^-53, so the last one stays below
    // its exact value plus count x 2^-53; the margin covers that twice over, and this bound's own rounding.
    const auto margin = (double) (count + 8) * std::numeric_limits<double>::epsilon();
    return (phase + increment) * numPositions >= (double) currentPosition
        && phase + (double) count * increment + margin < (double) (currentPosition + 1) / numPositions;
}

int OrvStepSeq::quietUntil (int from, int n) const noexcept
{
    // Following the host, a cell starts afresh from the song's phase: nothing of the cell before carries over.
    const auto interval = grid.interval;
    const auto beatsPerSample = grid.beatsPerSample;

    if (! (syncPending && interval > 0 && from < n && (grid.offset + from) % interval == 0 && beatsPerSample > 0.0))
        return -1;

    const auto ppq = songPpqAt (from);

    if (! (ppq >= 0.0 && std::isfinite (ppq)))
        return -1;

    const auto wholeCells = (n - 1 - from) / interval;

    if (wholeCells < 1)
        return from;

    // Within one cycle the phases the cells start from rise with the song, and sums from a higher start
    // never fall below those from a lower one: when the first and the last of a run of whole cells stay in
    // the position, so do all between. The run's length is estimated from the slope, then proven.
    const auto phasePerBeat = clock.phaseIncrement * clock.samplesPerBeat;
    const auto first = phaseAt (ppq);
    const auto room = ((double) (currentPosition + 1) / numPositions - first - interval * clock.phaseIncrement)
        / (phasePerBeat * beatsPerSample * interval);
    const auto cells = room >= 2.0 ? (int) juce::jmin ((double) wholeCells, room - 1.0) : 0;

    if (cells < 1)
        return from;

    const auto lastPpq = songPpqAt (from + (cells - 1) * interval);

    if (std::isfinite (songPpqAt (from + cells * interval))
        && std::floor (phasePerBeat * ppq) == std::floor (phasePerBeat * lastPpq) && staysInPosition (first, interval)
        && staysInPosition (phaseAt (lastPpq), interval))
        return from + cells * interval;

    return from;
}

void OrvStepSeq::settlePhase() noexcept
{
    clock.phase = settledPhase();
    unsummed = {};
}

int OrvStepSeq::samplesBeforeNextPosition (int speed, double ppq) const noexcept
{
    const auto increment = clock.phaseIncrement;

    if (currentPosition < 0 || speedTable[(size_t) juce::jlimit (0, numSpeeds - 1, speed)] != rateEntry
        || ! (increment > 0.0))
        return 0;

    // A block that follows the host starts from the song position's phase.
    const auto phase = syncPending && ppq >= 0.0 && std::isfinite (ppq) ? phaseAt (ppq) : settledPhase();

    if (positionOf (phase) != currentPosition)
        return 0;

    // The block's j-th sample has the phase phase + (j + 1) x increment.
    const auto samples = ((double) (currentPosition + 1) / numPositions - phase) / increment - 3.0;
    return samples > 0.0 ? (int) juce::jmin (samples, 1.0e9) : 0;
}

std::optional<double> OrvStepSeq::phaseSinceReport (double ppq) const noexcept
{
    if (currentPosition < 0 || carried.sample >= 0)
        return {};

    const auto phase = syncPending && ppq >= 0.0 && std::isfinite (ppq) ? phaseAt (ppq) : settledPhase();

    // The clock's first sample lies an increment on: a song no more than that before the running position is in
    // it. At any other position of its own the song reports a new step. That sample is judged by its own phase, as
    // the clock finds positions: a song a whole increment before must not fall out by rounding.
    const auto start = (double) currentPosition / numPositions;
    const auto wrapped = [] (double d) { return d + (d < -0.5 ? 1.0 : 0.0) - (d > 0.5 ? 1.0 : 0.0); };
    const auto since = wrapped (phase - start);
    const auto first = phase + clock.phaseIncrement;
    if (! (wrapped (first - start) >= 0.0 && positionOf (first) == currentPosition))
        return {};

    return since - reportLead();
}

double OrvStepSeq::ranPast (const StepReport& report) const noexcept
{
    // The phase the song ran from the step's start to this block's, less, where a jump landed in the step, where it
    // landed; and the samples that took: those of the delay before this block, and where the clock reached the step
    // the part of a sample it lay in, at the increment it was found at.
    const auto start = (double) currentPosition / numPositions;
    const auto since = clock.phase - start + (clock.phase - start < -0.5 ? 1.0 : 0.0);
    const auto reachedIt = reached (report.lateness, report.increment);
    const auto samples = (double) juce::jmax (0, reportDelay - 1 - report.sample)
        + (reachedIt ? report.lateness / report.increment : 0.0);
    return since - (reachedIt ? 0.0 : report.lateness) - samples * clock.phaseIncrement;
}

std::tuple<bool, int, int, double> OrvStepSeq::processBlock (int speed, int dir, int size, double ppq,
                                                             MidiTrigState& trig, bool& stopped, bool& notesOff,
                                                             int loopRestart, bool, int n)
{
    // Values from a damaged state must not index past the tables.
    speed = juce::jlimit (0, numSpeeds - 1, speed);
    dir = juce::jlimit (0, numSeqDirections - 1, dir);
    size = juce::jlimit (1, numPositions, size);

    const auto entry = speedTable[(size_t) speed];

    if (entry != rateEntry)
    {
        rateEntry = entry;
        clock.calcPhseIncFactor (rateEntry, sampleRate, tempo);
    }

    if (reshufflePending)
    {
        resetRnd2List (size);
        reshufflePending = false;
    }

    const auto restart = loopRestart < 0 || n < 1 ? -1 : juce::jmin (loopRestart, n - 1);

    // Before a restart the block still plays the song up to the loop end, so it follows the
    // host whatever the flag says; from the restart on, the clock runs from the loop start.
    if (restart >= 0)
    {
        rephase (ppq);
        syncPending = false;
    }
    else if (syncPending)
    {
        rephase (ppq);
    }

    settlePhase();

    // Only a tempo that changed since the step was found moves the song off its report's delay; a song no longer in
    // the step's position was moved there, as by a loop restart. The clock's first sample tells: a song on the
    // position's start, which the phase may put a rounding hair before it, is in it.
    if (carried.sample >= 0)
        carried.ahead = carried.increment != clock.phaseIncrement
                && positionOf (clock.phase + clock.phaseIncrement) == currentPosition
            ? ranPast (carried)
            : 0.0;

    // The song landed inside the position of a step found at the last block's end, the sample before the landing:
    // the step is reported as one the song landed in, when found at the landing.
    if (std::exchange (jumped, false) && syncPending && carried.sample >= 0
        && positionOf (clock.phase + clock.phaseIncrement) == currentPosition)
    {
        const auto lateness = clock.phase + clock.phaseIncrement - (double) currentPosition / numPositions;
        reportDelay = stepReportDelay;
        carried = { carried.step, stepReportDelay, lateness, lateness, 1.0, clock.phaseIncrement };
    }

    StepReport report;
    quietFrom = carried.sample >= 0 ? 0 : -1;

    if (carried.sample >= 0 && carried.sample < n)
    {
        report = carried;
        carried = {};
    }
    else if (carried.sample >= 0)
    {
        carried.sample -= juce::jmax (0, n);
    }

    // A newer position change drops a step whose report is still to come: it lasted a few
    // samples only, as the step that begins right at a loop end before the restart. Of two
    // steps due in one block, the later one plays.
    const auto schedule = [&] (int step, int sample, int delay, double lateness, double landing, double share)
    {
        if (report.sample > sample)
            report = {};

        carried = {};
        reportDelay = delay;

        if (quietFrom < 0)
            quietFrom = sample;

        if (sample + delay < n)
            report = { step, sample + delay, lateness, landing, share, clock.phaseIncrement };
        else
            carried = { step, sample + delay - n, lateness, landing, share, clock.phaseIncrement };
    };

    // A position change is looked for run by run of rising phases, at the sample the phase's slope gives
    // and confirmed there by the rule itself, so a host block costs its steps, not its samples. Phases
    // are rendered in parts of at most the largest prepared block.
    const auto changesAt = [this] (double phase) { return positionOf (phase) != currentPosition; };

    for (int start = 0; capacity > 0 && start < n;)
    {
        if (start == restart && loopStartGiven)
            clock.phase = loopStartPhase;

        auto end = juce::jmin (n, start + capacity);

        if (restart > start && restart < end)
            end = restart;

        if (grid.interval > 0)
        {
            const auto hostSample = grid.offset + start;

            if (syncPending && start > 0 && hostSample % grid.interval == 0)
                rephase (grid.ppq + hostSample * grid.beatsPerSample);

            end = juce::jmin (end, start + grid.interval - hostSample % grid.interval);
        }

        // A part in which the position cannot change costs no search: it is skipped up to the last cell
        // start that re-phases with nothing to find before it, or only summed when its end phase carries on.
        if (start != restart && staysInPosition (clock.phase, end - start))
        {
            const auto next = quietUntil (end, n);

            if (next < end && end < n)
                clock.phase = UnsummedSamples { end - start, clock.phaseIncrement }.phaseAfter (clock.phase);
            else if (next < end)
                unsummed = { end - start, clock.phaseIncrement };

            start = juce::jmax (next, end);
            continue;
        }

        PhaseRamp ramp (clock.phase, clock.phaseIncrement);

        for (int sample = start; sample < end;)
        {
            const auto run = ramp.take (end - sample);
            auto j = 0;

            if (sample == restart)
            {
                currentPosition = positionOf (run.phaseAt (0));
                cycleCount = 0;
                resetRnd2List (size);
                schedule (processSeqDirPos (currentPosition, dir, 0, size, 0, positionMap), sample, restartReportDelay,
                          0.0, 0.0, shareLeft (run.phaseAt (0)));
                j = 1;
            }

            while ((j = run.firstWhere (j, (double) (currentPosition + 1) / numPositions, changesAt)) < run.count)
            {
                const auto position = positionOf (run.phaseAt (j));

                // A running clock that finds itself well inside a position has been moved there by the host; a
                // start inside one leaves its step the rest of it.
                const auto starts = currentPosition < 0;
                const auto lateness =
                    starts ? 0.0 : juce::jmax (0.0, run.phaseAt (j) - (double) position / numPositions);
                const auto share = starts ? shareLeft (run.phaseAt (j)) : 1.0;

                // At the host block's first sample the song may have crossed into the position unheard.
                const auto crossed =
                    grid.offset + sample + j == 0 ? crossedBeats * clock.phaseIncrement * clock.samplesPerBeat : 0.0;

                // Back to a lower position: the clock wrapped, or the host moved back.
                if (currentPosition > position)
                {
                    ++cycleCount;
                    resetRnd2List (size);
                }

                currentPosition = position;
                schedule (processSeqDirPos (position, dir, 0, size, cycleCount, positionMap), sample + j,
                          stepReportDelay, lateness, lateness - crossed, share);
                ++j;
            }

            clock.phase = run.phaseAt (run.count - 1);
            sample += run.count;
        }

        start = end;
    }

    loopStartGiven = false;

    // A held trigger silences the steps; the clock keeps counting underneath.
    if ((trig.mode == 0 || trig.mode == 1) && ! trig.running)
    {
        stopped = true;
        notesOff = true;
        report = {};
        quietFrom = -1;
    }

    const auto changed = report.sample >= 0;
    reportLateness = changed ? report.lateness : 0.0;
    reportLanding = changed ? report.landing : 0.0;
    reportShare = changed ? report.share : 1.0;
    reportIncrement = changed ? report.increment : clock.phaseIncrement;
    reportAhead = changed ? report.ahead : 0.0;
    return { changed, changed ? report.step : 0, report.sample, clock.phaseIncrement };
}
