#include "transport/TempoNote.h"

#include "transport/HostResolution.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
using HostResolution::maxNoteError;
using HostResolution::movesAndItsChange;

// The notes a tempo may count, in quarter notes, largest first: every whole fraction of a whole note to a
// sixteenth, a thirty-second and a sixty-fourth; the dotted ones of whole notes to sixteenths.
constexpr std::array<double, 24> notes { 6.0,       4.0,       3.0,   2.0,       1.5,       4.0 / 3.0,
                                         1.0,       4.0 / 5.0, 0.75,  4.0 / 6.0, 4.0 / 7.0, 0.5,
                                         4.0 / 9.0, 0.4,       0.375, 4.0 / 11., 4.0 / 12., 4.0 / 13.,
                                         4.0 / 14., 4.0 / 15., 0.25,  0.1875,    0.125,     0.0625 };

constexpr double wholeNote = 4.0;

bool isAHalving (double note) noexcept { return std::exp2 (std::round (std::log2 (note))) == note; }
} // namespace

double TempoNote::nearestNote (double quarters, Notes among) noexcept
{
    auto best = 0.0;
    for (const auto note : notes)
        if ((among == Notes::any || isAHalving (note))
            && (best == 0.0 || std::abs (std::log (quarters / note)) < std::abs (std::log (quarters / best))))
            best = note;
    return best;
}

bool TempoNote::ardourOffers (double note) noexcept
{
    return note == wholeNote / 3.0 || (isAHalving (note) && note >= notes.back() && note <= wholeNote);
}

bool TempoNote::isANote (double quarters, double share) noexcept
{
    return std::abs (quarters / nearestNote (quarters, Notes::any) - 1.0) <= share;
}

double TempoNote::quartersPerNote (double bpm) const noexcept
{
    return stretch.has_value() && stretch->bpm == bpm ? stretch->note.value_or (stretch->held) : note;
}

juce::Range<double> TempoNote::paceShares (double bpm) const noexcept
{
    if (stretch.has_value() && stretch->bpm == bpm && stretch->note.has_value())
        return { 1.0, 1.0 };

    const auto [shortest, longest] = std::minmax_element (notes.begin(), notes.end());
    return { *shortest / note, *longest / note };
}

void TempoNote::startStretch (juce::int64 frame, double song, double bpm) noexcept
{
    const auto before = learnt ? std::optional<double> (note) : std::nullopt;
    stretch = Stretch { frame, song, bpm, false, std::nullopt, before, note, frame, song };
}

bool TempoNote::Pace::near (double noteQuarters) const noexcept
{
    return std::abs (perNote / noteQuarters - 1.0) <= error;
}

bool TempoNote::Pace::measures() const noexcept
{
    const auto nearest = nearestNote (perNote, Notes::any);
    const auto alone = near (nearest)
        && std::none_of (notes.begin(), notes.end(), [&] (double n) { return n != nearest && near (n); });
    return alone || error <= maxNoteError;
}

std::optional<double> TempoNote::Pace::note() const noexcept
{
    const auto nearest = nearestNote (perNote, Notes::any);
    return near (nearest) ? std::optional<double> (nearest) : std::nullopt;
}

std::optional<TempoNote::Pace> TempoNote::paceTo (juce::int64 frame, double song, double sampleRate) const noexcept
{
    return paceBetween (stretch->frame, stretch->song, frame, song, sampleRate);
}

std::optional<TempoNote::Pace> TempoNote::paceBetween (juce::int64 fromFrame, double fromSong, juce::int64 frame,
                                                       double song, double sampleRate) const noexcept
{
    // The quarter notes the song moved a note of the tempo over the run, each end rounded to a tick at most.
    const auto frames = (double) (frame - fromFrame);
    const auto quarters = song - fromSong;
    if (! (frames > 0.0 && quarters > 0.0 && sampleRate > 0.0))
        return std::nullopt;

    return Pace { quarters / (frames * stretch->bpm / 60.0 / sampleRate),
                  2.0 * HostResolution::tick / quarters + HostResolution::floatPaceError };
}

