#include "processor/HostPace.h"

#include <cmath>

void HostPace::reset() noexcept { *this = {}; }

void HostPace::add (Start start, double beatsPerSample, int numSamples, bool steady, double wrappedBy) noexcept
{
    // A host that starts, or resumes after a relocation, in a stretch where its song moves at a pace its tempo
    // does not give shows that pace only over its next blocks, which until then seem to jump by a little: a
    // block that moved on by no more than a few times its tempo still counts for the measure.
    const auto movedOn = lastStart.has_value() ? start.ppq + wrappedBy - lastStart->ppq : 0.0;
    const auto measures = steady || (movedOn > 0.0 && movedOn <= 4.0 * lastLength * lastBeatsPerSample);

    if (measures)
    {
        // The pace is measured on through a wrap, from the anchors moved into the new pass.
        older.ppq -= wrappedBy;
        newer.ppq -= wrappedBy;
        measure (start.ppq);
    }
    else
    {
        // The pace measured before a jump is still the one the host has shown.
        clock = 0;
        older = newer = { start.ppq, 0 };
    }

    countMoves = countMoves || (lastStart.has_value() && lastStart->sample != start.sample);
    lastStart = start;

    lastLength = juce::jmax (0, numSamples);
    lastBeatsPerSample = beatsPerSample;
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

bool HostPace::beganTheLastBlock (const Start& start, double tolerance, bool bySample) const noexcept
{
    if (! lastStart.has_value())
        return false;

    if (bySample)
    {
        if (! (countMoves && start.sample.hasValue() && start.sample == lastStart->sample))
            return false;
    }

    return std::abs (start.ppq - lastStart->ppq) <= tolerance;
}

juce::Range<double> HostPace::reach (double beatsPerSample, double tolerance) const noexcept
{
    auto lowest = juce::jmin (lastBeatsPerSample, beatsPerSample);
    auto highest = juce::jmax (lastBeatsPerSample, beatsPerSample);
    auto measureError = 0.0;
    if (pace.has_value() && paceSpan > 0)
    {
        lowest = juce::jmin (lowest, *pace);
        highest = juce::jmax (highest, *pace);
        measureError = 2.0 * tolerance / (double) paceSpan;
    }

    // The measured pace is off by its two positions' own error, lags the song by up to two windows and changes
    // on over the block; a pace a little off all of them is still the host's.
    const auto n = (double) lastLength;
    const auto slack =
        n * (highest / 64.0 + measureError) + paceChange * (2.0 * (double) paceWindow + n) * n + tolerance;
    const auto from = lastStart.has_value() ? lastStart->ppq : 0.0;
    return { from + n * lowest - slack, from + n * highest + slack };
}

double HostPace::pacedOn() const noexcept
{
    return (lastStart.has_value() ? lastStart->ppq : 0.0) + lastLength * pace.value_or (lastBeatsPerSample);
}
