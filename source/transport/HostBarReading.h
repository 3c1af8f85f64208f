#pragma once

#include "transport/Lv2BarCount.h"
#include "transport/TempoNote.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <optional>

/** The song position of an LV2 host that gives its bar, the beat within the bar, its meter, frame and tempo but no
    beat (Ardour 7, jalv on a JACK transport with a timebase master), as JUCE's wrapper, patched here, passes them on:
    a beat made of the bar count in bars of the current meter, and that bar's start.

    The host counts the beat within the bar and its tempo one of two ways (Lv2BarCount): in the LV2 time vocabulary,
    whose tempo counts the meter's note, or as Ardour 7 does, whose tempo counts a note of its own map, learnt from
    the positions it writes at every cycle (TempoNote). While the host's frames run on from its last position, the
    song is counted on through the bars since, each bar of its own meter, so that meter changes move it by their bars'
    true lengths; where they stood, it stays where the last position put it; at a start or where the frames moved, the
    bar alone places it, in bars of the current meter.
*/
class HostBarReading
{
public:
    struct Report
    {
        juce::int64 frame = 0, bar = 0;
        int numerator = 4, denominator = 4;
        // The beat within the bar as the wrapper made it a beat: the quarter notes it puts after the bar's start.
        double intoBar = 0.0;
        // The tempo in the host's own notes a minute.
        double bpm = 120.0;

        double quartersPerBeat() const noexcept { return 4.0 / denominator; }
        double quartersPerBar() const noexcept { return numerator * quartersPerBeat(); }
        double barStart() const noexcept { return (double) bar * quartersPerBar(); }
    };

    // Where the song lies at a report's frame, the quarter notes into the bar it takes the bar's beat for, and the
    // note the host's tempo counts where the frame shows it, as in a song of one tempo. guessed: the place is one of
    // the readings a quarter note apart that Ardour's rounded index gives, which nothing told apart (not even the
    // frame, whose bars may be of other meters than the one reported): the song may lie whole quarter notes off it
    // until the index moves on to another beat. offAGuess: the last place was such a guess, and this one lies this
    // many whole quarter notes off where the song ran to from it, at the note held or, where no run showed the note of
    // the tempo yet, at one Ardour offers: the song ran from another of that report's readings; or the places since a
    // tempo changed lay this many off, as the run from before the change shows.
    struct Place
    {
        double song = 0.0, intoBar = 0.0;
        std::optional<double> note;
        bool guessed = false;
        double offAGuess = 0.0;
        /** The frame of a start showed a note at several readings, as one twice as long at a reading twice as far
            into the song: it does not tell which the song lies at, the place taken is the one at the note held
            before where the frame fits it, else the one at the quarter, else the first of them, and the first run of
            the song long enough for the host's ticks to part them tells which.
        */
        bool notesOpen = false;
        // The place lies nearer where the song ran to than half the way between two readings: the run to it kept the
        // pace the song had.
        bool onTheRun = false;
    };

    /** For a host that is Ardour by its program's path: its positions are read Ardour's way until the count shows
        otherwise. In a meter of quarter-note beats both ways count alike, and in others a count either way can give
        reads as a place in the bar both ways: only the program tells which way its first positions count.
    */
    void countLikeArdour() noexcept { count = Lv2BarCount::ardour; }

    // Whether the positions are read Ardour's way now.
    bool countsLikeArdour() const noexcept { return count == Lv2BarCount::ardour; }

    /** The position's bar and beat within it, where the values are ones a host can mean: none where the wrapper made
        no beat of them, where a count lies beyond any song, or where the beat lies outside its bar. A beat within the
        bar that only the LV2 time vocabulary counts has its positions read that way from here on, and one that
        goes back within the bar while the frames move on, as only Ardour's rounded count does, Ardour's way.
        countsBeats: the host's fields alone showed that it counts the vocabulary's way, as Qtractor's do, whose
        beat within the bar at a stop is the beat the song last passed.
    */
    std::optional<Report> reportOf (const juce::AudioPlayHead::PositionInfo& position, bool countsBeats) noexcept;

