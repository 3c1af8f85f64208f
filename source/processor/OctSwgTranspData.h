#pragma once

#include <atomic>

// Global octave, swing and transposer values: written by the parameter routing (and by MIDI transpose
// keys on the audio thread), read by the engines on the audio thread.
struct OctSwgTranspData
{
    std::atomic<int> octave { 2 };
    std::atomic<float> swing { 1.0f };
    std::atomic<int> transpose { 12 };
    std::atomic<int> order { 0 };
};
