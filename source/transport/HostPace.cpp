#include "transport/HostPace.h"

#include "transport/HostResolution.h"

#include <cmath>

using HostResolution::changeCarried;
using HostResolution::movesAndItsChange;
using HostResolution::paceWindow;
using HostResolution::steadyDrift;
using HostResolution::unshownDrift;

void HostPace::reset() noexcept { *this = {}; }

void HostPace::add (Start start, double beatsPerSample, double reportedTempo, int numSamples, HostMove move,
                    double wrappedBy) noexcept
{
    const auto steady = move == HostMove::movesOn;

    // A tempo change the host reports is explained by that tempo: the pace it showed before says nothing of the
    // song from here on, and is measured afresh. A speed learnt anew from the host's frames is no such change: the
    // pace its song moved at in the plug-in's samples is the one measured.
    const auto tempoChanged = lastStart.has_value() && reportedTempo != lastReportedTempo;

    // A move forward that the paces shown do not explain, within the bounds of what the tempo gives over the
    // block, is a jump, or the first sign of a pace the tempo does not give, as a ramp's that the host reports
    // at its start tempo. It counts for the measure where it is the first move after a start, or where its pace
    // lies near the last move's, as a ramp's does: a jump takes the song far off that.
    const auto movedOn = lastStart.has_value() ? start.ppq + wrappedBy - lastStart->ppq : 0.0;
    const auto moves =
        movedOn > 0.0 && movedOn <= HostPaceBounds::fastest * lastLength * lastBeatsPerSample && ! tempoChanged;
    const auto movedAt = lastLength > 0 ? movedOn / lastLength : 0.0;
    const auto nearTheLast = lastMovePace.has_value()
        && std::abs (movedOn - lastLength * *lastMovePace) <= lastLength * *lastMovePace * unshownDrift
                + HostResolution::moveError (HostResolution::reportingTolerance (lastBeatsPerSample, true));
    // A wrap takes the song back to the loop's start, where a ramp inside the loop moves it at another pace than at the
    // loop's end: the pace is measured afresh from there.
    const auto measures = ! tempoChanged && wrappedBy == 0.0 && (steady || (moves && nearTheLast));

    measuredTheLast = measures;
    if (measures)
    {
        measure (start.ppq);
    }
    else
    {
        // A stretch the host plays steadily begins here. The pace measured before a jump or a wrap is still the one
        // the host has shown.
        clock = 0;
        older = newer = { start.ppq, 0 };
    }

    if (tempoChanged)
    {
        pace.reset();
        paceSpan = 0;
        paceChange = 0.0;
    }

    const auto paceBefore = lastMovePace;
    lastMovePace.reset();
    movePaceBefore.reset();
    if (movedOn > 0.0 && ! tempoChanged)
    {
        lastMovePace = movedAt;
        movePaceBefore = paceBefore;
        lastMoveSpan = lastLength;
    }

    firstMove = ! lastStart.has_value();
    if (firstMove || showsNoPaceYet (move))
        movesSinceStart = 0;
    else if (movesSinceStart >= 0)
        movesSinceStart = steady && ! tempoChanged ? movesSinceStart + 1 : -1;
    countMoved = countMoved || (lastStart.has_value() && lastStart->sample != start.sample);
    const auto sameBeat = lastStart.has_value() && start.ppq == lastStart->ppq;
    lastStart = start;

    lastLength = juce::jmax (0, numSamples);
    lastStartBeatSamples = (sameBeat ? lastStartBeatSamples : 0) + lastLength;
    lastBeatsPerSample = beatsPerSample;
    lastReportedTempo = reportedTempo;
    clock += lastLength;
}

void HostPace::measure (double ppq) noexcept
{
    // The newer anchor far enough back to measure from becomes the older one.
    const auto moves = clock - newer.at >= paceWindow;
    if (moves)
    {
        older = newer;
        newer = { ppq, clock };
    }

    if (clock <= older.at)
        return;

    const auto measured = (ppq - older.ppq) / (double) (clock - older.at);
    if (moves && pace.has_value())
        paceChange = std::abs (measured - *pace) / (double) (clock - older.at);

    pace = measured;
    paceSpan = clock - older.at;
}

