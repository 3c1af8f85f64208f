#pragma once

#include "transport/HostReport.h"

#include <juce_core/juce_core.h>

#include <optional>

/** The beat of an LV2 host that gives its frame, tempo, meter and bar count but neither its beat nor the beat within
    the bar, from either of which JUCE's wrapper, as patched here, gives the beat. The song moves on by each block's
    samples at that block's tempo, exact over tempo steps. At a start or a relocation it starts where the frame puts it
    at the host's tempo where that lies in the host's bar, as in a song of one tempo, and from the bar's start
    otherwise, until the next bar line shows where it is. Where a new bar shows, its start tells where the song should
    have got to: a host whose tempo report stands still through a ramp moves its bars at a pace its tempo does not give,
    which the song takes from the bars' lengths, and a song that strayed from the bar is steered back to it over the
    next quarter bar rather than moved, so that no step is lost or struck twice; a host that reports its ramp's tempo
    block by block has the song take the tempo it reports once the ramp ends. Within a bar the beat of a ramp the host
    reports no tempo for is only that estimate.
*/
class BeatFromBars
{
public:
    // What the host said: its frame, its bar where it gave one, the bar's length and its tempo.
    struct Bars
    {
        juce::int64 frame = 0;
        std::optional<juce::int64> bar;
        double quarterNotesPerBar = 4.0;
        double bpm = 120.0;
    };

    void reset() noexcept { *this = {}; }

    /** The block of numSamples the host reported, its frames moved as frames tells: its beat at the block's start,
        the tempo the song moves at through the block, the host's own unless its bars say otherwise, and how the
        host's song moved into the block. song: where the song went on to, for a host that gave its beat until this
        block and ran on into it.
    */
    HostReport next (const Bars& bars, const std::optional<HostFrames>& frames, int numSamples, double sampleRate,
                     std::optional<double> song) noexcept;

private:
    void startAt (const Bars& bars, double sampleRate) noexcept;
    // Whether the song kept on at the bar that began: false where it was moved there.
    bool followBar (const Bars& bars) noexcept;
    double basePace (const Bars& bars, double sampleRate) const noexcept;

    bool started = false;
    Bars last;
    int lastLength = 0;

    // The song's beat at the next block's start, and the pace it moves at, in quarter notes per sample, with and
    // without the steer.
    double ppq = 0.0, pace = 0.0, unsteeredPace = 0.0;

    // Where the bar in which the song lies starts, whether the song is known to lie on the host's bars (not
    // after a start inside a bar, until its next bar line), the frame of the block in which the bar first showed,
    // and the length of the block before, in which its line fell.
    double barStart = 0.0;
    bool onBar = false;
    std::optional<juce::int64> barShownAt;
    int barLineBlock = 0;

    // The bars' paces, in quarter notes per sample: the last bar's with its relative error, and the one's
    // before; none where no bar has been measured since the host's tempo report changed.
    std::optional<double> barPace, barPaceBefore;
    double barPaceError = 0.0;

    // The frame of the block from which the host has reported its tempo unchanged.
    juce::int64 tempoSince = 0;

    // The pace added to steer a song that strayed from its bar back to it, and the samples it still applies for.
    double steer = 0.0;
    juce::int64 steerLeft = 0;
};
