#pragma once

#include "support/PositionStyle.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// A host transport in 4/4 that a test moves block by block. The song position in beats follows from the
// position in samples and the tempo; a tempo change keeps the current beat and applies from there on, at once
// or over a ramp linear in time, along which the beat at each sample is worked out in closed form.
// Like a host, it reports every block at its start: the block in which the loop end falls is reported
// before the loop end, and the next block starts as far past the loop start as the first one ran past the end.
// It may instead follow a tempo map and a meter map set up front, whose points need not lie on a block's edge, and
// report as an LV2 host may through JUCE's wrapper patched to pass on the beat within the bar, writing as little as
// it can (PositionStyle::barsAndBeatInBar; Ardour 7.3 writes at every cycle's start instead, and at no tempo point
// inside a cycle): at a block's start only where its transport or its tempo as it writes it (in the meter's notes)
// changed or its song left the beat its last position gave at its tempo, and at each tempo point inside the block,
// stamped with that point's frame, the last of a block the one that counts; each with the bar, the beat the bar's start
// and the beat within the bar make in bars of the current meter, the meter and the tempo (a ramp's first; on a JACK
// transport, the tempo at the frame) in the meter's notes, as the LV2 time vocabulary counts it, but no loop points;
// with PositionStyle::barsAndTicksInBar the beat within the bar is rounded to ticks of the meter's beat. With
// PositionStyle::ardour it reports as Ardour 7.3 does: at every block's start, and at a tempo point inside the block
// only where a beat of the meter falls in the block before it, with that point's tempo in quarter notes; a locate
// and a tempo point of its map on the sample at or before them; its beat within the bar the meter's beat index and the
// quarter notes into that beat in whole ticks, the index rounded to the nearest beat in a meter whose beat is longer
// than a quarter (in 2/2 the second half of a bar is reported as the next bar's first quarter); its tempo in the
// notes its map counts. With PositionStyle::qtractor it reports as Qtractor 0.9.31 does: where its transport starts,
// stops, moves or changes tempo, and at each beat of the meter whose bar and beat within the bar read otherwise than
// the last written, stamped with the frame of the first block that begins at or after the beat; its time:beat the
// beat within the bar, whole and 1-based, its time:barBeat the beats before the bar, both as it counts them after a
// meter change (qtractorAt), passed on as the patched wrapper does (the bar's start the one less the other, the beat
// within the bar past it); its tempo in the notes its map counts.
class ScriptedTransport : public juce::AudioPlayHead
{
public:
    explicit ScriptedTransport (double sampleRate, double bpm = 120.0);

    // A tempo from a beat on, or a ramp in the ramps' shape from there to the next point's tempo; its quarter notes a
    // minute, and the note it counts, in quarter notes, which the Ardour style reports it in.
    struct TempoPoint
    {
        double ppq, bpm;
        bool rampsToNext = false;
        double note = 1.0;
    };

    // A meter from a beat on, which must be a bar's start.
    struct MeterPoint
    {
        double ppq;
        int numerator, denominator;
    };

    // The bar a place lies in, counted from the song's start across the meter map, the quarter notes into it and its
    // meter.
    struct Bar
    {
        juce::int64 index;
        double intoBar;
        MeterPoint meter;
    };

    static Bar barOf (const std::vector<MeterPoint>& meters, double ppq) noexcept;

    // The maps replace the tempo set with setTempo and rampTempo; the first tempo point lies on beat 0.
    void setTempoMap (std::vector<TempoPoint> points);
    void setMeterMap (std::vector<MeterPoint> points);

    void play() noexcept;
    void stop() noexcept;
    void setTempo (double newBpm) noexcept;

    // What a host says its tempo is along a ramp: the tempo at each block's start, or the tempo at the ramp's
    // start until it ends (as Ardour 7 does for a tempo section that ramps).
    enum class RampReport
    {
        tempoAtBlockStart,
        tempoAtRampStart
    };

