#include "ScriptedTransport.h"

namespace
{
constexpr int beatsPerBar = 4;
}

ScriptedTransport::ScriptedTransport (double rate, double initialBpm)
    : sampleRate (rate)
    , bpm (initialBpm)
{
    jassert (sampleRate > 0.0 && bpm > 0.0);
}

void ScriptedTransport::play() noexcept { playing = true; }
void ScriptedTransport::stop() noexcept { playing = false; }

void ScriptedTransport::setTempo (double newBpm) noexcept
{
    jassert (newBpm > 0.0);
    tempoAnchorPpq = getPpq();
    tempoAnchorSample = timeInSamples;
    bpm = newBpm;
    rampLength = 0;
    summedValid = false;
}

void ScriptedTransport::rampTempo (double newBpm, juce::int64 numSamples, RampReport report) noexcept
{
    jassert (newBpm > 0.0 && numSamples > 0);
    setTempo (getBpm());
    rampBpm = newBpm;
    rampLength = numSamples;
    rampReport = report;
}

void ScriptedTransport::locate (double ppq) noexcept
{
    timeInSamples = sampleAt (ppq);
    summedValid = false;
}

void ScriptedTransport::locateBetweenSamples (double ppq) noexcept
{
    locate (ppq);
    tempoAnchorPpq = ppq;
    tempoAnchorSample = timeInSamples;
}

void ScriptedTransport::setLoop (double startPpq, double endPpq) noexcept
{
    jassert (startPpq < endPpq);
    loopPoints = LoopPoints { startPpq, endPpq };
}

void ScriptedTransport::setLooping (bool shouldLoop) noexcept { looping = shouldLoop; }

void ScriptedTransport::playLoop (double startPpq, double endPpq) noexcept
{
    locate (startPpq);
    setLoop (startPpq, endPpq);
    setLooping (true);
    play();
}

void ScriptedTransport::advance (int numSamples) noexcept
{
    if (! playing || stalled)
        return;

    auto end = timeInSamples + numSamples;
    const auto lastPpq = summedValid ? summedPpq : getPpq();
    summedPpq = lastPpq + beatsOver (numSamples);
    summedValid = true;

    if (looping && loopPoints.hasValue())
    {
        const auto loopStart = sampleAt (loopPoints->ppqStart);
        const auto loopEnd = sampleAt (loopPoints->ppqEnd);

        // A host plays on when it is already past the loop end; it wraps only when it crosses the end.
        const auto crosses =
            wrapsPastLoopEnd ? timeInSamples <= loopEnd && end > loopEnd : timeInSamples < loopEnd && end >= loopEnd;
        if (loopEnd > loopStart && crosses)
        {
            end = loopStart + (end - loopEnd) % (loopEnd - loopStart);
            summedValid = false;
        }
    }

    timeInSamples = end;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> ScriptedTransport::getPosition() const
{
    const auto rounds = style == PositionStyle::rounded || style == PositionStyle::roundedWithoutSampleCount;
    const auto time = style == PositionStyle::roundedWithoutSampleCount ? 0 : timeInSamples;

    auto ppq = getPpq();
    if (rounds)
        ppq = std::round (ppq * 1920.0) / 1920.0;
    else if (style == PositionStyle::summed && summedValid)
        ppq = summedPpq;

    const auto bar = std::floor (ppq / beatsPerBar);

    PositionInfo info;
    if (style != PositionStyle::sampleOnly)
        info.setBpm (reportedTempo());
    info.setTimeSignature (TimeSignature { beatsPerBar, 4 });
    info.setTimeInSamples (time);
    info.setTimeInSeconds ((double) time / sampleRate);
    if (style != PositionStyle::noBeat && style != PositionStyle::sampleOnly)
    {
        if (style != PositionStyle::barsOnly)
        {
            info.setPpqPosition (ppq);
            info.setPpqPositionOfLastBarStart (bar * beatsPerBar);
        }
        info.setBarCount ((juce::int64) bar);
    }

    info.setLoopPoints (loopPoints);
    info.setIsPlaying (playing);
    info.setIsLooping (looping);
    return info;
}

double ScriptedTransport::beatsOver (juce::int64 numSamples) const noexcept
{
    if (rampLength > 0 && timeInSamples < tempoAnchorSample + rampLength
        && timeInSamples + numSamples > tempoAnchorSample)
        return ppqAt (timeInSamples + numSamples) - ppqAt (timeInSamples);

    return (double) numSamples * getBpm() / (60.0 * sampleRate);
}

double ScriptedTransport::ppqAt (juce::int64 sample) const noexcept
{
    const auto since = (double) (sample - tempoAnchorSample);
    if (rampLength == 0 || since <= 0.0)
        return tempoAnchorPpq + since * bpm / (60.0 * sampleRate);

    // The beats are the tempo's integral: a trapezium along the ramp, a rectangle after it.
    const auto length = (double) rampLength;
    const auto ramped = since < length ? since * (bpm + 0.5 * (rampBpm - bpm) * since / length)
                                       : 0.5 * (bpm + rampBpm) * length + rampBpm * (since - length);
    return tempoAnchorPpq + ramped / (60.0 * sampleRate);
}

juce::int64 ScriptedTransport::sampleAt (double ppq) const noexcept
{
    const auto beats = ppq - tempoAnchorPpq;
    if (rampLength == 0 || beats <= 0.0)
        return tempoAnchorSample + (juce::int64) std::llround (beats * 60.0 * sampleRate / bpm);

    // Along the ramp, the trapezium's quadratic solved in the form that stays exact as the ramp flattens.
    const auto length = (double) rampLength;
    const auto tempoBeats = beats * 60.0 * sampleRate;
    const auto rampBeats = 0.5 * (bpm + rampBpm) * length;
    const auto since = tempoBeats < rampBeats
        ? 2.0 * tempoBeats / (bpm + std::sqrt (bpm * bpm + 2.0 * (rampBpm - bpm) / length * tempoBeats))
        : length + (tempoBeats - rampBeats) / rampBpm;
    return tempoAnchorSample + (juce::int64) std::llround (since);
}

double ScriptedTransport::tempoAt (juce::int64 sample) const noexcept
{
    const auto since = (double) (sample - tempoAnchorSample);
    if (rampLength == 0 || since <= 0.0)
        return bpm;

    return since < (double) rampLength ? bpm + (rampBpm - bpm) * since / (double) rampLength : rampBpm;
}

double ScriptedTransport::reportedTempo() const noexcept
{
    const auto onRamp = rampLength > 0 && timeInSamples - tempoAnchorSample < rampLength;
    return onRamp && rampReport == RampReport::tempoAtRampStart ? bpm : getBpm();
}
