#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <optional>

/** Qtractor's LV2 positions. Qtractor writes one at its transport's start and stop and at each beat of its meter,
    stamped with the frame of the first cycle that begins at or after the beat, so up to a cycle late; its time:beat is
    the beat within the bar, whole and 1-based, its time:barBeat the beats before the bar, and its tempo counts a note
    of its own (the quarter unless its song says otherwise), whatever its meter's beat. JUCE's wrapper, as patched
    here, makes the bar's start the one less the other and the beat within the bar the beats before the bar past it:
    the beats before the bar lie beyond the bar there, and the beat within it lies whole within the meter, which the
    LV2 time vocabulary's beat within the bar never does but at the song's start, where its beat is 0. After a meter
    change its bar is the song's, but its beat within the bar and the beats before it only add up to the beats it
    counted from the song's start: the beat may lie beyond the bar, the beats before it be none, or both count below
    none (2^32).
*/
class QtractorReading
{
public:
    /** Where the position is one of Qtractor's, rewrites it as a host that gives its bar and the beat within the bar
        does (the bar's start in bars of its meter, the beat past it, its tempo in the meter's note), the note its tempo
        counts as far as the pace of its beats showed it, and says so. framesRanOn: its frames ran on from the last
        block, as they do between the beats it writes; cycle: the samples of the block in which its beat fell.
    */
    bool read (juce::AudioPlayHead::PositionInfo& position, bool framesRanOn, int cycle, double sampleRate) noexcept;

    // Whether a position, as the wrapper passed it on, is one of Qtractor's.
    static bool writes (const juce::AudioPlayHead::PositionInfo& position) noexcept;

    /** Where the song lies at a position's frame, its beat at most quartersPerCycle before it: where the song ran on
        to there, where that lies within the cycle; the beat itself, which the song surely reached, elsewhere. Where
        the tempo changed, on the bar line, as Qtractor's change, the song went on from the bar's start at paceShare of
        the pace it ran on at, and reached the beat.
    */
    static double songAt (double beat, double barStart, double ranTo, double quartersPerCycle,
                          double paceShare) noexcept;

    /** The length in quarter notes of the bar the beat before the last position read lay in, where the place that beat
        took in its bar was a guess, as at a start past a meter change: the song may lie up to that either way of
        where it ran to from there. None where that place was known.
    */
    double guessedBar() const noexcept { return guessedBefore; }

    // Whether the last beat read showed the place the beat before took in its bar, a guess, off.
    bool showsAGuessOff() const noexcept { return guessWasOff; }

    // Whether the last position read was Qtractor's, each stamped up to a cycle late.
    bool stampsLate() const noexcept { return lastWasQtractors; }

    /** The samples by which the song's pace, as its last two beats show it, may put it off: each stamped up to the
        cycle in which it fell late.
    */
    int mostLate() const noexcept { return std::max (stampCycles[0], stampCycles[1]); }

    /** Whether the last position read is the first beat since a start or a landing that its frame could not place
        within Qtractor's beat, as after a tempo change: the song's pace shows from there, not from the landing.
    */
    bool placesTheSongAfresh() const noexcept { return placesAfresh; }

    // Whether the song ran up to the last position read at a note its tempo counts that Qtractor's beats had not shown.
    bool ranAtAGuessedNote() const noexcept { return guessedNote; }

    /** Whether the last position read showed the note its tempo counts to be another than the one guessed that the
        song ran at up to it, at the same tempo: no point on the bar line changed its pace, which was off all along.
    */
    bool showsTheRunsNoteOff() const noexcept { return runsNoteOff; }

    /** The next beat Qtractor writes, in quarter notes as the position read places the song, while its beats have
        not shown the note its tempo counts at that count: its song reaches that beat no sooner than it writes it.
        After a beat counted below none it writes the next bar's first. A meter change, after which Qtractor may leave
        a beat unwritten, keeps the note its beats showed.
    */
    std::optional<double> beatToWaitAt() const noexcept { return waitAt; }

    /** Whether the beat waited at before the last position, which was not read, still lies ahead: that beat was the
        next bar's first, and the position lay in the bar before it.
    */
    bool stillWaits() const noexcept { return waitsForTheNextBar && ! lastWasQtractors; }

private:
    bool readsAsQtractors (juce::AudioPlayHead::PositionInfo& position, bool framesRanOn, int cycle,
                           double sampleRate) noexcept;

    // A start on the beat it gives, or else the first beat written since it, where the pace is measured from, at its
    // tempo and meter, and whether it was a bar's first beat counted below none.
    struct Anchor
    {
        juce::int64 frame = 0;
        double quarters = 0.0, bpm = 0.0;
        juce::AudioPlayHead::TimeSignature meter;
        bool onABarLine = false;
    };
    std::optional<Anchor> anchor;

    bool lastWasQtractors = false;

    // Whether the last start or landing lay where its frame did not place it within its beat, and whether the last
    // position read was the first since then that ran on.
    bool unplaced = false, placesAfresh = false;

    // The cycles that the last two beats read since the song last landed fell in.
    std::array<int, 2> stampCycles {};

    // The bar and meter last read, and the beats Qtractor has counted from the song's start beyond those that bars of
    // the meter make, as its last meter change while its frames ran on showed them, and whether a bar's first beat it
    // counted below none has shown them off since, no beat placing them again.
    juce::int64 lastBar = -1;
    std::optional<juce::AudioPlayHead::TimeSignature> lastMeter;
    double beatsBeyondTheBars = 0.0;
    bool barsBeyondUnknown = false;

    // Qtractor's count of beats from the song's start at the last position read, where it told one, and where in its
    // bar that beat lay, where that is known: from a start in the song's first bar, which no meter change comes
    // before, or from a bar's first beat written while the frames ran on (one counted below none taken for it); with
    // the bar's beats, the beat's frame, its tempo and the cycle it was stamped in. The length of the bar of the last
    // position read, and of the one before where the place of that beat in it was a guess.
    std::optional<double> lastCount;
    // The frame of the last position read where that was a beat whose count Qtractor wrote.
    std::optional<juce::int64> lastCountWrittenAt;
    struct Placed
    {
        double intoBar;
        int beats;
        juce::int64 frame;
        double bpm;
        int cycle;
    };
    std::optional<Placed> placed;
    double lastBarLength = 0.0, guessedBefore = 0.0;
    // Where in its bar the last position read while the frames ran on was taken to lie, in beats: a start's place is
    // the frame's where that lies within the beat, which the bars before need not put there.
    std::optional<double> lastIntoBar;
    bool guessWasOff = false;

    // The note Qtractor's tempo counts, in quarter notes, as its pace last showed it, and the count it showed it at.
    double note = 1.0;
    std::optional<double> noteShownAt;
    bool guessedNote = false, runsNoteOff = false;
    // The tempo of the last position read, as Qtractor wrote it.
    double lastBpm = 0.0;

    std::optional<double> waitAt;
    // Whether the beat to wait at is the next bar's first.
    bool waitsForTheNextBar = false;
};
