#pragma once

#include "transport/HostMove.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

/** How many of a host's frames pass in one of the plug-in's samples, for a host that gives its beat and frames but no
    speed: a VST3 host whose song moves at a speed other than its tempo says moves its frames at that speed too. Along a
    stretch of blocks whose frames moved on, each within a frame of the pace the stretch showed before it, and along
    which the song moved within HostPaceBounds of as far as its tempo takes it over those frames (as through a ramp the
    host reports at its first tempo), or at any pace forward from where it started or landed, and could not have
    wrapped, the frames' pace is the speed, where it lies within HostPaceBounds: along the stretch the host's first such
    move begins, from that move on where the frames ran beyond the block, since it gives its beat every block and its
    song went on along the frames (frames short of the block went back from where it ran on to, as a nudge back does),
    unless the next move shows it a nudge or a relocation, and later where a stretch holds enough moves to tell another
    from relocations and lies off the speed held by more than the frames' rounding to whole ones explains, 1 where it
    keeps to the block within that rounding. Measured over the whole stretch, that rounding fades, and a speed the
    frames keep to is held, so that the tempo it makes does not change by the rounding from block to block. The speed
    holds through stops and relocations, as a host's speed does, until a stretch shows another. An LV2 host's speed
    reaches the plug-in in its position (JUCE's wrapper, as patched here, hands on its frame and tempo in the plug-in's
    samples).
*/
class HostSpeed
{
public:
    // Two relocations by the same distance in a row move the frames as a speed would: past the host's first stretch, a
    // third move shows another speed.
    static constexpr int movesThatShowASpeed = 3;

    /** The host's block of numSamples, as it gave it: returns the speed its frames move at. fromALanding: the last
        block began where the host started or landed (showsNoPaceYet), so that its song has shown no pace yet.
    */
    double next (const juce::AudioPlayHead::PositionInfo& position, int numSamples, double sampleRate,
                 bool fromALanding) noexcept;

    // The host stopped: its next block starts afresh, at the speed it had.
    void stopped() noexcept { last.reset(); }

    double get() const noexcept { return speed; }

private:
    struct Block
    {
        juce::int64 frame = 0;
        double ppq = 0.0, bpm = 0.0;
        int length = 0;
    };

    // The frames and samples a stretch moved on by, and the moves it holds.
    struct Stretch
    {
        juce::int64 frames = 0, samples = 0;
        int moves = 0;
    };

    std::optional<Block> last;
    Stretch stretch;
    double speed = 1.0;

    // Whether the stretch is the one the host's first move with its song began, or none has begun yet: a first move
    // the next showed a nudge or a relocation began none.
    bool firstStretch = true;
};