    /** Where the song lies at the report's frame. ranTo: where the song ran on to at that frame at its tempo, for a
        host whose frames ran on from the last report: the bars since tell where the song went, as far as any note the
        tempo may count takes it where no run showed the note yet, and where the beat within the bar reads several
        ways, the one nearest ranTo holds, or where the tempo changed since, the one nearest the stretch between ranTo
        and where the new tempo would have taken the song from the last report, or from a later frame the tempo cannot
        have changed before (a host writes a tempo change at the first cycle at or after it); where none lies near, as
        where the song ran at a guessed note, the one at which the run of its tempo, measured for the first time, shows
        a note, and so where the nearest shows none on the first run at a new tempo, from a place the bars told or a
        guess, and another a note Ardour offers; where the song ran into that tempo at a note it guessed, the one the
        song reaches at the note its first measured run shows from before it; after a start whose frame showed notes
        at several readings, the one at which the frame does; where Ardour's count gives the last report's bar again in
        another meter, the one within the run past that bar's start. Without it, the song lies where the last report put
        it where the frames stood since, and the bar alone places it elsewhere, the beat within the bar read the way
        nearest the beat the frame makes at the tempo where that lies in the bar. runWidening: how far either way of the
        stretch the song ran over the host's beat may lie, which that stretch takes in: behind it, where the host stamps
        its positions late, and either way, where the last place the host gave within its bar was a guess.
    */
    Place placeOf (const Report& report, std::optional<double> ranTo, double sampleRate,
                   juce::int64 tempoChangedAfter = 0, juce::Range<double> runWidening = {}) const noexcept;

    // How far the song moved from the last report taken to a report's place, over how many frames; none where the
    // frames did not run on, or where the place shows that the last one lay whole quarter notes off the song.
    struct Run
    {
        double quarters = 0.0, frames = 0.0;
    };
    std::optional<Run> since (const Report& report, const Place& place) const noexcept;

    // The report's tempo in quarter notes a minute, no faster than any song's.
    double quarterBpm (const Report& report) const noexcept;

    /** The shares of the pace quarterBpm gives at which the host's song may move as far as the note its tempo counts
        is known: any note's where the host counts its own and its positions have not shown it yet, as at a report
        of another count than the stretch before.
    */
    juce::Range<double> paceShares (const Report& report) const noexcept;

    // Whether the report's tempo is another than the last report's, or none came before it.
    bool tempoChanged (const Report& report) const noexcept { return ! last.has_value() || last->bpm != report.bpm; }

    // Whether the report's tempo moves the song at another pace than the last report's, as a count of another meter's
    // notes need not, or none came before it.
    bool paceChanged (const Report& report) const noexcept;

    /** The report taken, with the song at its frame; ranOn: the host's frames ran on to it from the last report with
        its song, a new stretch of its tempo starting where they did not; framesRanOn: its frames ran on.
    */
    void took (const Report& report, const Place& place, bool ranOn, bool framesRanOn, double sampleRate) noexcept;

    // The transport stopped: the bars counted before say nothing of where it starts.
    void stopped() noexcept;

private:
    // The song the bars since the last report put the place at, where they tell it, within the stretch ran the song
    // may have run to.
    std::optional<double> songAtBar (const Report& report, double intoBar, double ranTo,
                                     juce::Range<double> ran) const noexcept;

    // Songs the readings of a report put it at, where they tell one; the first among them at which the frame of a song
    // of one tempo from its start shows a note, with that note, and whether another shows one too.
    using Songs = std::array<std::optional<double>, 4>;
    struct Shown
    {
        std::optional<double> song, note;
        bool several = false;
    };
    static Shown shownByFrame (const Report& report, const Songs& songs, double sampleRate) noexcept;

    Lv2BarCount count = Lv2BarCount::vocabulary;

    // Where the song ran into the tempo it plays on Ardour's count: the last report before it, its song, the quarter
    // notes a sample it ran at there, and the frame of the first report at the new tempo.
    struct Entry
    {
        juce::int64 frame = 0, changedBy = 0;
        double song = 0.0, pace = 0.0;
    };

    // The last report taken: its bar, frame, meter, place, bar length, song, tempo, the beat within the bar as
    // reported, whether its place was a guess, whether its frame showed notes at several readings, whether its tempo
    // was new, another than the report's before or the first after a stop, or stood on at such a report's frame
    // since, the quarter notes a sample the song ran at into it, where the song ran into its tempo, while the frames
    // ran on since, and whether its place lay on the run to it.
    struct Last
    {
        juce::int64 bar = 0, frame = 0;
        int numerator = 4, denominator = 4;
        double intoBar = 0.0, quartersPerBar = 4.0, song = 0.0, bpm = 0.0, reportedIntoBar = 0.0;
        bool guessed = false, notesOpen = false, newTempo = true;
        std::optional<double> pace;
        std::optional<Entry> entry;
        bool onTheRun = false;
    };
    std::optional<Last> last;

    // The last report taken, as it came; only where one was.
    Report lastReport() const noexcept;

    TempoNote tempoNote;
};
