#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <optional>

/** The song position of an LV2 host that gives its bar, the beat within the bar, its meter, frame and tempo but no
    beat (Ardour 7, jalv on a JACK transport with a timebase master), as JUCE's wrapper, patched here, passes them on:
    a beat made of the bar count in bars of the current meter, and that bar's start.

    While the host's frames run on from its last position, the song is counted on through the bars since, each bar of
    its own meter, so that meter changes move it by their bars' true lengths; at a start or where the frames moved, the
    bar alone places it, in bars of the current meter. The tempo a host gives counts a note of its own (Ardour's the
    one its tempo map names, 240 eighths a minute being 120 quarters): the positions a host writes at every cycle show
    which, over the first stretch long enough after a start, a jump or a tempo change; where none showed it yet, the
    note of the last steady stretch holds, a quarter before any.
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

    // Where the song lies at a report's frame, and the quarter notes into the bar it takes the bar's beat for.
    struct Place
    {
        double song = 0.0, intoBar = 0.0;
    };

    // A frame beyond what a double holds exactly, or a bar count far beyond any song's, is none a host means.
    static constexpr juce::int64 maxFrame = juce::int64 { 1 } << 53, maxBars = juce::int64 { 1 } << 31;

    /** For a host that counts the beat within the bar as Ardour 7 does: the meter's beat index plus the quarter notes
        into the beat, in 7/8 2.25 a sixteenth past the third eighth; in a meter whose beat is longer than a quarter,
        the beat index rounded to the nearest beat, in 2/2 1.5 a quarter and a half into the bar or a half quarter
        into its second beat.
    */
    void countLikeArdour() noexcept { ardourCount = true; }

    /** The position's bar and beat within it, where the values are ones a host can mean: none where the wrapper made
        no beat of them, where a count lies beyond any song, or where the beat lies outside its bar.
    */
    std::optional<Report> reportOf (const juce::AudioPlayHead::PositionInfo& position) const noexcept;

    /** Where the song lies at the report's frame. ranTo: where the song ran on to at that frame at its tempo, for a
        host whose frames ran on from the last report: the bars since tell where the song went, and where the beat
        within the bar reads two ways, the one nearest ranTo holds. Without it, the bar alone places the song, the
        beat within the bar read the way nearest the beat the frame makes at the tempo where that lies in the bar.
    */
    Place placeOf (const Report& report, std::optional<double> ranTo, double sampleRate) const noexcept;

    // How far the song moved from the last report taken to a report's place, over how many frames; none where the
    // frames did not run on.
    struct Run
    {
        double quarters = 0.0, frames = 0.0;
    };
    std::optional<Run> since (const Report& report, const Place& place) const noexcept;

    // The report's tempo in quarter notes a minute.
    double quarterBpm (const Report& report) const noexcept;

    // Whether the report's tempo is another than the last report's, or none came before it.
    bool tempoChanged (const Report& report) const noexcept { return ! last.has_value() || last->bpm != report.bpm; }

    /** The report taken, with the song at its frame; ranOn: the host's frames ran on to it from the last report, a
        new stretch of its tempo starting where they did not.
    */
    void took (const Report& report, const Place& place, bool ranOn, double sampleRate) noexcept;

    // The transport stopped: the bars counted before say nothing of where it starts.
    void stopped() noexcept;

private:
    // Up to four places within the bar, the first the one the count gives most plainly.
    struct Places
    {
        std::array<double, 4> intoBar {};
        int count = 0;
    };

    Places placesOf (const Report& report) const noexcept;
    double songAtBar (const Report& report, double intoBar, double ranTo) const noexcept;

    bool ardourCount = false;

    // The last report taken: its bar, place, bar length, frame, song and tempo.
    struct Last
    {
        juce::int64 bar = 0, frame = 0;
        double intoBar = 0.0, quartersPerBar = 4.0, song = 0.0, bpm = 0.0;
    };
    std::optional<Last> last;

    // The note the host's tempo counts, in quarter notes, as its last steady stretch showed; the stretch of one tempo
    // the host plays now, from where it began, whether its pace has been measured, the note it showed, and the one
    // that held before it.
    double note = 1.0;
    struct Stretch
    {
        juce::int64 frame = 0;
        double song = 0.0, bpm = 0.0;
        bool measured = false;
        std::optional<double> note;
        double noteBefore = 1.0;
    };
    std::optional<Stretch> stretch;
};
