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

// The only whole count of beats that two of Qtractor's stamps `apart` frames apart can span, each up to the cycle its
// beat fell in late (the earlier's, the later's) and its map's beats on whole frames: none where several can.
std::optional<double> onlyBeatsBetween (double apart, int earlierCycle, int laterCycle, double framesPerBeat) noexcept
{
    const auto rounding = (double) HostResolution::frameRounding;
    const auto fewest = std::floor ((apart - laterCycle - rounding) / framesPerBeat) + 1.0;
    const auto most = std::ceil ((apart + earlierCycle + rounding) / framesPerBeat) - 1.0;
    return fewest == most ? std::optional<double> (fewest) : std::nullopt;
}

// What Qtractor writes for a beat within the bar it counts below none, after a meter change: 2^32, with as many beats
// below none before the bar.
constexpr double belowNone = 0x1.0p32;

// Of the first `bars` bars after a placed beat's bar, the only one a meter of `step` beats fewer a bar can have begun
// at, where a beat lies `base` beats into its bar less `step` for each bar up to the change, and within a bar of
// `beats` beats: none where no bar or several can.
std::optional<double> onlyBarOfTheChange (double base, double step, double beats, double bars) noexcept
{
    if (step == 0.0)
        return std::nullopt;
    const auto fromBeyond = (base - beats) / step, fromStart = base / step;
    const auto first = std::max (1.0, step > 0.0 ? std::floor (fromBeyond) + 1.0 : std::ceil (fromStart));
    const auto last = std::min (bars, step > 0.0 ? std::floor (fromStart) : std::ceil (fromBeyond) - 1.0);
    return first == last ? std::optional<double> (first) : std::nullopt;
}

// Qtractor's time:beat and time:barBeat, as the wrapper passed them on.
struct Beats
{
    double beat, before;
};

Beats beatsOf (const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    const auto perBeat = 4.0 / position.getTimeSignature()->denominator;
    return { *position.getPpqPosition() / perBeat,
             (*position.getPpqPosition() - *position.getPpqPositionOfLastBarStart()) / perBeat };
}

bool startsTheSecondBar (const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    const auto bar = position.getBarCount();
    const auto meter = position.getTimeSignature();
    if (! (bar.hasValue() && *bar == 1 && meter.hasValue() && meter->denominator > 0
           && position.getPpqPositionOfLastBarStart().hasValue() && position.getPpqPosition().hasValue()))
        return false;

    const auto [beat, before] = beatsOf (position);
    return nearlyWhole (before, 0.0) && nearlyWhole (beat, meter->numerator);
}
} // namespace

bool QtractorReading::read (juce::AudioPlayHead::PositionInfo& position, bool framesRanOn, int cycle,
                            double sampleRate) noexcept
{
    placesAfresh = runsNoteOff = false;
    waitAt.reset();
    const auto barBefore = lastBar;
    const auto waitedForTheNextBar = std::exchange (waitsForTheNextBar, false);
    lastWasQtractors = readsAsQtractors (position, framesRanOn, cycle, sampleRate);
    // A beat of the bar it waited in that is not read is not the next bar's first: the song has yet to reach that.
    waitsForTheNextBar = waitsForTheNextBar
        || (waitedForTheNextBar && ! lastWasQtractors && framesRanOn && position.getIsPlaying()
            && position.getBarCount() == barBefore);
    return lastWasQtractors;
}