bool HostPace::beganTheLastBlock (const Start& start, double tolerance) const noexcept
{
    return lastStart.has_value() && std::abs (start.ppq - lastStart->ppq) <= tolerance;
}

juce::Range<double> HostPace::reach (double beatsPerSample, double tolerance) const noexcept
{
    auto lowest = juce::jmin (lastBeatsPerSample, beatsPerSample);
    auto highest = juce::jmax (lastBeatsPerSample, beatsPerSample);
    auto measureError = 0.0;

    // A host that has just started, or landed anywhere else than its song ran on to, has shown no pace there yet: its
    // song may move at any within the bounds of its tempo, as it does where it landed inside a ramp it reports at the
    // ramp's first tempo. Nor has it shown, until it moved on twice, how its pace changes, as it does all through such
    // a ramp.
    if (movesSinceStart == 0)
    {
        lowest *= HostPaceBounds::slowest;
        highest *= HostPaceBounds::fastest;
    }
    const auto drift = movesSinceStart == 1 ? unshownDrift : steadyDrift;

    if (pace.has_value() && paceSpan > 0)
    {
        lowest = juce::jmin (lowest, *pace);
        highest = juce::jmax (highest, *pace);
        measureError = HostResolution::moveError (tolerance) / (double) paceSpan;
    }

    // All through a ramp the host reports at its first tempo, however steep, its song moves on at about the pace of
    // its last move, changed on by as much as that changed from the move before, and by up to twice that where the
    // ramp began inside that move, but never back; where the last move spanned no fewer samples than the block since,
    // so that its positions' error, and the change's, puts the block off by little more than the positions themselves
    // are.
    if (lastMovePace.has_value() && lastMoveSpan >= lastLength && lastLength > 0)
    {
        const auto carried =
            juce::jmax (0.0, *lastMovePace + changeCarried * (*lastMovePace - movePaceBefore.value_or (*lastMovePace)));
        lowest = juce::jmin (lowest, *lastMovePace, carried);
        highest = juce::jmax (highest, *lastMovePace, carried);
        measureError = juce::jmax (measureError,
                                   movesAndItsChange * HostResolution::moveError (tolerance) / (double) lastMoveSpan);
    }

    // The measured pace is off by its two positions' own error, lags the song by up to two windows and changes
    // on over the block; a pace a little off all of them is still the host's.
    const auto n = (double) lastLength;
    const auto slack =
        n * (highest * drift + measureError) + paceChange * (2.0 * (double) paceWindow + n) * n + tolerance;
    const auto from = lastStart.has_value() ? lastStart->ppq : 0.0;
    return { from + n * lowest - slack, from + n * highest + slack };
}

double HostPace::pacedOn() const noexcept
{
    return (lastStart.has_value() ? lastStart->ppq : 0.0) + lastLength * pace.value_or (lastBeatsPerSample);
}

std::optional<double> HostPace::paceOffTheTempo (double tolerance, bool everyBlock) const noexcept
{
    if (! (measuredTheLast && pace.has_value() && paceSpan > 0 && *pace > 0.0))
        return std::nullopt;

    // A block shorter than the stretch the pace was measured over plays at it only where it lies further off the tempo
    // than any drift explains, as through a steep ramp: a few samples a host skipped or played again in that stretch
    // move the measured pace by less, and a host that rounds its beat to ticks has its song carried on at its tempo.
    // Where the host's bars place its song, it plays at it wherever it lies off the tempo: a short block at the tempo,
    // and the song carried on from it, would strike a step ahead of where the bars put it by the next position.
    const auto drift = lastLength >= paceSpan || everyBlock ? 0.0 : lastBeatsPerSample * unshownDrift;
    if (std::abs (*pace - lastBeatsPerSample) <= HostResolution::moveError (tolerance) / (double) paceSpan + drift)
        return std::nullopt;

    return pace;
}
