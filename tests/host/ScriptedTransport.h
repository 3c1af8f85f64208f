#pragma once

#include "support/PositionStyle.h"

#include <juce_audio_basics/juce_audio_basics.h>

// A host transport in 4/4 that a test moves block by block. The song position in beats follows from the
// position in samples and the tempo; a tempo change keeps the current beat and applies from there on.
// Like a host, it reports every block at its start: the block in which the loop end falls is reported
// before the loop end, and the next block starts as far past the loop start as the first one ran past the end.
class ScriptedTransport : public juce::AudioPlayHead
{
public:
    explicit ScriptedTransport (double sampleRate, double bpm = 120.0);

    void play() noexcept;
    void stop() noexcept;
    void setTempo (double newBpm) noexcept;
    void setPositionStyle (PositionStyle newStyle) noexcept { style = newStyle; }

    // Jumps to a song position; a negative one is a count-in before the song starts.
    void locate (double ppq) noexcept;

    // Jumps to a beat that lies between two samples: the sample count goes to the nearest one and the
    // beats run on from the one given, a fraction of a sample apart from it.
    void locateBetweenSamples (double ppq) noexcept;

    // Loop points snap to the nearest sample; the host reports them whether or not it loops.
    void setLoop (double startPpq, double endPpq) noexcept;
    void setLooping (bool shouldLoop) noexcept;

    // Plays a loop from its start, as a host does with its cycle turned on there.
    void playLoop (double startPpq, double endPpq) noexcept;

    // A host that checks its loop only between blocks: it wraps once a block would start past the loop
    // end, so a block may start right on it.
    void setWrapsPastLoopEnd (bool shouldWrapPast) noexcept { wrapsPastLoopEnd = shouldWrapPast; }

    // A stalled transport says it plays but stays where it is, as a host waiting for its sync source does.
    void setStalled (bool shouldStall) noexcept { stalled = shouldStall; }

    // Moves on by one block of numSamples, as a host does between two blocks.
    void advance (int numSamples) noexcept;

    juce::int64 getTimeInSamples() const noexcept { return timeInSamples; }
    double getPpq() const noexcept { return ppqAt (timeInSamples); }

    juce::Optional<PositionInfo> getPosition() const override;

private:
    double ppqAt (juce::int64 sample) const noexcept;
    juce::int64 sampleAt (double ppq) const noexcept;

    const double sampleRate;
    double bpm;
    juce::int64 timeInSamples = 0;

    // Where the current tempo took over.
    juce::int64 tempoAnchorSample = 0;
    double tempoAnchorPpq = 0.0;

    // The summed position, valid until a jump.
    PositionStyle style = PositionStyle::exact;
    double summedPpq = 0.0;
    bool summedValid = false;

    bool playing = false;
    bool looping = false;
    bool wrapsPastLoopEnd = false;
    bool stalled = false;
    juce::Optional<LoopPoints> loopPoints;
};
