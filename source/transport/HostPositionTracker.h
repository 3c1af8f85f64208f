#pragma once

#include "transport/BeatFromBars.h"
#include "transport/HostBarReading.h"
#include "transport/HostMove.h"
#include "transport/HostPace.h"
#include "transport/HostReport.h"
#include "transport/HostResolution.h"
#include "transport/HostSpeed.h"
#include "transport/QtractorReading.h"
#include "transport/SongContinuation.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

/** Keeps the beat position steady from block to block and tells how the host's song moved. Hosts state the
    position rounded (some VST3 hosts to 1/1920 of a quarter note, several samples), summed block by block or
    not at all, and LV2 hosts only when it changes. While the transport runs on, the position is the last one
    carried forward by the last block's length, or wrapped where the host loops; the host's own is taken when it
    departs from that by more than its way of reporting explains: a drift at a pace the host has shown, a stand,
    a stretch played again, a relocation, or a start. A host whose frames tell how it moved (an LV2 host's, and
    another's once its sample count has moved) stood where they stood, and jumped where they moved by other than
    the last block at the host's speed: an LV2 host's position comes in the plug-in's samples, another's speed is
    learnt from its frames (HostSpeed), and its song moves at its tempo times that speed. A host whose beats sit on
    ticks keeps its carried song over a tempo change; one that stops giving
    its beat plays on from where its song was, at each block's tempo, also through the cycle in which a JACK
    transport whose timebase master left starts again. A host that reports one tempo while its song moves at another
    has a long block play at the pace its song moved at. An LV2 host that gives its bar and the beat within it has
    its song read from them (HostBarReading): frames that ran on with a song that moved at a pace within
    HostPaceBounds of its tempo or of the pace its song has shown, or at any pace forward from where it started or
    landed, move it on, anything else is a jump, and a
    position it stamps with a frame inside the block at a
    new tempo or meter holds from that frame. A host
    that plays without a beat position plays from 0 at its start on the plug-in's own clock, an LV2 host from the
    start of its bar, or from its frame where it gives no bar. Values no host means (a bar count beyond any song,
    a beat beyond its bar, a meter of more than 1024 beats, a frame beyond 2^53) are not read. Qtractor's positions
    are read first (QtractorReading): each places its song within the block before its frame, where the song ran
    on to there. Each family's reading (a beat as given, bars, or none) hands the same report (HostReport) to the one
    verdict on how the host moved.
*/
class HostPositionTracker
{
public:
    // The tempo of a host that has given none.
    static constexpr double defaultBpm = 120.0;

    // Whether a tempo a host gives is one any song has: a host's absurd one is no tempo.
    static bool isTempo (double bpm) noexcept
    {
        return bpm >= HostResolution::slowestTempo && bpm <= HostResolution::fastestTempo;
    }

    void prepare (double sampleRate) noexcept;

    /** For a host that counts the beat within the bar as Ardour 7 does (see HostBarReading::countLikeArdour). */
    void countBarsLikeArdour() noexcept { barReading.countLikeArdour(); }

    /** position: the host's position for a block of numSamples, replaced by the carried one where that holds.
        An LV2 host's missing position is carried forward, and a beat it does not give is worked out from its
        bar or its frame.
    */
    void track (juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int numSamples, bool lv2);

    // How the host's song moved into the block last tracked, and where a host that jumped had taken its song
    // before, at the pace it had shown.
    HostMove getMove() const noexcept { return move; }
    std::optional<double> getSongBeforeJump() const noexcept { return songBeforeJump; }

    // A point inside the block last tracked from which the song goes on at another tempo: a position an LV2 host
    // stamped with a frame inside the block (as at a tempo point inside its cycle), or the loop end that a block
    // played at a pace off the host's tempo reaches. The sample of the block it lies on, the song's beat there and the
    // tempo from there. The block's position takes the song to it.
    using PointInBlock = HostReport::Point;
    std::optional<PointInBlock> getPointInBlock() const noexcept
    {
        return pointInBlock.has_value() ? pointInBlock : loopEndInBlock;
    }

private:
    // Where the host's frames tell how it moved: an LV2 host's always, another's once its count has moved.
    std::optional<HostFrames> framesOf (const juce::AudioPlayHead::PositionInfo& position, int numSamples,
                                        bool lv2) const noexcept;

