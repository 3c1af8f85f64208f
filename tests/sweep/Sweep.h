#pragma once

#include "sweep/SweepJudge.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A sweep case: a family's host playing a seed's song in blocks of the sizes given, judged.
namespace SongSweep
{
// What a run draws: "all" every dimension; "ci" all but what is left out until the plug-in holds it; "base" meters of
// quarter-note beats, quarter-note tempos, 48 kHz, a start on beat 0 and no moves; "base+<dimension>[+<dimension>...]"
// that and the dimensions named.
std::optional<Dimensions> dimensionsOf (const std::string& set, Family family);
const std::vector<std::string>& dimensionNames();

// What the CI set leaves out of a family's songs, each with what it waits for, in one place. A family left out whole
// has no songs in the set.
struct Exclusion
{
    std::vector<Family> families;
    const char* waitsFor;
    void (*leaveOut) (Dimensions&);
};

const std::vector<Exclusion>& exclusions();

// The block sizes a seed's case runs at: sizes from 1 to 8192, odd ones among them, or a host that changes its size
// from block to block.
std::vector<int> blockSizesOf (std::uint64_t seed);
const std::vector<std::vector<int>>& allBlockSizes();

struct Case
{
    std::string set;
    Family family;
    std::uint64_t seed;
    std::vector<int> blockSizes;
};

// The song as drawn, before its family's host played it its way.
struct Outcome
{
    Song song;
    Verdict verdict;
};

Outcome play (const Case& sweepCase);

// The command that plays the case alone, and the song in words.
std::string reproduction (const Case& sweepCase, const Song& song);
} // namespace SongSweep
