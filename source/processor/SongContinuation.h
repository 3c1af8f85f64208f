#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

/** Where a host's song goes on after a block: the position the block ran on to and, where the host loops and
    a wrap fell inside the block (its loop end reached within it, or the block reported up to a block past it),
    the same wrapped to the loop start. A next block anywhere else is a jump, whether the host loops or not.
*/
struct SongContinuation
{
    // How far before the loop end a block may end and still count as reaching it: a host wraps at the sample
    // nearest its loop end, which may lie a hair before it in beats.
    static constexpr double toleranceBeats = 0.002;

    // What a host's own way of reporting its position may put a steady song off by: a sample and a half for
    // one that gives it exactly or sums it, half a tick more for one that rounds it to 1/1920 of a beat.
    static double reportingTolerance (double beatsPerSample, bool rounds) noexcept
    {
        return 1.5 * beatsPerSample + (rounds ? 0.5 / 1920.0 : 0.0);
    }

    enum class Next
    {
        runsOn,
        wraps,
        lags, // the host stood or played a stretch again: behind where the song went on, not behind the block before
        jumps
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

        if (const auto length = loopEnd - loopStart; looping && length > 0.0 && c.ranOn >= loopEnd - toleranceBeats
            && ppq < loopEnd + beats && std::isfinite (c.ranOn))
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
        return into > length - 1.0e-9 ? into - length : into;
    }

    // Where a host would have gone on had it said nothing.
    double expected() const noexcept { return wrapped >= 0.0 ? wrapped : ranOn; }

    // A next block within tolerance of where the song went on is no jump.
    Next next (double ppq, double tolerance) const noexcept
    {
        if (wrapped >= 0.0 && std::abs (ppq - wrapped) <= tolerance)
            return Next::wraps;

        if (std::abs (ppq - ranOn) <= tolerance)
            return Next::runsOn;

        return ppq >= from - tolerance && ppq < ranOn ? Next::lags : Next::jumps;
    }

    // The song stands where it went on while the host, at ppq, catches up.
    SongContinuation heldAt (double ppq) const noexcept
    {
        auto held = *this;
        held.from = ppq;
        held.sinceWrap = held.wrapped = -1.0;
        return held;
    }
};
