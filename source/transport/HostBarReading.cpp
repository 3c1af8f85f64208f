#include "transport/HostBarReading.h"

#include "transport/HostResolution.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

using HostResolution::ardourIndexRounding;
using HostResolution::floatRounding;
using HostResolution::frameRounding;
using HostResolution::halfTick;
using HostResolution::maxBars;
using HostResolution::maxMeterCount;
using HostResolution::maxNoteError;
using HostResolution::maxStrayBeats;

namespace
{
// Every bar line of meters whose beats are sixteenths or longer lies on a sixteenth note, in quarter notes.
constexpr double barLineGrid = 0.25;

// The note a tempo counts unless the host's map names another, in quarter notes.
constexpr double quarterNote = 1.0;

// Ardour's count of quarter notes into a beat longer than a quarter reads places a whole quarter note apart.
constexpr double ardourReadingsApart = 1.0;

// A place nearer one reading than this lies nearer it than any other.
constexpr double halfwayBetweenReadings = 0.5 * ardourReadingsApart;

// The whole quarter notes a place lies off a stretch, where moved towards it by them it lies on it within tolerance;
// none elsewhere.
double wholeQuartersOff (double song, juce::Range<double> stretch, double tolerance) noexcept
{
    const auto from = stretch.getStart() - tolerance, to = stretch.getEnd() + tolerance;
    const auto back = song > to ? std::ceil (song - to) : song < from ? std::floor (song - from) : 0.0;
    return song - back >= from && song - back <= to ? back : 0.0;
}
} // namespace

std::optional<HostBarReading::Report> HostBarReading::reportOf (const juce::AudioPlayHead::PositionInfo& position,
                                                                bool countsBeats) noexcept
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

    if (countsBeats
        || (count == Lv2BarCount::ardour
            && Lv2Bars::onlyTheVocabularyCounts (report.intoBar, report.quartersPerBeat())))
        count = Lv2BarCount::vocabulary;

    // In a meter of beats longer than a quarter, Ardour's count starts a beat's quarters again from its rounded index
    // within the bar, in 2/2 from 1.99 back to 1.0 half a beat before the bar line; the vocabulary's count goes back
    // within a bar only where its frames go back too.
    if (! countsBeats && count == Lv2BarCount::vocabulary && report.quartersPerBeat() > 1.0 && last.has_value()
        && report.bar == last->bar && report.quartersPerBar() == last->quartersPerBar && report.frame > last->frame
        && report.intoBar < last->reportedIntoBar - HostResolution::tick)
        count = Lv2BarCount::ardour;

    if (! Lv2Bars::fits (count, report.intoBar, report.numerator, report.quartersPerBeat()))
        return std::nullopt;

    return report;
}

std::optional<double> HostBarReading::songAtBar (const Report& report, double intoBar, double ranTo,
                                                 juce::Range<double> ran) const noexcept
{
    const auto lastBarStart = last->song - last->intoBar;
    if (report.bar == last->bar)
        return lastBarStart + intoBar;

    // The host's bars went back while its frames ran on: counted back in bars of the meter it has now.
    if (report.bar < last->bar)
        return lastBarStart - (double) (last->bar - report.bar) * report.quartersPerBar() + intoBar;

    // The bar of the last report is of its meter, the bar reported now of its own. Where the two differ, the meter
    // changed on a bar line between them, where the host wrote no position: on the one that puts the song nearest to
    // where it ran to, which lies near the stretch it may have run over. Where none puts it near, the meter changed
    // more than once, and the bars no longer tell where the song is. Two meters whose bars are as long may have had
    // another between them.
    const auto barsBetween = (double) (report.bar - last->bar - 1);
    const auto allNew = lastBarStart + last->quartersPerBar + barsBetween * report.quartersPerBar() + intoBar;
    if (report.numerator == last->numerator && report.denominator == last->denominator)
        return allNew;

    const auto perLastBar = last->quartersPerBar - report.quartersPerBar();
    const auto lastMeterBars =
        perLastBar == 0.0 ? 0.0 : juce::jlimit (0.0, barsBetween, std::round ((ranTo - allNew) / perLastBar));
    const auto there = allNew + lastMeterBars * perLastBar;
    const auto offTheStretch = juce::jmax (0.0, ran.getStart() - there, there - ran.getEnd());
    return offTheStretch <= maxStrayBeats ? std::optional<double> (there) : std::nullopt;
}