    std::optional<SongContinuation> continuation() const;
    // How the host moved, by its frames, its beat and, for an LV2 host that gave its bars, by whether its song moved
    // within the bounds of its tempo while its frames ran on, as its report tells; for a host that gives no beat, as
    // its report tells.
    HostMove judge (juce::AudioPlayHead::PositionInfo& position, const HostReport& report,
                    const std::optional<SongContinuation>& song, std::optional<HostPace::Start>& start,
                    const std::optional<HostFrames>& frames);
    // What a host that gives no beat said, as its frames and bars, or the song's own run where it gives neither, tell.
    HostReport giveBeat (const juce::AudioPlayHead::PositionInfo& position, const std::optional<SongContinuation>& song,
                         std::optional<HostFrames> frames, int numSamples, bool lv2);
    // What a host that gives its beat said: its beat and tempo as they are.
    static HostReport readBeat (const juce::AudioPlayHead::PositionInfo& position) noexcept;
    // Puts the song a report gives in the block's position.
    void take (juce::AudioPlayHead::PositionInfo& position, const HostReport& report) noexcept;
    // What an LV2 host's bar and beat in the bar say of the song at the block's start: it moved on where its frames ran
    // on, its song moving within the bounds of its tempo, and jumped elsewhere.
    HostReport readBars (const juce::AudioPlayHead::PositionInfo& position, const HostBarReading::Report& report,
                         const std::optional<SongContinuation>& song, const std::optional<HostFrames>& frames);
    // Reads the bars of an LV2 host that gives them into report; forgets what no host means, and says whether it did.
    bool forgetWhatNoHostMeans (juce::Optional<juce::AudioPlayHead::PositionInfo>& position,
                                std::optional<HostBarReading::Report>& report);
    // Whether the host, which stood for a cycle the song ran through, was located there: it starts again.
    bool runThroughRestart (juce::Optional<juce::AudioPlayHead::PositionInfo>& position, bool songRuns, int numSamples);
    // Whether the host, which stood for a cycle the song ran through, plays with its beat or bar: a locate put it
    // there.
    bool locatedAfterStand (const juce::AudioPlayHead::PositionInfo& position) const noexcept;
    // Puts a frame of the host where it lags the song since such a stand.
    void lagFrames (juce::AudioPlayHead::PositionInfo& position) const noexcept;
    double beatsPerSample (const juce::AudioPlayHead::PositionInfo& position) const noexcept;
    // Where the song of a block that starts inside the loop, played at songPace, off the host's tempo (tempoPerSample),
    // reaches the loop end inside it: from there on it plays at the host's tempo, as the block after the wrap does
    // until its pace shows again, for the pace it showed on the way to the loop end says nothing of the loop start's.
    std::optional<PointInBlock> loopEndInside (const juce::AudioPlayHead::PositionInfo& position, double songPace,
                                               double tempoPerSample, int numSamples) const noexcept;
    // Where the song ran on past the beat Qtractor has yet to write, has it stand, and says whether it does.
    bool waitForQtractorsBeat (juce::AudioPlayHead::PositionInfo& position, int numSamples);
    // The frame the host's last block ran on to at its speed, where it gave one: where this block starts if its frames
    // ran on.
    std::optional<juce::int64> frameRanOnTo() const noexcept;

    double sampleRate = 0.0;
    juce::Optional<juce::AudioPlayHead::PositionInfo> last;
    int lastLength = 0;
    HostMove move = HostMove::starts;
    std::optional<double> songBeforeJump;
    HostPace pace;
    HostSpeed hostSpeed;
    BeatFromBars beatFromBars;
    HostBarReading barReading;
    QtractorReading qtractor;
    // The beat Qtractor writes next, where its song reaches it no sooner, as a place of the song: the bars since the
    // last meter change place it, not Qtractor's count.
    std::optional<double> qtractorsNextBeat;
    double wrappedBy = 0.0;

    // Whether the last beat followed the host's sample, as for a host that rounds its beats to ticks.
    bool followsTicks = false;

    // Whether the song waits at the loop end, where it ran on to ahead of a host yet to wrap there.
    bool waitsForWrap = false;

    // Whether the beat within the bar an LV2 host gave for the block, as its bars are read, lay on a tick, and whether
    // the last one it gave lay off them, as an exact host's do.
    bool barsOnTick = false, lastBarsOffTicks = false;

    // Whether the host gave the last block's beat, and, where it gave none, the position it gave.
    bool beatGiven = true;
    juce::Optional<juce::AudioPlayHead::PositionInfo> lastWithoutBeat;

    // The samples by which an LV2 host's frames lag its song, where its transport stood for a cycle to start
    // again.
    int64_t frameLag = 0;

    std::optional<PointInBlock> pointInBlock, loopEndInBlock;

    // Whether the block's position is Qtractor's, its beat up to a cycle before its frame.
    bool stampedLate = false;

    // Whether the song ran through the last block, in which such a host's transport stood.
    bool ranThroughStand = false;

    // Whether the block's position is the last one carried forward, an LV2 host having said nothing.
    bool carried = false;
};
