#include "transport/HostBarReading.h"

#include "transport/SongContinuation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Far above a float's rounding of a count of ticks, far below an exact host's chance of landing near a tick.
constexpr double floatOffTicks = 0.01;

// How far a song that the host's bars placed may have strayed from them by the next report, in beats.
constexpr double maxStrayBeats = 0.25;

// A meter of more beats, or of a beat shorter than a 1024th, is none of any music.
constexpr int maxMeterCount = 1024;

// The notes a tempo may count, in quarter notes, largest first: every whole fraction of a whole note to a
// sixteenth, and a thirty-second; the dotted ones of whole notes to sixteenths.
constexpr std::array<double, 23> notes { 6.0,       4.0,       3.0,   2.0,       1.5,       4.0 / 3.0,
                                         1.0,       4.0 / 5.0, 0.75,  4.0 / 6.0, 4.0 / 7.0, 0.5,
                                         4.0 / 9.0, 0.4,       0.375, 4.0 / 11., 4.0 / 12., 4.0 / 13.,
                                         4.0 / 14., 4.0 / 15., 0.25,  0.1875,    0.125 };

// A stretch's pace is measured once a tick's rounding at either end puts it off by no more than this share; it shows
// a note where it lies that near one, and a float's rounding more.
constexpr double maxPaceError = 0.01;
constexpr double floatPaceError = 0.001;

size_t nearestNote (double quarters) noexcept
{
    size_t nearest = 0;
    for (size_t i = 1; i < notes.size(); ++i)
        if (std::abs (std::log (quarters / notes[i])) < std::abs (std::log (quarters / notes[nearest])))
            nearest = i;
    return nearest;
}

// A count of quarter notes or beats that a host sends as a float, on a whole tick of 1/1920 where it lies that near
// one, so that the song takes it for the rounding it is.
double onTick (double count) noexcept
{
    const auto ticks = count * SongContinuation::ticksPerBeat;
    return std::abs (ticks - std::round (ticks)) < floatOffTicks ? std::round (ticks) / SongContinuation::ticksPerBeat
                                                                 : count;
}
} // namespace

std::optional<HostBarReading::Report> HostBarReading::reportOf (
    const juce::AudioPlayHead::PositionInfo& position) const noexcept
{
    const auto bar = position.getBarCount();
    const auto barStart = position.getPpqPositionOfLastBarStart();
    const auto ppq = position.getPpqPosition();
    const auto frame = position.getTimeInSamples();
    const auto meter = position.getTimeSignature();

    if (! (bar.hasValue() && barStart.hasValue() && ppq.hasValue() && frame.hasValue() && meter.hasValue()))
        return std::nullopt;

    if (*bar > maxBars || *bar < -maxBars || meter->numerator < 1 || meter->numerator > maxMeterCount
        || meter->denominator < 1 || meter->denominator > maxMeterCount)
        return std::nullopt;

    Report report;
    report.frame = *frame;
    report.bar = *bar;
    report.numerator = meter->numerator;
    report.denominator = meter->denominator;
    report.intoBar = *ppq - *barStart;
    report.bpm = position.getBpm().orFallback (120.0);

    // A beat within the bar beyond the bar, or a beat index beyond the meter, is no place in it.
    const auto perBeat = report.quartersPerBeat();
    const auto slack = SongContinuation::tick;
    const auto beats = report.intoBar / perBeat;
    const auto inBar = std::isfinite (report.intoBar) && report.intoBar >= -slack;
    const auto fits = ardourCount
        ? beats < report.numerator && beats - std::floor (beats) < juce::jmin (1.0, perBeat) + slack
        : report.intoBar < report.quartersPerBar() + slack;

    if (! (inBar && fits))
        return std::nullopt;

    return report;
}

HostBarReading::Places HostBarReading::placesOf (const Report& report) const noexcept
{
    Places places;
    const auto add = [&places] (double intoBar) { places.intoBar[(size_t) places.count++] = intoBar; };
    const auto perBeat = report.quartersPerBeat();

    if (! ardourCount)
    {
        add (onTick (report.intoBar / perBeat) * perBeat);
        return places;
    }

    // The beat index and Ardour's ticks of a quarter note into the beat.
    const auto beats = report.intoBar / perBeat;
    const auto index = std::floor (beats);
    const auto quarters = onTick (beats - index);

    if (perBeat <= 1.0)
    {
        add (index * perBeat + quarters);
        return places;
    }

    // The index rounded to the nearest beat: the song lies up to half a beat either side of the indexed beat's start,
    // a whole number of quarters from the quarters given.
    for (const auto shift : { 0.0, -1.0, 1.0, -2.0 })
        if (const auto off = quarters + shift;
            off >= -0.5 * perBeat - SongContinuation::tick && off < 0.5 * perBeat + SongContinuation::tick)
            add (index * perBeat + off);

    return places;
}

