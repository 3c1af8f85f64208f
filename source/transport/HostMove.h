#pragma once

#include "transport/HostResolution.h"

#include <cstdint>

// How a host's song moved from its last block into the next, as its reports tell.
enum class HostMove
{
    starts, // the transport started, or started again where it stood for a locate
    movesOn, // ran on, wrapped, or drifted at a pace the host has shown, as a tempo ramp does
    repeats, // stood, or plays again from where its last block began
    jumps // anything else
};

// From where the song started or landed it has shown no pace: its first run on from there is the host's own at any
// pace forward, as inside a ramp far beyond the tempo the host reports.
inline bool showsNoPaceYet (HostMove move) noexcept { return move == HostMove::starts || move == HostMove::jumps; }

// How a host's frames moved from where its last block began, where they tell: on by that block at the host's speed,
// within their rounding (an LV2 host's to a frame inside the next one where it stamped its position there, into
// samples in), standing there, or anywhere else. Where they stood or moved, into is how far they lie from where
// that block ran on to.
struct HostFrames
{
    enum class Move
    {
        ranOn,
        stood,
        moved
    };
    Move move = Move::ranOn;
    int64_t into = 0;
};
