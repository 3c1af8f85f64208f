#pragma once

#include "transport/HostMove.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

/** How many of a host's frames pass in one of the plug-in's samples, for a host that gives its beat and frames but no
    speed: a VST3 host whose song moves at a speed other than its tempo says moves its frames at that speed too. Along
    a stretch of blocks whose frames moved on, each within a frame of the pace the stretch showed before it, and along
    which the song moved as far as its tempo takes it over those frames and could not have wrapped, the frames' pace
    is the speed, once the stretch holds enough moves to tell it from relocations, lies within HostPaceBounds and
    differs from the block by more than the frames' rounding to whole ones explains. Measured over the whole stretch,
    that rounding fades. The speed holds through stops and relocations, as a host's speed does, until a stretch shows
    another. An LV2 host's speed reaches the plug-in in its position (JUCE's wrapper, as patched here, hands on its
    frame and tempo in the plug-in's samples).
*/
class HostSpeed
{
public:
    // Two relocations by the same distance in a row move the frames as a speed would: a third move shows the speed.
    static constexpr int movesThatShowASpeed = 3;

    /** The host's block of numSamples, as it gave it: returns the speed its frames move at. */
    double next (const juce::AudioPlayHead::PositionInfo& position, int numSamples, double sampleRate) noexcept;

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
};