HostBarReading::Place HostBarReading::placeOf (const Report& report, std::optional<double> ranTo, double sampleRate,
                                               juce::int64 tempoChangedAfter,
                                               juce::Range<double> runWidening) const noexcept
{
    const auto places = Lv2Bars::placesOf (count, report.intoBar, report.quartersPerBeat());
    auto best = places.intoBar[0];

    // Frames that stood since the last report stood where it put the song: the bars since, none, tell where it lies.
    const auto stoodAt =
        last.has_value() && report.frame == last->frame ? std::optional<double> (last->song) : std::nullopt;
    if (const auto to = ranTo.has_value() ? ranTo : stoodAt; to.has_value() && last.has_value())
    {
        // Where the tempo changed since the last report, at a point the host wrote no position for, the song went on
        // at the old tempo up to it and at the new one from it: it lies between where either would have taken it.
        const auto from = juce::jmax (last->frame, tempoChangedAfter);
        const auto oldPace = [&] { return (*to - last->song) / (double) (report.frame - last->frame); };
        const auto atNewTempo = tempoChanged (report) && report.frame > from && sampleRate > 0.0
            ? *to + (double) (report.frame - from) * (quarterBpm (report) / 60.0 / sampleRate - oldPace())
            : *to;
        const auto run = juce::Range<double>::between (*to, atNewTempo);
        const auto ran =
            juce::Range<double> (run.getStart() + runWidening.getStart(), run.getEnd() + runWidening.getEnd());

        // Where the stretch of the tempo has not shown its note yet, the song may have run as far as any note the
        // tempo may count takes it: that far, the bars since tell where it went.
        const auto shares = paceShares (report);
        const auto runAt = [&] (double end, double share) { return last->song + (end - last->song) * share; };
        const auto mayHaveRun =
            juce::Range<double> (juce::jmin (runAt (ran.getStart(), shares.getStart()),
                                             runAt (ran.getStart(), shares.getEnd())),
                                 juce::jmax (runAt (ran.getEnd(), shares.getStart()),
                                             runAt (ran.getEnd(), shares.getEnd())));

        // Ardour's count that gives the bar of the last report again in another meter had rounded that report up to
        // the bar the new meter starts: the song crossed the bar's start since, and lies no further into it than it
        // may have run.
        const auto lastBarStart = last->song - last->intoBar;
        const auto crossedTheBarLine = count == Lv2BarCount::ardour && report.bar == last->bar
            && ! (report.numerator == last->numerator && report.denominator == last->denominator);
        const auto mayLie = crossedTheBarLine
            ? juce::Range<double> (lastBarStart,
                                   juce::jmax (lastBarStart, lastBarStart + mayHaveRun.getEnd() - last->song))
            : ran;

        // From a start whose frame showed notes at several readings, while the tempo stays, the frame still counts
        // the song from its start: the reading at which it shows a note holds. The start was the reading it shows at
        // the last frame, which the song ran from where that is not the one taken. A run too short for Ardour's ticks
        // to tell them apart leaves them open to the next.
        auto notesOpen = false;
        if (last->notesOpen && report.bpm == last->bpm)
        {
            Songs songs {};
            for (size_t i = 0; i < places.intoBar.size() && i < (size_t) places.count; ++i)
                songs[i] = songAtBar (report, places.intoBar[i], *to, mayHaveRun);
            const auto shown = shownByFrame (report, songs, sampleRate);
            if (shown.song.has_value() && ! shown.several)
            {
                const auto started = (double) last->frame * report.bpm * *shown.note / 60.0 / sampleRate;
                const auto off = started - last->song;
                return { *shown.song, *shown.song - lastBarStart, shown.note, false,
                         std::abs (off) > halfwayBetweenReadings ? std::round (off) : 0.0 };
            }
            notesOpen = shown.several;
        }

        // A reading the bars since cannot tell a song of comes after every one they can, and one before the song's
        // start, where no transport goes, after every one inside the song, however near it the run in the note held
        // ends.
        const auto offTheRun = [&] (double intoBar)
        {
            const auto song = songAtBar (report, intoBar, *to, mayHaveRun);
            if (! song.has_value())
                return std::make_tuple (true, std::numeric_limits<double>::infinity(), 0.0);
            return std::make_tuple (*song < -halfTick,
                                    juce::jmax (0.0, mayLie.getStart() - *song, *song - mayLie.getEnd()),
                                    std::abs (*song - *to));
        };

        for (int i = 1; i < places.count; ++i)
            if (offTheRun (places.intoBar[(size_t) i]) < offTheRun (best))
                best = places.intoBar[(size_t) i];

        // Where the run to here is the first to measure the note the tempo counts, the song ran at a guessed note, and
        // the reading nearest where it ran to need not be its own. Where none lies near, the one at which that run
        // shows a note holds, the one nearest the run where several do. Where the nearest shows none, as a ramp's run
        // does, one at which it shows a note Ardour offers holds after the first run at a new tempo, the host standing
        // at its start or not, and runs too short to measure it or not: a run in the note held before may end near
        // another reading. From a place that was a
        // guess, that reading lies as many whole quarter notes off the song as the guess did, which the guess allows
        // until the index moves on, and the song goes on at the note's pace. Not on a ramp's later runs, each the
        // first of a stretch where the song left the pace of the last, which may run far enough to show any note at a
        // reading a quarter off.
        const auto noteAt = [&] (double intoBar) -> std::optional<double>
        {
            const auto song = songAtBar (report, intoBar, *to, mayHaveRun);
            return song.has_value() ? tempoNote.noteFirstShownAt (report.frame, *song, report.bpm, sampleRate)
                                    : std::nullopt;
        };
        const auto nearNone = std::get<1> (offTheRun (best)) > halfwayBetweenReadings;
        const auto nearestShowsNone = ! noteAt (best).has_value();
        for (int i = 0; i < places.count; ++i)
            if (const auto intoBar = places.intoBar[(size_t) i], note = noteAt (intoBar).value_or (0.0); note > 0.0
                && (nearNone || (nearestShowsNone && last->newTempo && TempoNote::ardourOffers (note)))
                && (! noteAt (best).has_value() || offTheRun (intoBar) < offTheRun (best)))
                best = intoBar;

        // From a guess whose run from the reading taken shows no note at any reading, the run from another of the
        // guess's readings may show one Ardour offers, measured as closely as any run that shows a note: the reading
        // it reaches there holds. offAReadingAt: the whole quarter notes the reading a song at a place was reached
        // from lies off the one taken, where a note Ardour offers takes it there, or none.
        const auto offAReadingAt = [&] (double song)
        {
            const auto off = tempoNote.startOff (report.frame, song, report.bpm, sampleRate).value_or (0.0);
            const auto readings = Lv2Bars::placesOf (count, last->reportedIntoBar, lastReport().quartersPerBeat());
            for (int i = 0; off != 0.0 && i < readings.count; ++i)
                if (std::abs (readings.intoBar[(size_t) i] - last->intoBar - off) < halfwayBetweenReadings)
                    return off;
            return 0.0;
        };
        const auto offAReadingOf = [&] (double intoBar)
        {
            const auto song = songAtBar (report, intoBar, *to, ran);
            const auto off = song.has_value() ? offAReadingAt (*song) : 0.0;
            const auto shown = off != 0.0
                ? tempoNote.noteFirstShownAt (report.frame, *song - off, report.bpm, sampleRate)
                : std::nullopt;
            return shown.has_value() && TempoNote::ardourOffers (*shown) ? off : 0.0;
        };
        if (last->guessed && (nearNone || (nearestShowsNone && last->newTempo)) && ! noteAt (best).has_value()
            && offAReadingOf (best) == 0.0)
            for (int i = 0; i < places.count; ++i)
                if (const auto intoBar = places.intoBar[(size_t) i]; offAReadingOf (intoBar) != 0.0
                    && (offAReadingOf (best) == 0.0 || offTheRun (intoBar) < offTheRun (best)))
                    best = intoBar;

        // Where that run began at a tempo the song ran into at a note it guessed, its start was one of Ardour's
        // readings too: where none lies near the run, or the run shows another note than the one it was taken at, so
        // that nearness to it tells nothing, the song ran on from before the tempo changed, at the old pace up to the
        // point and at the note shown from it, and lies at the reading that takes it there. The places since the tempo
        // changed lay as many whole quarter notes off as that reading lies off the run.
        const auto alongTheRun = best;
        if (const auto& entry = last->entry; entry.has_value())
            if (const auto shownNote = noteAt (best);
                shownNote.has_value() && (nearNone || *shownNote != tempoNote.quartersPerNote (report.bpm)))
            {
                const auto pace = *shownNote * report.bpm / 60.0 / sampleRate;
                const auto tolerance = HostResolution::reportingTolerance (pace, true);
                const auto reached =
                    juce::Range<double>::between (entry->song + (double) (report.frame - entry->frame) * pace,
                                                  entry->song + (double) (entry->changedBy - entry->frame) * entry->pace
                                                      + (double) (report.frame - entry->changedBy) * pace);
                const auto reaches = [&] (double intoBar)
                {
                    const auto song = songAtBar (report, intoBar, *to, mayHaveRun);
                    return song.has_value() && *song >= reached.getStart() - tolerance
                        && *song <= reached.getEnd() + tolerance;
                };
                for (int i = 0; i < places.count; ++i)
                    if (! reaches (best) && reaches (places.intoBar[(size_t) i]))
                        best = places.intoBar[(size_t) i];
            }

        // Where the bars no longer tell which bar the song is in, the beat within the bar still tells where in its
        // sixteenth it lies: there, nearest where it ran to.
        const auto onTheGrid = *to + std::remainder (best - *to, barLineGrid);
        const auto song = songAtBar (report, best, *to, mayHaveRun).value_or (onTheGrid);

        // From a guess among Ardour's readings, the one nearest where the song ran to carries the guess on while the
        // index stays on its beat. Where the song ran on at its tempo, one whole quarter notes off that shows the song
        // ran from another reading; at a pace its positions showed off the tempo, as of a note they have not shown
        // yet, it ran to a place as far off as that pace may be. Once the index moves on, the readings of the beat it
        // left are no longer given: the one nearest is the song's. Where the song ran on at the pace the last run from
        // the guess showed, as through a ramp the host reports at its first tempo, whose pace changes by less than
        // half the way between two readings in a run, it ran from another reading where it lies nearer the run moved
        // by whole quarter notes than the run itself, where that run kept the pace the song had before it: a run
        // from a guess that did not may itself have run from another reading.
        const auto onTheSameBeat = report.bar == last->bar && report.numerator == last->numerator
            && report.denominator == last->denominator
            && std::floor (report.intoBar / report.quartersPerBeat())
                == std::floor (last->reportedIntoBar / report.quartersPerBeat());
        const auto tolerance = HostResolution::reportingTolerance (report.frame > last->frame ? oldPace() : 0.0, true);
        const auto ranAt = [&] (double pace)
        { return std::abs (*to - last->song - (double) (report.frame - last->frame) * pace) <= tolerance; };
        const auto offBy = sampleRate > 0.0 && ranAt (quarterBpm (lastReport()) / 60.0 / sampleRate)
            ? std::optional<double> (tolerance)
            : ! onTheSameBeat && last->onTheRun && last->pace.has_value() && ranAt (*last->pace)
            ? std::optional<double> (halfwayBetweenReadings)
            : std::nullopt;
        // A song that ran on at the pace its last run showed, off the held note's, as through a ramp the host reports
        // at its first tempo, ran from the reading taken: another note's run from another reading meets it by chance.
        const auto ranAtItsLastPace = sampleRate > 0.0 && last->pace.has_value() && ranAt (*last->pace)
            && ! ranAt (quarterBpm (lastReport()) / 60.0 / sampleRate);
        // At a tempo no run has shown the note of yet, the song ran at one Ardour offers from one of the guess's
        // readings, which lie whole quarter notes from the one taken.
        const auto offTheHeldNote = offBy.has_value() ? wholeQuartersOff (song, ran, *offBy) : 0.0;
        const auto offTheEntry = best == alongTheRun ? 0.0 : best - alongTheRun;
        const auto offAGuess = offTheEntry != 0.0              ? offTheEntry
            : ! last->guessed                                  ? 0.0
            : offTheHeldNote != 0.0 || report.bpm != last->bpm ? offTheHeldNote
            : ranAtItsLastPace                                 ? 0.0
                                                               : offAReadingAt (song);
        const auto onTheRun = juce::jmax (ran.getStart() - song, song - ran.getEnd()) <= halfwayBetweenReadings;
        return { song, best, std::nullopt, last->guessed && onTheSameBeat, offAGuess, notesOpen, onTheRun };
    }

    // Only for a host at its song's start, or one whose song has kept one tempo from there, does the frame at the
    // tempo lie in the bar it gives, or, where Ardour rounds a place half a beat before the bar to the bar's start,
    // up to half a beat before it. The frame is whole and the tempo a float: the place they make lies within their
    // rounding of the song's.
    const auto barStart = report.barStart();
    const auto perSample = quarterBpm (report) / 60.0 / sampleRate;
    const auto atFrame = (double) report.frame * perSample;
    const auto fromFrame = atFrame - barStart;
    const auto slack = (double) frameRounding * perSample + std::abs (atFrame) * floatRounding;
    if (fromFrame >= -ardourIndexRounding * report.quartersPerBeat() - slack
        && fromFrame < report.quartersPerBar() + slack)
        for (int i = 1; i < places.count; ++i)
            if (std::abs (places.intoBar[(size_t) i] - fromFrame) < std::abs (best - fromFrame))
                best = places.intoBar[(size_t) i];

    // Whatever the frame shows, the bars before this meter may have been of others, whose lengths put the song whole
    // quarter notes off the reading it matches: where the count reads several ways, the place is a guess.
    const auto guessed = places.count > 1;

    // A song of one tempo from its start lies where the frame does at the tempo, in the note it counts: the one
    // learnt, or another that the frame shows, where it lies far enough into the song to show only one. Where it shows
    // notes at other readings too, the first run tells which.
    const auto share = (double) frameRounding / (double) report.frame;
    if (! (report.frame > 0 && share <= maxNoteError && report.bpm > 0.0 && sampleRate > 0.0))
        return { barStart + best, best, std::nullopt, guessed };

    // The reading the note learnt puts the frame at comes first, where the frame shows other notes at other readings
    // too, as where the count stayed while the note changed.
    Songs songs {};
    for (size_t i = 0; i < places.intoBar.size() && i < (size_t) places.count; ++i)
        songs[i] = barStart + places.intoBar[i];
    const auto shown = shownByFrame (report, songs, sampleRate);
    if (std::abs (best - fromFrame) <= slack)
        return { barStart + best, best, quarterBpm (report) / report.bpm, guessed, false, shown.several };

    if (shown.song.has_value())
        return { *shown.song, *shown.song - barStart, shown.note, guessed, false, shown.several };

    return { barStart + best, best, std::nullopt, guessed };
}

