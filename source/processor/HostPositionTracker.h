#pragma once

#include "processor/SongContinuation.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

/** Keeps the beat position steady from block to block. Hosts state it rounded (some VST3 hosts to
    1/1920 of a quarter note, several samples), summed block by block or not at all, and LV2 hosts only
    when it changes. While the transport runs on, the position is the last one carried forward by the last
    block's length, or wrapped where the host loops; the host's own is taken when it departs from that by
    more than a rounding could (a relocation, a tempo change) or when the transport starts. A host that
    plays without a beat position plays from 0 at its start on the plug-in's own clock.
*/
class HostPositionTracker
{
public:
    // The tempo of a host that has given none.
    static constexpr double defaultBpm = 120.0;

    void prepare (double sampleRate) noexcept;

    /** position: the host's position for a block of numSamples, replaced by the carried one where
        that holds; a missing one is carried forward only when carryMissing is set. */
    void track (juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int numSamples, bool carryMissing);

private:
    std::optional<SongContinuation> continuation() const;
    void carry (juce::AudioPlayHead::PositionInfo& position, const std::optional<SongContinuation>& song);

    double sampleRate = 0.0;
    juce::Optional<juce::AudioPlayHead::PositionInfo> last;
    int lastLength = 0;

    // Whether the last beat followed the host's sample, as for a host that rounds its beats to ticks.
    bool followsTicks = false;
};