    // Moves the tempo from the current one to newBpm over the next numSamples samples; newBpm holds after it.
    void rampTempo (double newBpm, juce::int64 numSamples, RampReport report) noexcept;
    void setPositionStyle (PositionStyle newStyle) noexcept { style = newStyle; }

    // A ramp of the map is linear in time, or in quarter notes as Ardour's map draws it.
    enum class RampShape
    {
        linearInTime,
        linearInQuarterNotes
    };
    // Lays the tempo map out anew in the shape.
    void setRampShape (RampShape shape);

    // Jumps to a song position; a negative one is a count-in before the song starts.
    void locate (double ppq) noexcept;

    // Jumps to a beat that lies between two samples at a steady tempo: the sample count goes to the nearest
    // one and the beats run on from the one given, a fraction of a sample apart from it.
    void locateBetweenSamples (double ppq) noexcept;

    // Loop points snap to the nearest sample; the host reports them whether or not it loops.
    void setLoop (double startPpq, double endPpq) noexcept;
    void setLooping (bool shouldLoop) noexcept;

    // Plays a loop from its start, as a host does with its cycle turned on there.
    void playLoop (double startPpq, double endPpq) noexcept;

    // A host that checks its loop only between blocks: it wraps once a block would start past the loop
    // end, so a block may start right on it.
    void setWrapsPastLoopEnd (bool shouldWrapPast) noexcept { wrapsPastLoopEnd = shouldWrapPast; }

    // A host that tells a plug-in of no loop ends its cycle at the loop end and begins the next on the loop start,
    // as a relocation: frames its cycle ran on past the end, as where they move by more than one a sample, are not
    // carried into the loop.
    void setRelocatesToLoopStart (bool shouldRelocate) noexcept { relocatesToLoopStart = shouldRelocate; }

    // A stalled transport says it plays but stays where it is, as a host waiting for its sync source does.
    void setStalled (bool shouldStall) noexcept { stalled = shouldStall; }

    // A host on a JACK transport learns its song once a cycle from a timebase master that gives the song at the
    // cycle's frame, its tempo there too (along a ramp, not the ramp's first), and writes a position only where its
    // transport starts, stops or moves or where that tempo in the meter's notes changed: a change at the first block
    // that begins at or after it, with that block's frame, and a meter change only where the meter's note changes the
    // count; nothing where its song runs on from the last position at another pace than that position's.
    void setWritesOncePerBlock (bool shouldWriteOnce) noexcept { writesOncePerBlock = shouldWriteOnce; }

    // What the host says for the block of numSamples about to be played, where it says it only when it must.
    void beginBlock (int numSamples);

    // Moves on by one block of numSamples, as a host does between two blocks.
    void advance (int numSamples) noexcept;

    bool isPlaying() const noexcept { return playing; }

    juce::int64 getTimeInSamples() const noexcept { return timeInSamples; }
    double getPpq() const noexcept { return ppqAt (timeInSamples); }

    // The tempo the song moves at on the current sample, whatever the host reports, and the one it reports.
    double getBpm() const noexcept { return tempoAt (timeInSamples); }
    double getReportedBpm() const noexcept { return reportedTempo(); }

    // The beats the song moves over the next numSamples samples where nothing stops, wraps or moves it.
    double beatsOver (juce::int64 numSamples) const noexcept;

    juce::Optional<PositionInfo> getPosition() const override;

    // The beat Qtractor writes at a frame: the last beat of the meter on it or before it.
    double qtractorBeatAt (juce::int64 frame) const noexcept;

private:
    struct Segment
    {
        // Its span in quarter notes and in samples, both unbounded for the last.
        double ppq, sample, bpm, endBpm, beats, length, note;
    };

