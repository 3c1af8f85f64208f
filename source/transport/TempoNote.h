#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The note a host's tempo counts where its fields do not say (Ardour 7's counts its map's note, 240 eighths a minute
    being 120 quarters), learnt from the positions it writes at every cycle: over the first stretch of one tempo long
    enough after a start, a jump or a tempo change, and again wherever the song leaves the pace of the note learnt
    while the tempo stays, as at a tempo point that changes only the note. Where none showed it yet, the note of the
    last steady stretch holds, a quarter before any; where the frames ran on from a stretch that showed none, as a
    ramp, or the song landed again at its tempo, as a loop's wrap into the ramp does, the note that carries the song's
    last pace on.
*/
class TempoNote
{
public:
    // Whether a count of quarter notes is that of a note a tempo may count, within a share of it.
    static bool isANote (double quarters, double share) noexcept;

    // The notes a tempo may count: any, or only a whole note halved a whole number of times, as Qtractor's counts.
    enum class Notes
    {
        any,
        halvings
    };

    // The note among them nearest a count of quarter notes, in quarter notes.
    static double nearestNote (double quarters, Notes among) noexcept;

    // Whether a note, in quarter notes, is one Ardour offers a tempo: a whole note halved to a sixty-fourth, or a third
    // of one.
    static bool ardourOffers (double note) noexcept;

    // The quarter notes a note of the tempo bpm counts.
    double quartersPerNote (double bpm) const noexcept;

    /** The shares of the pace quartersPerNote gives at which the host's song may move at the tempo bpm: until a
        stretch of that tempo has shown its note, as fast or as slow as any note the host may count makes it.
    */
    juce::Range<double> paceShares (double bpm) const noexcept;

    /** A position of tempo bpm, the song at song quarter notes on frame; ranOn: the host's frames ran on to it from
        the last with its song, a new stretch of its tempo starting where they did not, at shown where the position
        shows its note; framesRanOn: its frames ran on, whether or not its song did, as where its count was read anew.
        A note shown so, by a frame read over bars of the current meter, stands only where no stretch has shown
        another yet: after a meter change those bars are not the song's, and their count may pass for another note.
    */
    void took (juce::int64 frame, double song, double bpm, bool ranOn, bool framesRanOn, double sampleRate,
               std::optional<double> shown) noexcept;

    // The transport stopped: the stretch it played ends, the note it showed holds.
    void stopped() noexcept { stretch.reset(); }

    /** The note a song at song quarter notes on frame shows, where its run from the start of the stretch of tempo bpm
        the host plays is the first to measure that stretch: none where the song lies between notes, where the stretch
        was measured or showed its note before, or where the host plays no stretch of that tempo.
    */
    std::optional<double> noteFirstShownAt (juce::int64 frame, double song, double bpm,
                                            double sampleRate) const noexcept;

    // Whether the host plays a stretch of tempo bpm that no run has measured yet.
    bool unmeasured (double bpm) const noexcept;

    /** Where the stretch of tempo bpm the host plays has not shown its note, the whole quarter notes by which a song
        at song quarter notes on frame lies off the run from the stretch's start at a note Ardour offers, where it lies
        so off one: the stretch began that far off where it was taken, as a guess among Ardour's readings may.
    */
    std::optional<double> startOff (juce::int64 frame, double song, double bpm, double sampleRate) const noexcept;

    /** The stretch the host plays began quarters quarter notes off where it was taken, at the note shown there where
        its frame shows one. False where that lies beyond the readings its start was guessed among: the run that showed
        its note ran from none of them, at another note whose run lies whole quarter notes off that note's, and the
        note held before the stretch holds again.
    */
    bool startedOff (double quarters, std::optional<double> shown) noexcept;

    // The stretch the host plays from frame began at a place guessed among readings that lie these whole quarter
    // notes off it.
    void startedAmong (juce::int64 frame, juce::Range<double> quarters) noexcept;

private:
    // The pace of the song over its stretch so far, in quarter notes a note of the tempo, and the share by which the
    // host's rounding may put it off.
    struct Pace
    {
        double perNote = 0.0, error = 0.0;

        bool near (double noteQuarters) const noexcept;
        // Whether it is measured closely enough to tell a note, or closely enough that one note alone lies within it.
        bool measures() const noexcept;
        // The note it lies on, if any.
        std::optional<double> note() const noexcept;
    };
    std::optional<Pace> paceTo (juce::int64 frame, double song, double sampleRate) const noexcept;
    std::optional<Pace> paceBetween (juce::int64 fromFrame, double fromSong, juce::int64 frame, double song,
                                     double sampleRate) const noexcept;
    // The pace at the stretch's start, traced back from its run up to where it was first measured and its run since.
    std::optional<Pace> paceAtStart (juce::int64 frame, double song, double sampleRate) const noexcept;

    void startStretch (juce::int64 frame, double song, double bpm) noexcept;

    // The note the host's tempo counts, in quarter notes, as its last steady stretch showed; the stretch of one tempo
    // the host plays now, from where it began, whether its pace has been measured, the note it showed, the one that
    // held before it where a stretch showed one, and the one it plays at until it shows its own.
    double note = 1.0;
    // Whether a stretch's pace has shown a note.
    bool learnt = false;
    struct Stretch
    {
        juce::int64 frame = 0;
        double song = 0.0, bpm = 0.0;
        bool measured = false;
        std::optional<double> note;
        std::optional<double> noteBefore;
        double held = 1.0;
        // Where the song was last taken running on, the quarter notes a sample it moved at to there, and the share by
        // which the song's pace may lie off that by the next move, its positions' rounding and a ramp's change since.
        juce::int64 lastFrame = 0;
        double lastSong = 0.0, pace = 0.0, paceError = 0.0;
        // Where the stretch's pace was first measured, and whether it was traced back from there to its start.
        juce::int64 measuredFrame = 0;
        double measuredSong = 0.0;
        bool tracedBack = false;
        // Whether the stretch began where the song ran off the note the one before showed, as a ramp does from its
        // start: it holds that note.
        bool ranOffANote = false;
        // Where the stretch began at a guess, the whole quarter notes off it its start's readings lie, and how far
        // runs from other readings have moved its start so far.
        std::optional<juce::Range<double>> readingsOff = std::nullopt;
        double movedOff = 0.0;
    };
    std::optional<Stretch> stretch;
};
