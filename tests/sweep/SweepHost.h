#pragma once

#include "host/NoteList.h"
#include "sweep/SweepSong.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The host families a song is played through, each in one place: what it tells a plug-in of its song, when, and how
// exactly.
namespace SongSweep
{
enum class Family
{
    // A host that gives its beat in quarter notes: exact, rounded to ticks of 1/1920 (Ardour's VST3), or summed
    // block by block.
    vst3,
    vst3Ticks,
    vst3Summed,
    // An LV2 host in the LV2 time vocabulary (its bar, the beat within the bar in the meter's beats, its tempo in the
    // meter's notes), writing at every cycle, or only where its transport or tempo changes (jalv on JACK).
    lv2EveryCycle,
    jalv,
    // Ardour 7's LV2 counts: every cycle, the beat index and the quarter notes into the beat, its tempo in its own
    // note.
    ardour,
    // Qtractor's LV2 positions as the scripted transport's Qtractor style writes them: the whole beat within the bar
    // at each beat of the meter, stamped with the first cycle at or after it, its tempo in the notes its map counts.
    qtractor,
    // A host that gives its tempo and frames but no beat.
    noBeat
};

const std::vector<Family>& allFamilies();
const char* nameOf (Family family) noexcept;
void PrintTo (Family family, std::ostream* out);
std::optional<Family> familyNamed (const std::string& name);

// How exactly a family places its song, in quarter notes: what the plug-in may be off beyond that is a fault.
double resolutionInQuarters (Family family) noexcept;

// What the host did over one of its blocks: where it started, how long it was, its frame there, whether it played, the
// tempo in quarter notes it reported at the block's start as the plug-in gets it (an LV2 host's through the wrapper,
// in the plug-in's samples), the quarter notes its song ran on over the block where nothing but its loop moved it
// (past a wrap, from the loop's start at the tempo there), and the tempo it moves at at the block's end, in the
// plug-in's samples (its own times its speed); where its song lay at the block's start and end; and the speed the
// plug-in learns from the host's frames, which the reported tempo does not hold: a VST3 host's, 1 for another.
struct HostBlock
{
    juce::int64 start;
    int length;
    juce::int64 frame;
    bool playing;
    double reportedBpm, beatsRun, bpmAtEnd;
    double ppq = 0.0, ppqAtEnd = 0.0;
    double speedFromFrames = 1.0;
};

// A position the host handed the plug-in with the block that starts at a sample of the run.
struct WrittenPosition
{
    juce::int64 sample;
    juce::AudioPlayHead::PositionInfo info;
};

struct Performance
{
    NoteList noteOns;
    std::vector<HostBlock> blocks;
    std::vector<WrittenPosition> positions;
};

// A transport on the song's maps that puts their places on samples as the family's host does.
ScriptedTransport transportOf (Family family, const Song& song);

// A transport on the song's maps whose ramps take the shape the family's host draws, and that puts their places on the
// nearest samples: what the song's places are, whatever the host makes of them.
ScriptedTransport songPlacesOf (Family family, const Song& song);

// The song as the family's host plays it: jalv on a JACK transport stands a cycle where the transport locates while it
// rolls, and that cycle comes stopped: a stop within it keeps the transport stopped; Qtractor's tempo points lie on bar
// lines. Ardour plays a speed other than 1 by running its engine at that speed: the plug-in's samples are its frames,
// in blocks of its buffer times the speed (buffersAsPlayedBy, from the song as drawn).
Song asPlayedBy (Family family, Song song, const std::vector<int>& blockSizes);
std::vector<int> buffersAsPlayedBy (Family family, const Song& song, std::vector<int> blockSizes);

// A fresh plug-in with a key for each step, played the song through the family's host in blocks whose sizes cycle
// through blockSizes.
Performance perform (Family family, const Song& song, const std::vector<int>& blockSizes);

// Where each bar of the song's meter map starts: the bar, the quarter notes into it and its meter at a place.
inline ScriptedTransport::Bar barAt (const std::vector<Meter>& meters, double ppq) noexcept
{
    return ScriptedTransport::barOf (meters, ppq);
}
} // namespace SongSweep
