#pragma once

#include <unordered_map>

// Kinds of a block's step rows as the row panels name them.
enum MsliderParam
{
    pitch = 0,
    octave = 1,
    velocity = 2,
    gate = 3,
    probability = 4,
    shift = 5,
    stepOnOff = 6
};

// Maps a step row's kind to the row numbering of the display and of the randomise and clear operations
// (pitch, on/off, octave, velocity, gate, probability, shift). One instance per process, shared by the panels.
class Mslider_utils
{
public:
    Mslider_utils();

    // -1 for a kind that is not a step row.
    int rowKind (int msliderParam) const;

private:
    std::unordered_map<int, int> rowKinds;
};