    const Segment* segmentAt (double sample) const noexcept;
    void layOutTempoMap();
    bool rampsLinearInBeats() const noexcept { return rampShape == RampShape::linearInQuarterNotes; }
    // Along a segment, by its ramp's shape: the quarter notes the song moves over in the samples since its start, the
    // samples it takes for a number of quarter notes, and the tempo the samples since its start reach.
    double beatsAlong (const Segment& segment, double since) const noexcept;
    double samplesAlong (const Segment& segment, double beats) const noexcept;
    double tempoAlong (const Segment& segment, double since) const noexcept;
    Bar barAt (double ppq) const noexcept { return barOf (meters, ppq); }
    bool givesBeatInBar() const noexcept
    {
        return style == PositionStyle::barsAndBeatInBar || style == PositionStyle::barsAndTicksInBar
            || style == PositionStyle::ardour || style == PositionStyle::qtractor;
    }
    PositionInfo qtractorAt (juce::int64 frame) const;
    PositionInfo barsAndBeatInBarAt (juce::int64 frame, double ppq, double reportedBpm) const;
    // Whether a beat of the meter falls between a block's start and a frame inside it, where Ardour writes a tempo
    // point.
    bool beatBefore (juce::int64 start, juce::int64 frame) const noexcept;
    // The bar and the beat within it, in beats of the meter, as Ardour counts them.
    std::pair<juce::int64, double> ardourBarAt (double ppq) const noexcept;
    // The tempo the host reports at a sample, in the notes its map counts where it reports as Ardour does.
    double reportedTempoAt (juce::int64 sample) const noexcept;
    // The same as the host writes it: in the LV2 time vocabulary, in the meter's notes.
    double writtenTempoAt (juce::int64 sample) const noexcept;
    // The same where the song lies at ppq: a position Ardour writes at a tempo point carries the point's tempo, also
    // where the point lies between samples and its frame before it.
    double reportedTempoAtBeat (double ppq) const noexcept;

    double ppqAt (juce::int64 sample) const noexcept;
    // Where the tempo map puts a place, between samples, and the sample a locate or a tempo point lands on: the
    // nearest, or in the Ardour style the one at or before it.
    double exactSampleAt (double ppq) const noexcept;
    juce::int64 onSample (double exactSample) const noexcept;
    juce::int64 sampleAt (double ppq) const noexcept;
    double tempoAt (juce::int64 sample) const noexcept;
    double reportedTempo() const noexcept;

    const double sampleRate;
    double bpm;
    juce::int64 timeInSamples = 0;

    // Where the current tempo took over.
    juce::int64 tempoAnchorSample = 0;
    double tempoAnchorPpq = 0.0;

    // A ramp from the anchor to rampBpm over rampLength samples; none where rampLength is 0.
    double rampBpm = 0.0;
    juce::int64 rampLength = 0;
    RampReport rampReport = RampReport::tempoAtBlockStart;

    // The summed position, valid until a jump.
    PositionStyle style = PositionStyle::exact;
    RampShape rampShape = RampShape::linearInTime;
    double summedPpq = 0.0;
    bool summedValid = false;

    bool playing = false;
    bool looping = false;
    bool wrapsPastLoopEnd = false;
    bool relocatesToLoopStart = false;
    bool stalled = false;
    bool writesOncePerBlock = false;
    juce::Optional<LoopPoints> loopPoints;

    // The tempo map's sections, each with the sample it starts on and its length in samples (the last one's
    // unbounded), and the meter map.
    std::vector<TempoPoint> tempoPoints;
    std::vector<Segment> segments;
    std::vector<MeterPoint> meters { { 0.0, 4, 4 } };

    // What the host said for the block, whether it has said anything, what it last said of its transport and
    // tempo, and where its song would be at the next block by its last position and tempo.
    juce::Optional<PositionInfo> blockReport;
    // What the Qtractor style last wrote.
    juce::Optional<PositionInfo> qtractorWritten;
    bool reported = false, reportedPlaying = false;
    double reportedBpm = 0.0, writtenBpm = 0.0, guessedPpq = 0.0;
    juce::int64 guessedSample = 0, lastBlockStart = 0;
};
