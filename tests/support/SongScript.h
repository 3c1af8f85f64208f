#pragma once

#include "host/HostSession.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

// What the plug-in plays where the host's transport moves, judged against the notes the song position alone
// calls for. Each of the blocks 1-4 that the default chainer plays in turn, a beat each, gives its four steps
// keys of their own, so that a key names its beat and sixteenth.
namespace SongGrid
{
constexpr int stepsPerBeat = 4;

// A step's note may follow the song by a few samples more where a loop restart or a landing reports it.
constexpr int reportSlack = 3;

// Where a step's note-on lies after the step.
constexpr int noteDelay = 5;

int keyOf (juce::int64 sixteenth);
void giveEachStepAKey (Vuvedo2AudioProcessor& p);

// A host's transport script, and the notes its song calls for: a note-on for every sixteenth the song
// reaches, five samples after it, with that sixteenth's key.
struct SongScript
{
    double sampleRate = 48000.0, bpm = 120.0;
    std::vector<std::pair<juce::int64, HostSession::TransportChange>> changes;

    SongScript& at (juce::int64 sample, HostSession::TransportChange change);

    HostSession session (PositionStyle style = PositionStyle::exact) const;

    // The song is the host's own, sample by sample: where it lands on a sixteenth (a start, a jump, a wrap)
    // that sixteenth plays; where it stands, nothing does.
    NoteList expected (juce::int64 length) const;

    // The song as a plug-in hears it in the host's blocks, which tell it where the host is only at their
    // starts: a block's steps are struck as the block first covers them, the song running on from where the
    // block started. A host that stands still or plays its last block again reports where that block began:
    // the song stands where it got to until the host's own song reaches it. A report anywhere else, also where
    // an earlier block began, is a jump, and the song lands there.
    NoteList expectedInBlocks (juce::int64 length, const std::vector<int>& blockSizes) const;
};

// The block sizes every song test runs at.
const std::vector<std::vector<int>>& gridBlockSizes();

// The note-ons a fresh processor with a key for each step plays under the script at the block sizes given.
NoteList notesPlayed (const SongScript& script, juce::int64 length, const std::vector<int>& blockSizes,
                      PositionStyle style = PositionStyle::exact,
                      juce::AudioProcessor::WrapperType format = juce::AudioProcessor::wrapperType_Undefined);

// The script's song played at every block size of the grid, as expected gives it, within slack samples.
::testing::AssertionResult playsTheSong (
    const SongScript& script, juce::int64 length, PositionStyle style = PositionStyle::exact, int slack = reportSlack,
    juce::AudioProcessor::WrapperType format = juce::AudioProcessor::wrapperType_Undefined);

// The notes the song calls for from sample from on, up to runOn samples past length, and how many of them fall due
// before length.
struct NotesDue
{
    NoteList notes;
    size_t beforeEnd;
};

NotesDue notesDue (const SongScript& script, juce::int64 from, juce::int64 length, juce::int64 runOn);

// What the host's song did over a block, against the tempo the host reported at the block's start: the samples a beat
// takes at that tempo, the samples the beats its song moved take at that tempo less the block's own (below zero
// where a song at that tempo runs ahead of the host's), and where it runs ahead, by how many samples the host's song
// takes for those beats at the tempo it has at the block's end.
struct BlockDrift
{
    double samplesPerBeat, drift, ahead;

    // A tick and a half of 1/1920 beat: how far a host that rounds its beat to ticks, or sends it as a float, may
    // put the song off, and the plug-in's reading of it the other way.
    double tickAndAHalf() const noexcept { return 1.5 / 1920.0 * samplesPerBeat; }
};

// How far a note due in a block may lie off its song time, beyond reportSlack, early and late.
struct Allowance
{
    double early, late;
};

// A tick and a half either way, and a sample more late, for a host whose beat is exact but for ticks or a float.
inline Allowance inTicks (const BlockDrift& block)
{
    return { block.tickAndAHalf(), 1.0 + block.tickAndAHalf() };
}

// From sample from on, at every block size of the grid (or those given), every sixteenth due before length struck once, in order,
// with its key, within the allowance of the block it is due in, and early by the most any block allows from the one
// it was struck in: a song that ran ahead in an earlier block may have struck the step there. A song that runs ahead
// near the end strikes a step the host reaches only after it: the notes are judged against a song that goes on a
// tenth of a second past the end.
::testing::AssertionResult strikesEachSixteenthWithin (const SongScript& script, juce::int64 from, juce::int64 length,
                                                       PositionStyle style, juce::AudioProcessor::WrapperType format,
                                                       const std::function<Allowance (const BlockDrift&)>& allowanceOf,
                                                       const std::vector<std::vector<int>>& sizes = gridBlockSizes());

juce::int64 sampleOf (double ppq, double bpm = 120.0, double rate = 48000.0);

// A script that starts playing at ppq from sample 0.
SongScript playFrom (double ppq, double bpm = 120.0, double rate = 48000.0);

// A song on a tempo and meter map, played from ppq on at sample 0.
SongScript onMap (std::vector<ScriptedTransport::TempoPoint> tempos, double ppq,
                  std::vector<ScriptedTransport::MeterPoint> meters = { { 0.0, 4, 4 } }, double rate = 48000.0);

// The sample at which a tempo map puts a beat.
juce::int64 sampleAt (const std::vector<ScriptedTransport::TempoPoint>& tempos, double ppq, double rate = 48000.0);
} // namespace SongGrid
