#pragma once

#include "host/ScriptedTransport.h"

#include <cstdint>
#include <string>
#include <vector>

// Random songs, each drawn whole from a seed: a tempo map and a meter map as a host draws them, and what the
// musician does with the transport while it plays.
namespace SongSweep
{
using Tempo = ScriptedTransport::TempoPoint;
using Meter = ScriptedTransport::MeterPoint;

// What a song may hold. Each switch widens what a seed may draw, so that a run can leave out what it does not judge.
struct Dimensions
{
    std::vector<int> meterNotes { 1, 2, 4, 8, 16 };
    // The notes a tempo may count, as Ardour offers them: 3 is a third of a whole note.
    std::vector<int> tempoNotes { 1, 2, 3, 4, 8, 16, 32, 64 };
    std::vector<double> rates { 44100.0, 48000.0, 96000.0 };
    double slowestBpm = 20.0, fastestBpm = 400.0;

    bool tempoSteps = true, ramps = true, noteOnlyPoints = true, countOnlyPoints = true, meterChanges = true;
    // Whether a song that changes meter into half- or whole-note beats may hold a ramp it starts or lands inside;
    // where not, its tempos step.
    bool longBeatsWithRamps = true;
    bool laterStarts = true, placesOffTheGrid = true, locates = true, nudges = true, stops = true, loops = true,
         speeds = true, stands = true;
};

// Something the host's transport does at a sample, or from the start (a loop).
struct Move
{
    enum class Kind
    {
        locate,
        nudge,
        stop,
        playFrom,
        loop,
        // The transport says it plays but stands where it is, as one waiting for its sync source does, until it rolls
        // on.
        stand,
        rollOn,
        // Plays on from where the transport stands.
        play
    };

    juce::int64 sample;
    Kind kind;
    double ppq, endPpq = 0.0;
};

struct Song
{
    std::uint64_t seed = 0;
    double rate = 48000.0;
    std::vector<Tempo> tempos;
    std::vector<Meter> meters;
    // The host's frames move by this many a sample; its blocks are the block size.
    double speed = 1.0;
    // In sample order; the first plays the song from its start place at sample 0.
    std::vector<Move> moves;
    juce::int64 length = 0;

    // The host's frame at a sample of the run.
    juce::int64 frameAt (juce::int64 sample) const noexcept;

    // The song in a line: rate, meters, tempos, moves, speed, length.
    std::string describe() const;
};

// Whether meters change into a meter of half- or whole-note beats.
bool changesIntoLongBeats (const std::vector<Meter>& meters);

// Whether the song starts or locates inside a ramp.
bool landsInsideARamp (const Song& song);

Song songOf (std::uint64_t seed, const Dimensions& dimensions);

// A host transport on the song's maps, stopped at its start, and a move made on it.
ScriptedTransport transportOf (const Song& song);
void apply (const Move& move, ScriptedTransport& transport) noexcept;

// The note a tempo counts in quarter notes, from the note Ardour names it by (8 an eighth, 3 a third of a whole).
double quartersOfNote (int note) noexcept;
} // namespace SongSweep