double HostBarReading::songAtBar (const Report& report, double intoBar, double ranTo) const noexcept
{
    const auto lastBarStart = last->song - last->intoBar;
    if (report.bar == last->bar)
        return lastBarStart + intoBar;

    // The host's bars went back while its frames ran on: counted back in bars of the meter it has now.
    if (report.bar < last->bar)
        return lastBarStart - (double) (last->bar - report.bar) * report.quartersPerBar() + intoBar;

    // The bar of the last report is of its meter, the bar reported now of its own. Where the two differ, the meter
    // changed on a bar line between them, where the host wrote no position: on the one that puts the song nearest to
    // where it ran to. Where none puts it near, the meter changed more than once, and the bars no longer tell where
    // the song is: it runs on as it went.
    const auto barsBetween = (double) (report.bar - last->bar - 1);
    const auto allNew = lastBarStart + last->quartersPerBar + barsBetween * report.quartersPerBar() + intoBar;
    const auto perLastBar = last->quartersPerBar - report.quartersPerBar();
    if (perLastBar == 0.0)
        return allNew;

    const auto lastMeterBars = juce::jlimit (0.0, barsBetween, std::round ((ranTo - allNew) / perLastBar));
    const auto there = allNew + lastMeterBars * perLastBar;
    return std::abs (there - ranTo) <= maxStrayBeats ? there : ranTo;
}

HostBarReading::Place HostBarReading::placeOf (const Report& report, std::optional<double> ranTo,
                                               double sampleRate) const noexcept
{
    const auto places = placesOf (report);
    auto best = places.intoBar[0];

    if (ranTo.has_value() && last.has_value())
    {
        for (int i = 1; i < places.count; ++i)
            if (std::abs (songAtBar (report, places.intoBar[(size_t) i], *ranTo) - *ranTo)
                < std::abs (songAtBar (report, best, *ranTo) - *ranTo))
                best = places.intoBar[(size_t) i];

        return { songAtBar (report, best, *ranTo), best };
    }

    // Only for a host at its song's start, or one whose song has kept one tempo from there, does the frame at the
    // tempo lie in the bar it gives.
    const auto barStart = report.barStart();
    const auto fromFrame = (double) report.frame * quarterBpm (report) / 60.0 / sampleRate - barStart;
    if (fromFrame >= -0.5 * report.quartersPerBeat() && fromFrame < report.quartersPerBar())
        for (int i = 1; i < places.count; ++i)
            if (std::abs (places.intoBar[(size_t) i] - fromFrame) < std::abs (best - fromFrame))
                best = places.intoBar[(size_t) i];

    return { barStart + best, best };
}

std::optional<HostBarReading::Run> HostBarReading::since (const Report& report, const Place& place) const noexcept
{
    if (! last.has_value() || report.frame <= last->frame)
        return std::nullopt;

    return Run { place.song - last->song, (double) (report.frame - last->frame) };
}

double HostBarReading::quarterBpm (const Report& report) const noexcept
{
    const auto shown = stretch.has_value() && stretch->bpm == report.bpm && stretch->note.has_value();
    return report.bpm * (shown ? *stretch->note : note);
}

void HostBarReading::took (const Report& report, const Place& place, bool ranOn, double sampleRate) noexcept
{
    last = Last { report.bar, report.frame, place.intoBar, report.quartersPerBar(), place.song, report.bpm };

    if (! (ranOn && stretch.has_value() && stretch->bpm == report.bpm))
    {
        stretch = Stretch { report.frame, place.song, report.bpm, false, std::nullopt, note };
        return;
    }

    // The quarter notes the song moved a note of the tempo over the stretch, each end rounded to a tick at most. Once
    // that is measured closely enough, or closely enough that one note alone lies within its error, the stretch shows
    // its note where it lies on one, as a steady stretch does from its start and a ramp the host reports at its first
    // tempo does from the ramp's start, and none where it lies between, as a song that started inside such a ramp
    // does. The note holds on for the stretches after it while this one keeps to it, as a ramp does not.
    const auto frames = (double) (report.frame - stretch->frame);
    const auto quarters = place.song - stretch->song;
    if (! (frames > 0.0 && quarters > 0.0 && sampleRate > 0.0))
        return;

    const auto perNote = quarters / (frames * report.bpm / 60.0 / sampleRate);
    const auto error = 2.0 * SongContinuation::tick / quarters + floatPaceError;
    const auto near = [&] (double noteQuarters) { return std::abs (perNote / noteQuarters - 1.0) <= error; };

    const auto nearest = notes[nearestNote (perNote)];
    const auto alone = near (nearest)
        && std::none_of (notes.begin(), notes.end(), [&] (double n) { return n != nearest && near (n); });
    if (! stretch->measured && (alone || error <= maxPaceError))
    {
        stretch->measured = true;
        if (near (nearest))
            stretch->note = nearest;
    }

    if (stretch->note.has_value())
        note = near (*stretch->note) ? *stretch->note : stretch->noteBefore;
}

void HostBarReading::stopped() noexcept
{
    last.reset();
    stretch.reset();
}
