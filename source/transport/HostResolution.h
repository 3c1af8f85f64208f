#pragma once

#include "sequencer/HostPaceBounds.h"

#include <cstdint>
#include <limits>

/** What each family of hosts resolves its reports to, and every tolerance the plug-in reads them with. The first
    part states each resolution and the tolerances it gives, derived from it and the block where the resolution fixes
    them, a margin far above it where only its order is known: an exact host's doubles (a VST3 or AU host that gives its
    beat, and the plug-in's own sums of its song), ticks of 1/1920 of a quarter note (a VST3 host that rounds its beat,
    Ardour's counts), floats (an LV2 host's counts and tempo), whole frames (an LV2 host's, handed on in the plug-in's
    samples, and any host's at a speed other than 1), Ardour's beat index rounded to the nearest beat, a stamp up to a
    cycle late (Qtractor's) and a JACK transport's restart by whole cycles. The second part holds what no resolution
    gives: bounds on a musical pace, and values no host means.
*/
namespace HostResolution
{
// An exact host's doubles: sums of the same beats differ by this many beats, a count of many beats by this share of it.
inline constexpr double sumRounding = 1.0e-9;

// A host that rounds its beat, or its counts, to ticks of 1/1920 of a quarter note: a beat it rounded lies within half
// a tick of its song.
inline constexpr double ticksPerBeat = 1920.0;
inline constexpr double tick = 1.0 / ticksPerBeat;
inline constexpr double halfTick = 0.5 * tick;

// An LV2 host's counts within the bar, in whole ticks where it rounds them: a count may lie a tick past where its meter
// ends.
inline constexpr double countSlack = tick;

// A float, as an LV2 host sends its counts and tempo: the share by which it rounds.
inline constexpr double floatRounding = std::numeric_limits<float>::epsilon();

// How near a count of ticks lies to the whole tick it stands for where a host sent the count it is part of (a beat
// index and the ticks into the beat, or the beats into the bar) as a float: within the float's rounding of that count
// twice over, as for a count summed in floats, and a double's sums; far below an exact host's chance of landing near a
// tick.
inline constexpr double floatOffTicks (double sent) noexcept
{
    return (2.0 * floatRounding * (sent < 0.0 ? -sent : sent) + sumRounding) * ticksPerBeat;
}

// The share by which a tempo a host sends as a float may put a pace measured from its positions off.
inline constexpr double floatPaceError = 0.001;

// Whole frames: a frame stands for a place up to a sample from it, and frames at a speed other than 1, or an LV2
// host's handed on in the plug-in's samples, lie up to one off where the block took them.
inline constexpr std::int64_t frameRounding = 1;

// Ardour's beat index, in meters of beats longer than a quarter, rounded to the nearest beat: the song lies up to this
// share of a beat either side of the indexed beat's start.
inline constexpr double ardourIndexRounding = 0.5;

// What an exact or summing host's position may put a steady song off by, in samples.
inline constexpr double reportedSamples = 1.5;

// What a host's own way of reporting its position may put a steady song off by: reportedSamples for one that gives it
// exactly or sums it, a tick more for one that rounds it to ticks, whose song the plug-in may have taken from a report
// half a tick off, and whose next report may lie half a tick off the other way.
inline constexpr double reportingTolerance (double beatsPerSample, bool rounds) noexcept
{
    return reportedSamples * beatsPerSample + (rounds ? tick : 0.0);
}

// How far a move between two of a host's positions may be off, each off by tolerance.
inline constexpr double moveError (double tolerance) noexcept { return 2.0 * tolerance; }

// How far before the loop end a block may end and still count as reaching it: 0.002 beats, 3.84 ticks (48 samples at
// 120 BPM). A block whose start a host rounded or summed may end short of the loop end that the host reaches in it.
inline constexpr double loopEndTolerance = 0.002;

// Once a steady stretch is long enough, the positions its pace is measured over lie at least this many samples apart,
// so that a host that rounds its beats to ticks moves the measured pace by little.
inline constexpr std::int64_t paceWindow = 2048;

// Two stamps each up to a cycle late put the pace between them off by up to a cycle's share of the frames between
// them; beyond this share the pace would not tell a note from the next, half or twice as long.
inline constexpr double maxStampShare = 0.25;

// How many cycles back JACK's transport starts again from when its timebase master leaves: two, a whole number of
// them, where a locate lands anywhere.
inline constexpr int maxRestartCycles = 2;

// What no resolution gives.

// The share by which a measured pace may be off and still tell the note a tempo counts: far below the nearest two
// notes' share apart (a fourteenth of a whole note from a fifteenth).
inline constexpr double maxNoteError = 0.01;

// The share of a block by which a host's song may drift off the paces it has shown, steadily or, before it has
// shown how its pace changes, as through a ramp: far less than a jump by a sixteenth or back by half a block.
inline constexpr double steadyDrift = 1.0 / 64.0, unshownDrift = 1.0 / 16.0;

// All through a ramp, the pace of a host's last move changes on by up to this many times its change from the move
// before, where the ramp began inside that move; a move at the pace so carried bears the last move's own error and
// this many times the change's, which is two moves'.
inline constexpr double changeCarried = 2.0;
inline constexpr double movesAndItsChange = 1.0 + changeCarried * 2.0;

// How far a song that the host's bars placed may have strayed from them by the next report, in quarter notes: less
// than half a sixteenth note, by which the bars of two meters may differ, so that bars a meter change between made
// another length than they show are not taken for them.
inline constexpr double maxStrayBeats = 0.125;

// A song that strayed from its bar is steered back to it over this share of a bar, at no less than slowestSteer of
// its pace.
inline constexpr double steerBars = 0.25, slowestSteer = 0.5;

// Values no host means: a frame beyond what a double holds exactly, a bar count far beyond any song's, a meter of more
// beats or of a beat shorter than a 1024th, a tempo outside any song's.
inline constexpr std::int64_t maxFrame = std::int64_t { 1 } << std::numeric_limits<double>::digits;
inline constexpr std::int64_t maxBars = std::int64_t { 1 } << 31;
inline constexpr int maxMeterCount = 1024;
inline constexpr double slowestTempo = 1.0, fastestTempo = 10000.0;
} // namespace HostResolution
