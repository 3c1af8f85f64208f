#include "processor/HostPositionTracker.h"

#include <cmath>

namespace
{
// The 1/1920 beat to which some hosts round, half of it, and what the double sums of an exact host may differ by.
constexpr double ticksPerBeat = 1920.0;
constexpr double halfTick = 0.5 / ticksPerBeat;
constexpr double exactDifference = 1.0e-9;

// Far above the rounding of a beat times 1920, far below the chance of an exact host landing on a tick.
constexpr double offTickTicks = 1.0e-6;

bool liesOnTick (double ppq) noexcept
{
    const auto ticks = ppq * ticksPerBeat;
    return std::abs (ticks - std::round (ticks)) <= offTickTicks;
}

enum class TickBeat
{
    offTick, // the host's beat is its own, exact one
    taken, // the beat was taken from the sample
    kept // on a tick, but the sample tells nothing better
};

// A host that rounds its beat position to ticks but gives the exact sample: where the beat that the sample
// makes at the tempo lies within the rounding, the song has run at that tempo from its start and that beat is
// exact. Only a beat on a tick, at the tempo of the block before, counts as rounded: an exact host's beats
// meet the ticks only now and then, and the one it keeps over a tempo change may be one.
TickBeat takeBeatFromSample (juce::AudioPlayHead::PositionInfo& position, double sampleRate, bool tempoChanged)
{
    const auto ppq = position.getPpqPosition();
    const auto sample = position.getTimeInSamples();
    const auto bpm = position.getBpm();

    if (! ppq.hasValue() || ! liesOnTick (*ppq))
        return TickBeat::offTick;

    if (! (sample.hasValue() && bpm.hasValue() && *bpm > 0.0 && sampleRate > 0.0) || tempoChanged)
        return TickBeat::kept;

    const auto fromSample = (double) *sample * *bpm / 60.0 / sampleRate;
    const auto difference = std::abs (fromSample - *ppq);

    if (! (difference > exactDifference && difference <= halfTick))
        return TickBeat::kept;

    position.setPpqPosition (fromSample);
    return TickBeat::taken;
}
} // namespace

void HostPositionTracker::prepare (double rate) noexcept { sampleRate = rate; }

std::optional<SongContinuation> HostPositionTracker::continuation() const
{
    if (! last.hasValue() || ! last->getIsPlaying() || ! (sampleRate > 0.0))
        return {};

    const auto ppq = last->getPpqPosition();
    const auto bpm = last->getBpm().orFallback (defaultBpm);
    if (! ppq.hasValue() || ! (bpm > 0.0))
        return {};

    const auto loop = last->getLoopPoints();
    return SongContinuation::after (*ppq, lastLength * bpm / 60.0 / sampleRate, loop.hasValue() && last->getIsLooping(),
                                    loop.hasValue() ? loop->ppqStart : 0.0, loop.hasValue() ? loop->ppqEnd : 0.0);
}

void HostPositionTracker::track (juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int numSamples,
                                 bool carryMissing)
{
    const auto song = continuation();

    if (! position.hasValue())
    {
        // The host said it was playing and has said nothing since: the transport ran on by the last block.
        if (carryMissing && song.has_value())
        {
            position = last;
            position->setPpqPosition (song->expected());
            if (const auto time = position->getTimeInSamples())
                position->setTimeInSamples (*time + lastLength);
        }
    }
    else if (position->getIsPlaying() && ! position->getPpqPosition().hasValue())
    {
        position->setPpqPosition (song.has_value() ? song->expected() : 0.0);
        followsTicks = false;
    }
    else
    {
        carry (*position, song);
    }

    if (position.hasValue() || ! carryMissing)
        last = position;

    lastLength = numSamples;
}

void HostPositionTracker::carry (juce::AudioPlayHead::PositionInfo& position,
                                 const std::optional<SongContinuation>& song)
{
    const auto followedTicks = followsTicks;
    const auto tempoKept = last.hasValue() && position.getBpm() == last->getBpm();
    const auto tickBeat = takeBeatFromSample (position, sampleRate, last.hasValue() && ! tempoKept);

    // A beat taken from the sample is carried on while the host's stay on ticks, also where one sample lies
    // too far from its tick to take; once one lies off them the host was exact, and its own beat replaces the
    // one taken at the start. At a wrap an exact beat, or one taken from the sample, is the host's own: its
    // loop may be a fraction of a sample longer or shorter in samples than in beats.
    // A host that rounds its beats keeps rounding them after a tempo change, where the sample no longer gives
    // them: its song goes on from the carried one.
    // A host whose sample count stood still since a block stood still: its beat is its own, however it rounds.
    const auto time = position.getTimeInSamples();
    const auto stood = lastLength > 0 && time.hasValue() && last.hasValue() && last->getTimeInSamples() == time;

    auto carried = false;
    if (song.has_value() && position.getIsPlaying() && (tempoKept || followedTicks) && ! stood
        && ! (followedTicks && tickBeat == TickBeat::offTick))
    {
        const auto beatsPerSample = last->getBpm().orFallback (defaultBpm) / 60.0 / sampleRate;
        const auto tolerance =
            SongContinuation::reportingTolerance (beatsPerSample, followedTicks || tickBeat == TickBeat::kept);

        if (const auto ppq = position.getPpqPosition(); ppq.hasValue())
        {
            switch (song->next (*ppq, tolerance))
            {
                case SongContinuation::Next::runsOn:
                    position.setPpqPosition (song->ranOn);
                    carried = true;
                    break;
                case SongContinuation::Next::wraps:
                    if (tickBeat == TickBeat::kept)
                        position.setPpqPosition (song->wrapped);
                    carried = true;
                    break;
                case SongContinuation::Next::lags:
                case SongContinuation::Next::jumps: break;
            }
        }
    }

    followsTicks = tickBeat == TickBeat::taken || (carried && followedTicks && tickBeat == TickBeat::kept);
}