HostBarReading::Shown HostBarReading::shownByFrame (const Report& report, const Songs& songs,
                                                    double sampleRate) noexcept
{
    // The frame is whole and the count on a tick: the note they make lies within both roundings' share of it, which
    // tells it only where the song lies far enough in. Where it shows several, the quarter, the note Ardour's tempos
    // count unless the map names another, comes first, then a note Ardour offers a tempo, as a whole note before a
    // dotted one.
    const auto preference = [] (double note) {
        return note == quarterNote ? 2 : TempoNote::ardourOffers (note) ? 1 : 0;
    };
    Shown shown;
    const auto counts = (double) report.frame * report.bpm / 60.0 / sampleRate;
    for (const auto& song : songs)
        if (const auto share = (double) frameRounding / (double) report.frame + halfTick / song.value_or (0.0);
            song.has_value() && *song > 0.0 && share <= maxNoteError && TempoNote::isANote (*song / counts, share))
        {
            const auto note = TempoNote::nearestNote (*song / counts, TempoNote::Notes::any);
            if (! shown.song.has_value() || preference (note) > preference (*shown.note))
                shown = { song, note, shown.song.has_value() };
            else
                shown.several = true;
        }
    return shown;
}

std::optional<HostBarReading::Run> HostBarReading::since (const Report& report, const Place& place) const noexcept
{
    if (! last.has_value() || report.frame <= last->frame || place.offAGuess != 0.0)
        return std::nullopt;

    return Run { place.song - last->song, (double) (report.frame - last->frame) };
}

