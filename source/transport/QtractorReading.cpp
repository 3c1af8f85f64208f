#include "transport/QtractorReading.h"

#include "transport/HostResolution.h"
#include "transport/TempoNote.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace
{
using HostResolution::maxStampShare;

bool nearlyWhole (double count, double whole) noexcept
{
    return std::abs (count - whole) <= HostResolution::sumRounding * std::max (1.0, std::abs (whole));
}
} // namespace

bool QtractorReading::read (juce::AudioPlayHead::PositionInfo& position, bool framesRanOn, int cycle,
                            double sampleRate) noexcept
{
    placesAfresh = false;
    waitAt.reset();
    lastWasQtractors = readsAsQtractors (position, framesRanOn, cycle, sampleRate);
    return lastWasQtractors;
}

bool QtractorReading::readsAsQtractors (juce::AudioPlayHead::PositionInfo& position, bool framesRanOn, int cycle,
                                        double sampleRate) noexcept
{
    if (! writes (position))
        return false;

    // The beat within the bar, 1-based, and the beats before the bar, as the wrapper passed them on.
    const auto meter = position.getTimeSignature();
    const auto perBeat = 4.0 / meter->denominator;
    const auto beatInBar = std::round (*position.getPpqPosition() / perBeat);
    const auto beatsBefore = (double) *position.getBarCount() * meter->numerator;
    const auto songBarStart = beatsBefore * perBeat;
    const auto quarters = songBarStart + (beatInBar - 1.0) * perBeat;
    position.setPpqPositionOfLastBarStart (songBarStart);
    position.setPpqPosition (quarters);

    const auto frame = position.getTimeInSamples();
    const auto bpm = position.getBpm();
    if (bpm.hasValue())
        position.setBpm (*bpm * note);

    // Where its transport starts or moves, the beat it gives is the last one at or before its frame, which at a
    // start on a beat that lies between two samples is the beat before: the frame at the tempo places the song
    // within that beat, or on the next beat's start, where it lies there, as it does in a song of one tempo. The
    // frame is whole and the tempo a float: it places the song within their rounding of the next beat.
    if (! framesRanOn && frame.hasValue() && bpm.hasValue() && sampleRate > 0.0)
    {
        const auto perSample = *position.getBpm() / 60.0 / sampleRate;
        const auto fromFrame = (double) *frame * perSample;
        const auto rounding =
            HostResolution::reportingTolerance (perSample, false) + fromFrame * HostResolution::floatRounding;
        unplaced = ! (fromFrame >= quarters && fromFrame < quarters + perBeat + rounding);
        if (! unplaced)
            position.setPpqPosition (fromFrame);
    }
    else if (framesRanOn)
    {
        placesAfresh = std::exchange (unplaced, false);
    }
    stampCycles = framesRanOn ? std::array<int, 2> { cycle, stampCycles[0] } : std::array<int, 2> {};

    auto shown = false;
    if (! (frame.hasValue() && bpm.hasValue() && position.getIsPlaying() && framesRanOn))
    {
        anchor.reset();
    }
    else if (! anchor.has_value() || anchor->bpm != *bpm)
    {
        anchor = Anchor { *frame, quarters, *bpm };
    }
    else if (const auto frames = (double) (*frame - anchor->frame), beats = quarters - anchor->quarters;
             frames > 0.0 && beats > 0.0 && sampleRate > 0.0 && cycle / frames <= maxStampShare)
    {
        // The quarter notes a note of the tempo took since the first beat: Qtractor's tempo counts a whole note
        // halved a whole number of times (its beat type).
        const auto perNote = beats / (frames * *bpm / 60.0 / sampleRate);
        const auto nearest = TempoNote::nearestNote (perNote, TempoNote::Notes::halvings);
        if (std::abs (perNote / nearest - 1.0) <= cycle / frames + HostResolution::floatPaceError)
        {
            note = nearest;
            position.setBpm (*bpm * note);
            shown = true;
        }
    }
    if (position.getIsPlaying() && ! shown)
        waitAt = quarters + perBeat;

    // Handed on as the LV2 time vocabulary counts a tempo: in the meter's note.
    if (bpm.hasValue())
        position.setBpm (*position.getBpm() / perBeat);
    return true;
}

bool QtractorReading::writes (const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    const auto bar = position.getBarCount();
    const auto barStart = position.getPpqPositionOfLastBarStart();
    const auto ppq = position.getPpqPosition();
    const auto meter = position.getTimeSignature();
    if (! (bar.hasValue() && barStart.hasValue() && ppq.hasValue() && meter.hasValue()) || *bar < 0
        || meter->numerator < 1 || meter->denominator < 1)
        return false;

    const auto perBeat = 4.0 / meter->denominator;
    const auto beatInBar = std::round (*ppq / perBeat);
    return nearlyWhole (*ppq / perBeat, beatInBar) && beatInBar >= 1.0 && beatInBar <= meter->numerator
        && nearlyWhole ((*ppq - *barStart) / perBeat, (double) *bar * meter->numerator);
}

double QtractorReading::songAt (double beat, double barStart, double ranTo, double quartersPerCycle,
                                double paceShare) noexcept
{
    if (! (ranTo >= beat && ranTo <= beat + quartersPerCycle))
        return beat;
    return std::max (beat, barStart + (ranTo - barStart) * paceShare);
}
