#include "processor/HostPositionTracker.h"

#include <cmath>

namespace
{
// Far above the rounding of 1/1920 of a beat, far below any jump a user makes.
constexpr double toleranceBeats = 0.002;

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

// A host that rounds its beat position to ticks but gives the exact sample: where the beat that the sample
// makes at the tempo lies within the rounding, the song has run at that tempo from its start and that beat is
// exact. Only a beat on a tick, at the tempo of the block before, counts as rounded: an exact host's beats
// meet the ticks only now and then, and the one it keeps over a tempo change may be one. Answers whether the
// beat was taken.
bool takeBeatFromSample (juce::AudioPlayHead::PositionInfo& position, double sampleRate, bool tempoChanged)
{
    const auto ppq = position.getPpqPosition();
    const auto sample = position.getTimeInSamples();
    const auto bpm = position.getBpm();

    if (! (ppq.hasValue() && sample.hasValue() && bpm.hasValue() && *bpm > 0.0 && sampleRate > 0.0) || tempoChanged
        || ! liesOnTick (*ppq))
        return false;

    const auto fromSample = (double) *sample * *bpm / 60.0 / sampleRate;
    const auto difference = std::abs (fromSample - *ppq);

    if (! (difference > exactDifference && difference <= halfTick))
        return false;

    position.setPpqPosition (fromSample);
    return true;
}
} // namespace

void HostPositionTracker::prepare (double rate) noexcept { sampleRate = rate; }

std::optional<double> HostPositionTracker::expectedPpq() const
{
    if (! last.hasValue() || ! last->getIsPlaying() || ! (sampleRate > 0.0))
        return {};

    const auto ppq = last->getPpqPosition();
    const auto bpm = last->getBpm().orFallback (120.0);
    if (! ppq.hasValue() || ! (bpm > 0.0))
        return {};

    auto expected = *ppq + lastLength * bpm / 60.0 / sampleRate;

    // A loop the host plays wraps at its end.
    if (const auto loop = last->getLoopPoints(); loop.hasValue() && last->getIsLooping())
        if (loop->ppqStart < loop->ppqEnd && *ppq < loop->ppqEnd && expected >= loop->ppqEnd)
            expected = loop->ppqStart + std::fmod (expected - loop->ppqEnd, loop->ppqEnd - loop->ppqStart);

    return expected;
}

void HostPositionTracker::track (juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int numSamples,
                                 bool carryMissing)
{
    const auto expected = expectedPpq();

    const auto derived = position.hasValue()
        && takeBeatFromSample (*position, sampleRate, last.hasValue() && position->getBpm() != last->getBpm());

    if (! position.hasValue())
    {
        // The host said it was playing and has said nothing since: the transport ran on by the last block.
        if (carryMissing && expected.has_value())
        {
            position = last;
            position->setPpqPosition (*expected);
            if (const auto time = position->getTimeInSamples())
                position->setTimeInSamples (*time + lastLength);
        }
    }
    // A beat taken from the sample is carried on while the host's stay on ticks; once one lies off them the
    // host was exact, and its own beat replaces the one taken at the start.
    else if (expected.has_value() && position->getIsPlaying() && position->getBpm() == last->getBpm()
             && (derived || ! lastDerived))
    {
        if (const auto ppq = position->getPpqPosition();
            ppq.hasValue() && std::abs (*ppq - *expected) <= toleranceBeats)
            position->setPpqPosition (*expected);
    }

    if (position.hasValue() || ! carryMissing)
    {
        last = position;
        lastDerived = derived;
    }

    lastLength = numSamples;
}
