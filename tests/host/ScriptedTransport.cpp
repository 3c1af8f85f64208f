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
    summedValid = false;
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
    summedPpq = lastPpq + numSamples * bpm / (60.0 * sampleRate);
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
    auto ppq = getPpq();
    if (style == PositionStyle::rounded)
        ppq = std::round (ppq * 1920.0) / 1920.0;
    else if (style == PositionStyle::summed && summedValid)
        ppq = summedPpq;

    const auto bar = std::floor (ppq / beatsPerBar);

    PositionInfo info;
    if (style != PositionStyle::sampleOnly)
        info.setBpm (bpm);
    info.setTimeSignature (TimeSignature { beatsPerBar, 4 });
    info.setTimeInSamples (timeInSamples);
    info.setTimeInSeconds ((double) timeInSamples / sampleRate);
    if (style != PositionStyle::noBeat && style != PositionStyle::sampleOnly)
    {
        info.setPpqPosition (ppq);
        info.setPpqPositionOfLastBarStart (bar * beatsPerBar);
        info.setBarCount ((juce::int64) bar);
    }

    info.setLoopPoints (loopPoints);
    info.setIsPlaying (playing);
    info.setIsLooping (looping);
    return info;
}

double ScriptedTransport::ppqAt (juce::int64 sample) const noexcept
{
    return tempoAnchorPpq + (double) (sample - tempoAnchorSample) * bpm / (60.0 * sampleRate);
}

juce::int64 ScriptedTransport::sampleAt (double ppq) const noexcept
{
    return tempoAnchorSample + (juce::int64) std::llround ((ppq - tempoAnchorPpq) * 60.0 * sampleRate / bpm);
}
