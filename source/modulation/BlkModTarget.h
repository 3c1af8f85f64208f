#pragma once

// What a modulation assignment acts on. The block engines apply pitch to transpose, the MIDI
// modulation output the last three.
enum class BlkModTarget : int
{
    pitch = 1,
    onOff = 2,
    slur = 3,
    octave = 4,
    velocity = 5,
    gate = 6,
    probability = 7,
    none = 8,
    direction = 9,
    swing = 10,
    stepPosition = 11,
    globalOctave = 12,
    transpose = 13,
    pitchBend = 14,
    modWheel = 15,
    controlChange = 16
};
