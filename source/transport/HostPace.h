#pragma once

#include "transport/HostMove.h"

#include <juce_core/juce_core.h>

#include <optional>

/** What a host's own reports show of how its song moves: where its last block began, and the pace at which its
    song moved over the stretch it last played steadily, wraps included, from where it last started, jumped,
    stood or reported another tempo. A host that ramps its tempo reports the tempo at a block's start, or the
    ramp's first tempo all through it: only its positions tell the pace its song moves at.
*/
class HostPace
{
public:
    // Where a block began: the host's beat and sample count.
    struct Start
    {
        double ppq = 0.0;
        juce::Optional<int64_t> sample;
    };

    void reset() noexcept;

    /** A block of numSamples that the host began at start, at beatsPerSample by its tempo (reportedTempo, as the host
        reported it in its own frames), having moved into it as move tells: where it moved on, its song ran on into it
        from the block before, wrapping back by wrappedBy beats where it wrapped. A block at another tempo reported
        than the last begins a stretch with no pace shown, and a start or a landing shows none (showsNoPaceYet).
    */
    void add (Start start, double beatsPerSample, double reportedTempo, int numSamples, HostMove move,
              double wrappedBy) noexcept;

    /** Whether start is where the last block began, its beat within tolerance: a host that stood or plays that
        block again. Only the last: a host that went back further has jumped, as far as its reports tell.
    */
    bool beganTheLastBlock (const Start& start, double tolerance) const noexcept;

    /** The samples of the blocks, one after another, that the host began at the beat it began the last at: a host
        that rounds its beat may begin a few short blocks at one while its song runs on, and one that stands begins
        every block there.
    */
    juce::int64 samplesAtTheLastStartBeat() const noexcept { return lastStartBeatSamples; }

    // Whether the host's sample count has moved from one block to the next: one that never does tells nothing by it.
    bool countMoves() const noexcept { return countMoved; }

    /** Where the next block may begin, by the paces the host has shown: its tempo at the last block's start and
        at the next one's (beatsPerSample), the pace its positions moved at, and the pace of its last move carried on
        by its change, as through a ramp, from where the last block began; right after a start or a landing, any pace
        within HostPaceBounds of its tempo. A host whose next block lies outside, such as one that jumps by a quarter
        beat, has not moved at any of them. tolerance: what the host's way of reporting may put a position off by.
    */
    juce::Range<double> reach (double beatsPerSample, double tolerance) const noexcept;

    /** Where the host's song went on to after the last block at the pace it has shown, or at its tempo. */
    double pacedOn() const noexcept;

    /** The pace the host's song has shown over the stretch it last played steadily, or its tempo where none. */
    double shownPace() const noexcept { return pace.value_or (lastBeatsPerSample); }

    /** The pace the host's song moved at up to the last block's start, where it moved on steadily at one tempo it
        reported and that pace lies off the tempo by more than the measure may be off (tolerance: what the host's way
        of reporting may put a position off by), as through a ramp the host reports at its first tempo; for a block
        shorter than the stretch it was measured over, only where it lies further off than any drift explains, but
        at every block where the host's bars place its song (everyBlock).
    */
    std::optional<double> paceOffTheTempo (double tolerance, bool everyBlock) const noexcept;

private:
    struct Anchor
    {
        double ppq = 0.0;
        juce::int64 at = 0;
    };

    void measure (double ppq) noexcept;

    // Where the last block began, none before a first, and whether the host's sample count has moved from one
    // block to the next.
    std::optional<Start> lastStart;
    bool countMoved = false;

    int lastLength = 0;
    juce::int64 lastStartBeatSamples = 0;
    double lastBeatsPerSample = 0.0, lastReportedTempo = 0.0;

    // The pace of the last move where it went forward at the tempo of the block before, whether or not it counted
    // for the measure, the samples it spanned and the pace of the move before where that went forward too; and whether
    // the last block was the host's start.
    std::optional<double> lastMovePace, movePaceBefore;
    int lastMoveSpan = 0;
    bool firstMove = false;

    // The blocks the host moved on through since it started or landed, none where it stood or changed its tempo since.
    int movesSinceStart = -1;

    // The host's samples counted since the steady stretch began, the stretch's older and newer anchor, the pace
    // measured from the older one and the samples it spans, and the change of the pace measured at the last
    // anchor from the one before, in beats per sample squared.
    juce::int64 clock = 0;
    Anchor older, newer;
    std::optional<double> pace;
    juce::int64 paceSpan = 0;
    bool measuredTheLast = false;
    double paceChange = 0.0;
};