std::optional<TempoNote::Pace> TempoNote::paceAtStart (juce::int64 frame, double song, double sampleRate) const noexcept
{
    // The stretch's pace up to where it was first measured is the song's halfway there, its pace since the song's
    // halfway through the rest: carried on in a line back to the stretch's start, each one's error as far as the line
    // carries it, once the run since is measured as closely as the run before it.
    const auto before = paceTo (stretch->measuredFrame, stretch->measuredSong, sampleRate);
    const auto since = paceBetween (stretch->measuredFrame, stretch->measuredSong, frame, song, sampleRate);
    if (! (before.has_value() && since.has_value() && since->error <= before->error))
        return std::nullopt;

    const auto carried = (double) (stretch->measuredFrame - stretch->frame) / (double) (frame - stretch->frame);
    return Pace { before->perNote - (since->perNote - before->perNote) * carried,
                  before->error + (before->error + since->error) * carried };
}

bool TempoNote::unmeasured (double bpm) const noexcept
{
    return stretch.has_value() && stretch->bpm == bpm && ! stretch->measured && ! stretch->note.has_value();
}

std::optional<double> TempoNote::noteFirstShownAt (juce::int64 frame, double song, double bpm,
                                                   double sampleRate) const noexcept
{
    if (! unmeasured (bpm))
        return std::nullopt;

    const auto pace = paceTo (frame, song, sampleRate);
    return pace.has_value() && pace->measures() ? pace->note() : std::nullopt;
}

std::optional<double> TempoNote::startOff (juce::int64 frame, double song, double bpm, double sampleRate) const noexcept
{
    if (! (stretch.has_value() && stretch->bpm == bpm && ! stretch->measured && ! stretch->note.has_value()
           && frame > stretch->frame && sampleRate > 0.0))
        return std::nullopt;

    // A song the run from the stretch's start reaches at some note began where it was taken, whatever another note's
    // run whole quarter notes off it shows.
    std::optional<double> off;
    for (const auto offered : notes)
        if (ardourOffers (offered))
        {
            const auto pace = bpm * offered / 60.0 / sampleRate;
            const auto past = song - (stretch->song + (double) (frame - stretch->frame) * pace);
            const auto quarters = std::round (past);
            if (std::abs (past - quarters)
                > HostResolution::moveError (HostResolution::reportingTolerance (pace, true)))
                continue;
            if (quarters == 0.0)
                return std::nullopt;
            if (! off.has_value())
                off = quarters;
        }
    return off;
}

bool TempoNote::startedOff (double quarters, std::optional<double> shown) noexcept
{
    if (! stretch.has_value())
        return true;

    const auto off = stretch->movedOff + quarters;
    if (const auto& readings = stretch->readingsOff; stretch->note.has_value() && readings.has_value()
        && ! (off >= readings->getStart() && off <= readings->getEnd()))
    {
        learnt = stretch->noteBefore.has_value();
        note = stretch->noteBefore.value_or (stretch->held);
        stretch->note.reset();
        stretch->measured = false;
        return false;
    }

    stretch->movedOff = off;
    if (shown.has_value())
        stretch->note = shown;
    stretch->song += quarters;
    stretch->lastSong += quarters;
    stretch->measuredSong += quarters;
    return true;
}

void TempoNote::startedAmong (juce::int64 frame, juce::Range<double> quarters) noexcept
{
    if (stretch.has_value() && stretch->frame == frame)
        stretch->readingsOff = quarters;
}