bool QtractorReading::readsAsQtractors (juce::AudioPlayHead::PositionInfo& position, bool framesRanOn, int cycle,
                                        double sampleRate) noexcept
{
    // The second bar's first beat Qtractor counts from none after a meter change reads as the LV2 time vocabulary's
    // start of that bar, which places the song alike: where Qtractor's positions ran on into it, it is Qtractor's.
    if (! (writes (position) || (framesRanOn && lastWasQtractors && startsTheSecondBar (position))))
        return false;

    // The song's bar is time:bar, in bars of the current meter. Qtractor counts its beats from the song's start, and
    // its beat within the bar and the beats before it add up to that count, but after a meter change neither is the
    // bar's: its count at the new meter's first beat, which it writes where its frames run on into it, tells how many
    // beats more it has counted than bars of the meter make. A beat it counts below none tells nothing but a new
    // bar's first beat; nor does a beat within the bar that lies beyond it, which is not read but where the transport
    // stops there.
    const auto meter = position.getTimeSignature();
    const auto perBeat = 4.0 / meter->denominator;
    const auto bar = *position.getBarCount();
    const auto counted = (double) bar * meter->numerator;
    const auto [beat, before] = beatsOf (position);
    const auto newBar = framesRanOn && bar != lastBar;
    const auto newMeter = framesRanOn && lastMeter.has_value() && *lastMeter != *meter;
    const auto written = std::round (beat) != belowNone;
    auto fromStart = written ? std::optional<double> (std::round (before) + std::round (beat) - 1.0) : std::nullopt;
    const auto frame = position.getTimeInSamples();
    const auto bpm = position.getBpm();
    // Qtractor may change the note alone: the note its beats showed holds only while the song runs on at that count,
    // not past a landing, which may lie in a stretch of another note, nor past another count.
    if (! framesRanOn || noteShownAt != bpm.orFallback (0.0))
        noteShownAt.reset();
    guessedNote = ! noteShownAt.has_value();
    const auto tempoKept = framesRanOn && lastBpm == bpm.orFallback (0.0);
    lastBpm = bpm.orFallback (0.0);
    const auto barsSince = bar - lastBar;

    // Qtractor writes the first beat it counts below none, in this bar or the next: right after one whose count it
    // wrote, and further from it than a cycle could hold two beats, it is the one after that.
    if (! written && framesRanOn && lastCountWrittenAt.has_value() && lastCount.has_value() && frame.hasValue()
        && (barsSince == 0 || barsSince == 1)
        && cycle <= maxStampShare * (double) (*frame - *lastCountWrittenAt))
        fromStart = *lastCount + 1.0;
    lastCountWrittenAt = written && frame.hasValue() ? std::optional<juce::int64> (*frame) : std::nullopt;
    auto beatsSince = framesRanOn && fromStart.has_value() && lastCount.has_value()
        ? std::optional<double> (*fromStart - *lastCount)
        : std::nullopt;

    // From a bar's first beat counted below none, the frames count the beats to the next Qtractor counts in that bar,
    // at the tempo in the note last shown, where its stamps leave only one count.
    if (framesRanOn && fromStart.has_value() && ! beatsSince.has_value() && placed.has_value() && barsSince == 0
        && ! newMeter && frame.hasValue() && bpm.hasValue() && *bpm > 0.0 && *bpm == placed->bpm && sampleRate > 0.0)
        beatsSince = onlyBeatsBetween ((double) (*frame - placed->frame), placed->cycle, cycle,
                                       perBeat * 60.0 * sampleRate / (*bpm * note));
    const auto meterBefore = lastMeter;
    lastBar = bar;
    lastMeter = *meter;
    lastCount = fromStart;
    const auto intoBarBefore = std::exchange (lastIntoBar, std::nullopt);
    if (! framesRanOn)
    {
        beatsBeyondTheBars = 0.0;
        barsBeyondUnknown = false;
    }

    // Where the beat last read lay in its bar is known, the beats counted since tell where this one lies, however many
    // a long cycle passed: past the beats of the bars since, some bars of that beat's meter from its own on and the
    // rest of this meter, where a meter change can have come only at a bar after that beat's. The same meter on both
    // sides, it tells nowhere; else only the bar it came at that puts this beat within its bar can be, where one does.
    // Where it is not known, as after a start past the song's first bar, a new bar's beat written right after the one
    // before it is that bar's first.
    std::optional<double> known;
    auto changedAfter = barsSince == 1 ? std::optional<double> (1.0) : std::nullopt;
    if (beatsSince.has_value() && placed.has_value() && barsSince >= 0)
    {
        const auto base = placed->intoBar + *beatsSince - (double) barsSince * meter->numerator;
        const auto step = (double) (placed->beats - meter->numerator);
        if (barsSince > 1)
            changedAfter = onlyBarOfTheChange (base, step, meter->numerator, (double) barsSince);
        if (barsSince == 0 || step == 0.0)
            known = base;
        else if (changedAfter.has_value())
            known = base - *changedAfter * step;
    }
    const auto followsThePlaced = known.has_value();
    if (! followsThePlaced && beatsSince == 1.0 && barsSince == 1)
        known = 0.0;
    // A new bar's first beat right after the beat before it shows that beat was its bar's last: where it was taken to
    // lie there, its place held, though a guess.
    const auto heldTheBeatBefore = followsThePlaced
        || (! placed.has_value() && known.has_value() && meterBefore.has_value()
            && intoBarBefore == meterBefore->numerator - 1.0);
    const auto offBefore = beatsBeyondTheBars;
    guessedBefore = placed.has_value() ? 0.0 : lastBarLength;
    lastBarLength = meter->numerator * perBeat;
    if (known.has_value() && *known >= 0.0 && *known < meter->numerator)
    {
        beatsBeyondTheBars = *fromStart - counted - *known;
        barsBeyondUnknown = false;
    }
    else
        known.reset();

    // Where the song's place in its bar was taken afresh, the places before it measure no pace up to it; one that
    // follows from the beat placed before is no new take, although a meter change counts its bars another way.
    auto rebased = beatsBeyondTheBars != offBefore && ! (heldTheBeatBefore && known.has_value());
    auto intoBar = 0.0;
    if (fromStart.has_value())
    {
        // A new meter's beat whose place nothing told lies where the beats since carry the place the beat before was
        // taken to have past that one's bar, as they do where one cycle held this bar's first beat too; on the bar's
        // first beat where they carry it nowhere in this bar.
        if (newMeter && ! known.has_value())
        {
            const auto carried = barsSince == 1 && beatsSince.has_value() && intoBarBefore.has_value()
                ? *intoBarBefore + *beatsSince - meterBefore->numerator
                : 0.0;
            beatsBeyondTheBars = *fromStart - counted - (carried >= 0.0 && carried < meter->numerator ? carried : 0.0);
        }
        intoBar = *fromStart - counted - beatsBeyondTheBars;
    }
    placed.reset();
    const auto placeHere = [&] (double into) {
        placed = Placed { into, meter->numerator, frame.orFallback (0), bpm.orFallback (0.0), cycle };
    };
    const auto unplaceable = fromStart.has_value() && barsBeyondUnknown && ! known.has_value();
    if (! fromStart.has_value() || intoBar < 0.0 || intoBar >= meter->numerator || unplaceable)
    {
        if (framesRanOn && ! newBar && position.getIsPlaying())
            return false;
        intoBar = 0.0;
        // A bar's first beat counted below none lies on the bar line, as the one that anchors the pace may.
        const auto barsFirstBeat = framesRanOn && ! written;
        rebased = ! (barsFirstBeat && anchor.has_value() && anchor->onABarLine);
        if (barsFirstBeat)
        {
            placeHere (0.0);
            // Qtractor counted fewer beats than the bars make: beats it counts in this bar place nothing until the
            // frames have counted how many fewer.
            barsBeyondUnknown = barsBeyondUnknown || beatsBeyondTheBars >= 0.0;
        }
    }
    else if (known.has_value() || (! framesRanOn && bar == 0))
    {
        placeHere (intoBar);
    }
    guessWasOff = guessedBefore > 0.0 && placed.has_value() && rebased;
    if (framesRanOn)
        lastIntoBar = intoBar;

    const auto songBarStart = counted * perBeat;
    const auto quarters = songBarStart + intoBar * perBeat;
    position.setPpqPositionOfLastBarStart (songBarStart);
    position.setPpqPosition (quarters);

    if (bpm.hasValue())
        position.setBpm (*bpm * note);

    // Where its transport starts or moves, the beat it gives is the last one at or before its frame, which at a
    // start on a beat that lies between two samples is the beat before: the frame at the tempo places the song
    // within that beat, or on the next beat's start, where it lies there, as it does in a song of one tempo. The
    // frame is whole and the tempo a float: it places the song within their rounding of the next beat.
    auto onItsBeat = false;
    if (! framesRanOn && frame.hasValue() && bpm.hasValue() && sampleRate > 0.0)
    {
        const auto perSample = *position.getBpm() / 60.0 / sampleRate;
        const auto fromFrame = (double) *frame * perSample;
        const auto rounding =
            HostResolution::reportingTolerance (perSample, false) + fromFrame * HostResolution::floatRounding;
        unplaced = ! (fromFrame >= quarters && fromFrame < quarters + perBeat + rounding);
        // A frame on the beat it gives lies there at every note the tempo may count where that beat is the song's
        // start, and elsewhere at only the note the song counts: the pace shows from there.
        onItsBeat = std::abs (fromFrame - quarters) <= rounding;
        if (! unplaced)
            position.setPpqPosition (fromFrame);
    }
    else if (framesRanOn)
    {
        placesAfresh = std::exchange (unplaced, false);
    }
    stampCycles = framesRanOn ? std::array<int, 2> { cycle, stampCycles[0] } : std::array<int, 2> {};

    // Across a meter change the bars count other quarter notes: the pace goes on from the anchor where the beats
    // counted since place the song, the anchor moved by as much as the new meter's bars shift the song.
    if (anchor.has_value() && newMeter && changedAfter.has_value() && heldTheBeatBefore && known.has_value()
        && anchor->meter == meterBefore)
    {
        anchor->quarters += ((double) (bar - barsSince) + *changedAfter)
            * (meter->numerator * perBeat - meterBefore->numerator * 4.0 / meterBefore->denominator);
        anchor->meter = *meter;
    }

    auto shown = false;
    if (! (frame.hasValue() && bpm.hasValue() && position.getIsPlaying() && (framesRanOn || onItsBeat)))
    {
        anchor.reset();
    }
    else if (! framesRanOn || ! anchor.has_value() || anchor->bpm != *bpm || anchor->meter != *meter || rebased)
    {
        anchor = Anchor { *frame, quarters, *bpm, *meter, framesRanOn && ! written };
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
            runsNoteOff = guessedNote && tempoKept && nearest != note;
            note = nearest;
            noteShownAt = *bpm;
            position.setBpm (*bpm * note);
            shown = true;
        }
        else
        {
            // No note took that pace: the note alone changed at a beat since, and the pace shows from here.
            anchor = Anchor { *frame, quarters, *bpm, *meter, ! written };
            noteShownAt.reset();
        }
    }
    // A beat counted below none is written only where it begins a bar: the next one Qtractor writes begins the next.
    if (position.getIsPlaying() && ! shown && noteShownAt != bpm.orFallback (0.0))
    {
        waitsForTheNextBar = ! written || intoBar + 1.0 >= meter->numerator;
        waitAt = written ? quarters + perBeat : songBarStart + meter->numerator * perBeat;
    }

    // Handed on as the LV2 time vocabulary counts a tempo: in the meter's note.
    if (bpm.hasValue())
        position.setBpm (*position.getBpm() / perBeat);
    return true;
}