double HostBarReading::quarterBpm (const Report& report) const noexcept
{
    if (count == Lv2BarCount::vocabulary)
        return report.bpm * report.quartersPerBeat();

    // A note held before that puts the count beyond the fastest tempo a song has is longer than the one it counts.
    return std::min (report.bpm * tempoNote.quartersPerNote (report.bpm), HostResolution::fastestTempo);
}

HostBarReading::Report HostBarReading::lastReport() const noexcept
{
    return { last->frame, last->bar, last->numerator, last->denominator, last->reportedIntoBar, last->bpm };
}

bool HostBarReading::paceChanged (const Report& report) const noexcept
{
    return ! last.has_value() || quarterBpm (lastReport()) != quarterBpm (report);
}

juce::Range<double> HostBarReading::paceShares (const Report& report) const noexcept
{
    return count == Lv2BarCount::ardour ? tempoNote.paceShares (report.bpm) : juce::Range<double> { 1.0, 1.0 };
}

void HostBarReading::took (const Report& report, const Place& place, bool ranOn, bool framesRanOn,
                           double sampleRate) noexcept
{
    std::optional<Entry> entry;
    if (last.has_value() && framesRanOn && count == Lv2BarCount::ardour)
    {
        // The song ran into the new tempo at the pace of the note the stretch before showed, where it showed one, as
        // a move of a few samples, whose ends lie on ticks, does not measure it; else at its last move's.
        const auto noteShown = paceShares (lastReport()) == juce::Range<double> { 1.0, 1.0 } && sampleRate > 0.0;
        if (tempoChanged (report) && last->pace.has_value())
            entry = Entry { last->frame, report.frame, last->song,
                            noteShown ? quarterBpm (lastReport()) / 60.0 / sampleRate : *last->pace };
        else if (ranOn)
            entry = last->entry;
    }
    const auto pace = ranOn && last.has_value() && report.frame > last->frame
        ? std::optional<double> ((place.song - last->song) / (double) (report.frame - last->frame))
        : std::nullopt;
    // A host that stands where it started repeats that report, and a run too short to measure the pace leaves it
    // unmeasured: the run from here is still the first at its tempo.
    const auto newTempo = tempoChanged (report)
        || (last->newTempo && (report.frame == last->frame || tempoNote.unmeasured (report.bpm)));
    // A guess whose song the run showed whole quarter notes off ran on from another reading, at the note the frame
    // shows there where it shows one: the stretch's run from there measures it. One no reading of the stretch's start
    // reaches ran at another note than its run showed: a new stretch measures it from here.
    const auto ranFromAnother = place.offAGuess != 0.0 && framesRanOn && ! tempoChanged (report);
    const auto aliased = ranFromAnother && ! tempoNote.startedOff (place.offAGuess, place.note);
    last =
        Last { report.bar, report.frame, report.numerator, report.denominator, place.intoBar,   report.quartersPerBar(),
               place.song, report.bpm,   report.intoBar,   place.guessed,      place.notesOpen, newTempo,
               pace,       entry,        place.onTheRun };
    tempoNote.took (report.frame, place.song, report.bpm, (ranOn || ranFromAnother) && ! aliased, framesRanOn,
                    sampleRate, place.note);

    // A stretch that begins at a guess may have begun at any of the report's readings.
    if (place.guessed)
    {
        const auto places = Lv2Bars::placesOf (count, report.intoBar, report.quartersPerBeat());
        auto off = juce::Range<double>::emptyRange (0.0);
        for (int i = 0; i < places.count; ++i)
            off = off.getUnionWith (std::round (places.intoBar[(size_t) i] - place.intoBar));
        tempoNote.startedAmong (report.frame, off);
    }
}

void HostBarReading::stopped() noexcept
{
    last.reset();
    tempoNote.stopped();
}
