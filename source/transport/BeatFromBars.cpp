#include "transport/BeatFromBars.h"

#include "transport/HostResolution.h"

#include <cmath>

using HostResolution::slowestSteer;
using HostResolution::steerBars;

HostReport BeatFromBars::next (const Bars& bars, const std::optional<HostFrames>& frames, int numSamples,
                               double sampleRate, std::optional<double> song) noexcept
{
    auto move = HostMove::movesOn;
    const auto framesMoved = frames.has_value() ? std::optional<HostFrames::Move> (frames->move) : std::nullopt;

    if (! started && song.has_value())
    {
        // A host that stopped giving its beat goes on from where its song was.
        startAt (bars, sampleRate);
        ppq = *song;
    }
    else if (started && framesMoved == HostFrames::Move::stood)
    {
        // A host that stands plays the same block again.
        move = HostMove::repeats;
    }
    else if (started && framesMoved == HostFrames::Move::ranOn)
    {
        ppq += lastLength * pace;
        steerLeft -= lastLength;
        if (steerLeft <= 0)
            steer = 0.0;

        if (bars.bar.has_value() && last.bar.has_value() && *bars.bar != *last.bar && ! followBar (bars))
            move = HostMove::jumps;
    }
    else
    {
        move = started ? HostMove::jumps : HostMove::starts;
        startAt (bars, sampleRate);
    }

    // A new tempo is a new stretch of the song: the paces the bars showed before say nothing of it.
    if (bars.bpm != last.bpm)
    {
        barPace.reset();
        barPaceBefore.reset();
        tempoSince = bars.frame;
    }

    // A steer that ends within the block is spread over it.
    unsteeredPace = basePace (bars, sampleRate);
    const auto steerHere = numSamples > steerLeft ? steer * (double) steerLeft / juce::jmax (1, numSamples) : steer;
    pace = unsteeredPace + juce::jmax (steerHere, -slowestSteer * unsteeredPace);

    last = bars;
    lastLength = numSamples;
    started = true;
    return { ppq, pace * 60.0 * sampleRate, move, std::nullopt };
}

void BeatFromBars::startAt (const Bars& bars, double sampleRate) noexcept
{
    // Where the song lies within its bar is known only for a host at its song's start, and for one whose song
    // has kept one tempo from there: its frame at that tempo then lies in the bar it gives.
    const auto fromFrame = (double) bars.frame * bars.bpm / 60.0 / sampleRate;
    barStart = bars.bar.has_value() ? (double) *bars.bar * bars.quarterNotesPerBar : 0.0;
    const auto frameInBar =
        bars.bar.has_value() && fromFrame >= barStart && fromFrame < barStart + bars.quarterNotesPerBar;
    ppq = ! bars.bar.has_value() || frameInBar ? fromFrame : barStart;

    onBar = bars.frame == 0 && bars.bar.value_or (0) == 0;
    barShownAt = onBar ? std::optional<juce::int64> (0) : std::nullopt;
    barLineBlock = 0;
    barPace.reset();
    barPaceBefore.reset();
    tempoSince = bars.frame;
    steer = 0.0;
    steerLeft = 0;
}

bool BeatFromBars::followBar (const Bars& bars) noexcept
{
    const auto nextBar = *bars.bar == *last.bar + 1;
    const auto newBarStart =
        nextBar ? barStart + last.quarterNotesPerBar : (double) *bars.bar * bars.quarterNotesPerBar;

    // The bar line fell in the last block: the song lies between it and where that block took it.
    const auto latest = newBarStart + lastLength * pace;
    const auto target = juce::jlimit (newBarStart, latest, ppq);

    // A song placed in its bar at a start takes the first bar line for its own where it lies off it, as it does
    // a bar count that moves by other than one while the frames run on: the host's own relocation of its song.
    if (! nextBar || (! onBar && target != ppq))
    {
        ppq = barStart = newBarStart;
        onBar = true;
        barShownAt = bars.frame;
        barLineBlock = lastLength;
        barPace.reset();
        barPaceBefore.reset();
        steer = 0.0;
        steerLeft = 0;
        return false;
    }

    // The bar that ended lasted from the block in which it showed to this one, each end known to the block
    // before, in which its line fell. Only a bar through which the host reported one tempo shows a pace it
    // does not report: a bar that began on a ramp whose tempo the host gave block by block says nothing of the
    // tempo after it.
    if (barShownAt.has_value() && *barShownAt - barLineBlock < tempoSince)
    {
        barPace.reset();
        barPaceBefore.reset();
    }
    else if (barShownAt.has_value() && bars.frame > *barShownAt)
    {
        barPaceBefore = barPace;
        barPace = last.quarterNotesPerBar / (double) (bars.frame - *barShownAt);
        barPaceError = (double) (lastLength + barLineBlock) / (double) (bars.frame - *barShownAt);
    }

    onBar = true;
    barStart = newBarStart;
    barShownAt = bars.frame;
    barLineBlock = lastLength;

    if (target == ppq)
        return true;

    // Steered over a quarter bar, or longer where the song must slow down by more than it may.
    const auto base = juce::jmax (unsteeredPace, 1.0e-12);
    auto samples = juce::jmax ((double) lastLength, steerBars * bars.quarterNotesPerBar / base);
    samples = juce::jmax (samples, (ppq - target) / (slowestSteer * base));
    steer = (target - ppq) / samples;
    steerLeft = (juce::int64) std::ceil (samples);
    return true;
}

double BeatFromBars::basePace (const Bars& bars, double sampleRate) const noexcept
{
    // A bar's measure is off by no more than its error: a pace beyond it is not the tempo the host reports.
    const auto reported = bars.bpm / 60.0 / sampleRate;
    if (! barPace.has_value() || std::abs (*barPace - reported) <= barPaceError * reported)
        return reported;

    // The next bar goes on from the last as the last went on from the one before.
    const auto next = barPaceBefore.has_value() ? 2.0 * *barPace - *barPaceBefore : *barPace;
    return juce::jlimit (HostPaceBounds::slowest * reported, HostPaceBounds::fastest * reported, next);
}
