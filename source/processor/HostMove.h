#pragma once

// How a host's song moved from its last block into the next, as its reports tell.
enum class HostMove
{
    starts, // the transport started, or nothing came before
    movesOn, // ran on, wrapped, or drifted at a pace the host has shown, as a tempo ramp does
    repeats, // stood, or plays again from where its last block began
    jumps // anything else
};