void TempoNote::took (juce::int64 frame, double song, double bpm, bool ranOn, bool framesRanOn, double sampleRate,
                      std::optional<double> shown) noexcept
{
    // The song's pace over its last move, where it ran on: through a ramp it changes move by move, and a new count
    // the frames ran on into carries on the pace of the move that reached it.
    if (ranOn && stretch.has_value())
    {
        if (frame > stretch->lastFrame)
        {
            const auto quarters = song - stretch->lastSong;
            stretch->pace = quarters / (double) (frame - stretch->lastFrame);
            if (quarters > 0.0)
                stretch->paceError = movesAndItsChange
                    * HostResolution::moveError (HostResolution::reportingTolerance (stretch->pace, true)) / quarters;
        }
        stretch->lastFrame = frame;
        stretch->lastSong = song;
    }

    if (! (ranOn && stretch.has_value() && stretch->bpm == bpm))
    {
        // Through a stretch that showed no note, as a ramp the host reports at its first tempo, the song goes on at
        // the pace it last moved at: at the same tempo, where the song was read anew or landed again in the ramp, as
        // at a loop's wrap, as that share of it, or in the note the stretch ran off where the ramp's start showed one;
        // where frames that run on reach the tempo of the point the ramp reaches at its end, as a host that ramps to
        // the next point's tempo does, in the note that pace shows, where it shows one within what the move's
        // rounding and the ramp's change over it may put it off; one move is enough for that, as from a point Ardour
        // writes inside a cycle in quarter notes to the next cycle's count in its own note.
        std::optional<double> carried;
        if (stretch.has_value() && ! stretch->note.has_value() && stretch->pace > 0.0 && bpm > 0.0 && sampleRate > 0.0)
        {
            const Pace last { stretch->pace * 60.0 * sampleRate / bpm, juce::jmax (maxNoteError, stretch->paceError) };
            if (bpm == stretch->bpm && stretch->measured)
                carried = stretch->ranOffANote ? stretch->held : last.perNote;
            else if (bpm != stretch->bpm && framesRanOn && last.measures())
                carried = last.note();
        }

        // Where the host stood or moved at the tempo of a stretch its runs have not measured yet, the song plays on at
        // the note that stretch played at: one the frame of a start showed, as where the transport stands at its start
        // before it rolls.
        if (stretch.has_value() && ! stretch->measured && bpm == stretch->bpm)
            carried = stretch->note.value_or (stretch->held);

        startStretch (frame, song, bpm);
        stretch->note = learnt && shown != note ? std::nullopt : shown;
        stretch->held = carried.value_or (note);
        return;
    }

    // Once the pace is measured closely enough, or closely enough that one note alone lies within its error, the
    // stretch shows its note where it lies on one, as a steady stretch does from its start and a ramp the host reports
    // at its first tempo does from the ramp's start, and none where it lies between, as a song that started inside
    // such a ramp does.
    const auto pace = paceTo (frame, song, sampleRate);
    if (! pace.has_value())
        return;

    // A song that leaves the pace of the note its stretch showed while the tempo stays went on at another note, as
    // at a tempo point that changes only the note, or drifts off it, as through a ramp the host reports at its first
    // tempo: the stretch from here shows the note anew. Until then it plays at the note shown, and the stretches after
    // it, where none shows another, at that note too, which a ramp's start shows as a steady stretch does, whatever
    // note held before the ramp. A note Ardour offers no tempo was none: the pace of a ramp's first run that lay near
    // one, as it speeds up or slows down over that run. Traced back to where the stretch began, its runs show the note
    // there where it is one Ardour offers, as a ramp played from its start does; else, as a start inside a ramp, the
    // note held before the stretch holds.
    if (stretch->note.has_value() && ! pace->near (*stretch->note))
    {
        const auto atStart = ardourOffers (*stretch->note) || ! stretch->measured || stretch->tracedBack
            ? std::nullopt
            : paceAtStart (frame, song, sampleRate);
        const auto shownByStart = atStart.has_value() && atStart->measures() ? atStart->note() : std::nullopt;
        const auto left = shownByStart.has_value() && ardourOffers (*shownByStart) ? *shownByStart : *stretch->note;
        learnt = stretch->noteBefore.has_value() || ardourOffers (left);
        note = ardourOffers (left) ? left : stretch->noteBefore.value_or (stretch->held);
        startStretch (frame, song, bpm);
        stretch->held = left;
        stretch->ranOffANote = stretch->tracedBack = true;
        return;
    }

    if (! stretch->measured && pace->measures())
    {
        stretch->measured = true;
        stretch->measuredFrame = frame;
        stretch->measuredSong = song;
        if (const auto shownByPace = pace->note())
        {
            stretch->note = shownByPace;
            learnt = true;
        }
    }

    // A ramp the host reports at its first tempo drifts off the note its start counts, as far as its first measure may
    // show none: the run up to that measure and the run after it trace the pace back to where the stretch began,
    // which shows the note there, as a steady stretch's does.
    if (stretch->measured && ! stretch->note.has_value() && ! stretch->tracedBack)
        if (const auto atStart = paceAtStart (frame, song, sampleRate))
        {
            stretch->tracedBack = true;
            if (const auto shownByStart = atStart->measures() ? atStart->note() : std::nullopt)
            {
                stretch->note = shownByStart;
                learnt = true;
            }
        }

    if (stretch->note.has_value())
        note = *stretch->note;
}
