#pragma once

#include "processor/BeatFromBars.h"
#include "processor/HostMove.h"
#include "processor/HostPace.h"
#include "processor/SongContinuation.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

/** Keeps the beat position steady from block to block and tells how the host's song moved. Hosts state the
    position rounded (some VST3 hosts to 1/1920 of a quarter note, several samples), summed block by block or
    not at all, and LV2 hosts only when it changes. While the transport runs on, the position is the last one
    carried forward by the last block's length, or wrapped where the host loops; the host's own is taken when it
    departs from that by more than its way of reporting explains: a drift at a pace the host has shown, a stand,
    a stretch played again, a relocation, or a start. A host whose beats sit on ticks keeps its carried song over
    a tempo change; one that stops giving its beat plays on from where its song was, at each block's tempo, also
    through the cycle in which a JACK transport whose timebase master left starts again. An LV2 host that gives
    its bar and the beat within it moves the song on by what they say, exact through ramps and meter changes,
    and a position it stamps with a frame inside the block holds from that frame. A host that plays without a
    beat position plays from 0 at its start on the plug-in's own clock, an LV2 host from the start of its bar,
    or from its frame where it gives no bar.
*/
class HostPositionTracker
{
public:
    // The tempo of a host that has given none.
    static constexpr double defaultBpm = 120.0;

    void prepare (double sampleRate) noexcept;

    /** For a host that counts the beat within the bar as its meter's whole beats plus the quarter notes into the
        beat, as Ardour 7 does: in 7/8 its 2.25 lies a sixteenth past the third eighth.
    */
    void countBeatFractionsInQuarters() noexcept { beatFractionsInQuarters = true; }

    /** position: the host's position for a block of numSamples, replaced by the carried one where that holds.
        An LV2 host's missing position is carried forward, and a beat it does not give is worked out from its
        bar or its frame.
    */
    void track (juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int numSamples, bool lv2);

    // How the host's song moved into the block last tracked, and where a host that jumped had taken its song
    // before, at the pace it had shown.
    HostMove getMove() const noexcept { return move; }
    std::optional<double> getSongBeforeJump() const noexcept { return songBeforeJump; }

    // A position an LV2 host stamped with a frame inside the block last tracked (as at a tempo point inside its
    // cycle): the sample of the block it lies on, the song's beat there and the tempo from there. The block's
    // position takes the song to it.
    struct PointInBlock
    {
        int sample = 0;
        double ppq = 0.0, bpm = 0.0;
    };
    std::optional<PointInBlock> getPointInBlock() const noexcept { return pointInBlock; }

private:
    std::optional<SongContinuation> continuation() const;
    HostMove carry (juce::AudioPlayHead::PositionInfo& position, const std::optional<SongContinuation>& song,
                    std::optional<HostPace::Start>& start);
    HostMove giveBeat (juce::AudioPlayHead::PositionInfo& position, const std::optional<SongContinuation>& song,
                       int numSamples, bool lv2);
    // Puts the beat an LV2 host's bar and beat in the bar give on the song, at the block's start.
    void placeByBars (juce::AudioPlayHead::PositionInfo& position, const std::optional<SongContinuation>& song,
                      int numSamples);
    // Where the song lies at an LV2 host's bar and beat in the bar, counted on from its last ones; ranTo: where it
    // ran to at its tempo.
    double songAtBar (juce::int64 bar, double quartersPerBar, double intoBar, double ranTo) const noexcept;
    void runThroughRestart (juce::Optional<juce::AudioPlayHead::PositionInfo>& position, bool songRuns, int numSamples);
    double beatsPerSample (const juce::AudioPlayHead::PositionInfo& position) const noexcept;

    double sampleRate = 0.0;
    juce::Optional<juce::AudioPlayHead::PositionInfo> last;
    int lastLength = 0;
    HostMove move = HostMove::starts;
    std::optional<double> songBeforeJump;
    HostPace pace;
    BeatFromBars bars;
    double wrappedBy = 0.0;

    // Whether the last beat followed the host's sample, as for a host that rounds its beats to ticks.
    bool followsTicks = false;

    // Whether the host gave the last block's beat, and, where it gave none, the position it gave.
    bool beatGiven = true;
    juce::Optional<juce::AudioPlayHead::PositionInfo> lastWithoutBeat;

    // The samples by which an LV2 host's frames lag its song, where its transport stood for a cycle to start
    // again.
    int64_t frameLag = 0;

    // An LV2 host's last bar and beat in the bar (in quarter notes), the bar's length, and the song's beat there.
    struct BarReport
    {
        juce::int64 bar = 0;
        double intoBar = 0.0, quartersPerBar = 4.0, song = 0.0;
    };
    std::optional<BarReport> lastBars;

    // Whether the last LV2 position's frame and bars ran on from the one before.
    bool barsRanOn = false;

    std::optional<PointInBlock> pointInBlock;

    // Whether the song ran through the last block, in which such a host's transport stood.
    bool ranThroughStand = false;

    bool beatFractionsInQuarters = false;
};
