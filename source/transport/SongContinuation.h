#pragma once

#include "transport/HostResolution.h"

#include <juce_core/juce_core.h>

#include <cmath>

/** Where a host's song goes on after a block: the position the block ran on to and, where the host loops and
    a wrap fell inside the block (its loop end reached within it, or the block reported up to a block past it),
    the same wrapped to the loop start. A next block anywhere else departs from the song.
*/
struct SongContinuation
{
    enum class Next
    {
        runsOn,
        wraps,
        departs
    };

    // Where the block started, and where the song went on from there.
    double from = 0.0, ranOn = 0.0;

    // Where a wrap fell inside the block: the beats from the last wrap to the block's end, and the position
    // they make after the loop start; -1 both where none fell.
    double sinceWrap = -1.0, wrapped = -1.0;

    static SongContinuation after (double ppq, double beats, bool looping, double loopStart, double loopEnd) noexcept
    {
        SongContinuation c;
        c.from = ppq;
        c.ranOn = ppq + beats;

        if (const auto length = loopEnd - loopStart; looping && length > 0.0
            && c.ranOn >= loopEnd - HostResolution::loopEndTolerance && ppq < loopEnd + beats
            && std::isfinite (c.ranOn))
        {
            c.sinceWrap = intoPass (juce::jmax (0.0, c.ranOn - loopEnd), length);
            c.wrapped = loopStart + c.sinceWrap;
        }

        return c;
    }

    // The beats into its pass of a position the given beats past a loop's end: a position on which a later
    // pass begins lies at that pass's start, however the sums round.
    static double intoPass (double pastEnd, double length) noexcept
    {
        const auto into = std::fmod (pastEnd, length);
        return into > length - HostResolution::sumRounding ? into - length : into;
    }

    // Where a host would have gone on had it said nothing.
    double expected() const noexcept { return wrapped >= 0.0 ? wrapped : ranOn; }

    // A next block within tolerance of where the song went on continues it.
    Next next (double ppq, double tolerance) const noexcept
    {
        if (wrapped >= 0.0 && std::abs (ppq - wrapped) <= tolerance)
            return Next::wraps;

        if (std::abs (ppq - ranOn) <= tolerance)
            return Next::runsOn;

        return Next::departs;
    }

    /** Where the song went on to for a host at ppq: the wrapped position where the host lies nearer to it, as one
        that wrapped too, and the position run on to where it lies nearer to that, as one that plays again a stretch
        before its wrap or has yet to reach its loop end.
    */
    double wentOnFor (double ppq) const noexcept
    {
        return wrapped >= 0.0 && std::abs (ppq - wrapped) < std::abs (ppq - ranOn) ? wrapped : ranOn;
    }

    // How far the song went on past a host at ppq, below 0 where the host is ahead.
    double leadOver (double ppq) const noexcept { return wentOnFor (ppq) - ppq; }

    /** Where the song goes on from beats later, a wrap included. */
    SongContinuation ranOnBy (double beats) const noexcept
    {
        auto c = *this;
        c.ranOn += beats;
        if (c.wrapped >= 0.0)
        {
            c.sinceWrap += beats;
            c.wrapped += beats;
        }
        return c;
    }

    // The song stands where it went on while the host, at ppq, catches up.
    SongContinuation heldAt (double ppq) const noexcept
    {
        auto held = *this;
        held.from = ppq;
        return held;
    }
};
