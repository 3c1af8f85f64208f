#pragma once

#include "sweep/SweepHost.h"

#include <istream>
#include <string>
#include <vector>

// A family's model held against the real host it stands for: a small set of songs the host plays with an LV2 logger
// on its track, and what the logger wrote compared with what the model writes for the same song and block size.
namespace SongSweep
{
// A song as a real host plays it: from its start place to a beat, at one block size.
struct HostSong
{
    std::string name;
    Song song;
    int blockSize;
    double toPpq;
};

// The songs each host with a real run plays: Ardour, jalv and Qtractor.
std::vector<HostSong> songsPlayedBy (Family family);

// What the host's script reads of a song, a line each:
//   rate <samples a second>             block <samples>
//   tempo <beat> <count a minute> <note, as Ardour names it> <1 where it ramps to the next> <frame>
//   meter <beat> <beats a bar> <note> <frame>
//   play <from beat> <to beat> <from frame> <to frame>
// Beats are quarter notes from the song's start; frames where the family's host puts them.
std::string scriptOf (Family family, const HostSong& hostSong);

// A time:Position as the LV2 logger writes it, key by key (NaN where the host gave no such key), with the frames the
// logger had run when its block began.
struct LoggedPosition
{
    juce::int64 run;
    double frame, speed, bar, beat, barBeat, beatUnit, beatsPerBar, bpm;
};

std::vector<LoggedPosition> readLog (std::istream& log);

// What the family's model writes for the song, key by key as an LV2 host writes them, by the block's start in the run,
// where the host stands its first blocks at the start before it moves.
std::vector<LoggedPosition> modelledPositions (Family family, const HostSong& hostSong, int blocksStood = 0);

// Where the host and the model part, a line each naming the song, the frame and the fields: the last position of each
// block (the one the plug-in keeps) from the block where the host first rolls to the song's end.
std::vector<std::string> compare (Family family, const HostSong& hostSong, const std::vector<LoggedPosition>& logged);
} // namespace SongSweep
