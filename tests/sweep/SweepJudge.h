#pragma once

#include "sweep/SweepHost.h"

#include <string>
#include <vector>

// Every sixteenth the song reaches judged against the note the plug-in played for it: struck once, on its own step's
// key, within the host's resolution and what the plug-in's stated limits allow.
namespace SongSweep
{
struct Fault
{
    enum class Kind
    {
        // A sixteenth the song reached with no note of its key near its place.
        lost,
        // A second note of a sixteenth's key near its place.
        twice,
        // A note near no sixteenth of its key: on another step's key, or beyond what its block allows.
        off
    };

    Kind kind;
    juce::int64 sample;
    int key;
    // How far the nearest sixteenth of its key lies from the note, in samples (0 where there is none).
    double by;
};

const char* nameOf (Fault::Kind kind) noexcept;

struct Verdict
{
    size_t notes = 0;
    std::vector<Fault> faults;

    // The first faults, one a clause.
    std::string describe (size_t most = 4) const;
};

Verdict judge (Family family, const Song& song, const Performance& performance);
} // namespace SongSweep