bool QtractorReading::writes (const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    const auto bar = position.getBarCount();
    const auto meter = position.getTimeSignature();
    if (! (bar.hasValue() && position.getPpqPositionOfLastBarStart().hasValue() && position.getPpqPosition().hasValue()
           && meter.hasValue())
        || *bar < 0 || meter->numerator < 1 || meter->denominator < 1)
        return false;

    // Its beat within the bar whole from 1 and the beats before the bar as many as bars of the meter make; after a
    // meter change the beat may lie beyond the bar, or the beats before it be none, or both count below none. The
    // LV2 time vocabulary's beat is the bars' beats and the beat within the bar, which lies within the meter.
    const auto [beat, before] = beatsOf (position);
    const auto counted = (double) *bar * meter->numerator;
    if (! (nearlyWhole (beat, std::round (beat)) && nearlyWhole (before, std::round (before))
           && std::round (beat) >= 1.0))
        return false;
    return nearlyWhole (before, counted) || (nearlyWhole (before, 0.0) && beat <= meter->numerator && beat != counted)
        || (beat == belowNone && before == -belowNone);
}

double QtractorReading::songAt (double beat, double barStart, double ranTo, double quartersPerCycle,
                                double paceShare) noexcept
{
    if (! (ranTo >= beat && ranTo <= beat + quartersPerCycle))
        return beat;
    return std::max (beat, barStart + (ranTo - barStart) * paceShare);
}
