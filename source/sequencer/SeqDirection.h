#pragma once

#include <array>

// Running direction of a step clock, stored as an int in the models and parameters.
enum SeqDirection : int
{
    seqDirForward = 0, // ">"
    seqDirBackward = 1, // "<"
    seqDirPendulum = 2, // "><1": back and forth, each end once per turn
    seqDirPendulumRepeat = 3, // "><2": back and forth, each end twice
    seqDirRandom = 4, // "R1": an independent draw at every step
    seqDirRandomOrder = 5 // "R2": a shuffled order of the steps
};

constexpr int numSeqDirections = 6;

constexpr std::array<const char*, numSeqDirections> seqDirectionLabels { ">", "<", "><1", "><2", "R1", "R2" };

// A block offers four of the six directions; its direction value 0..3 picks one of these.
constexpr int numBlockDirections = 4;

constexpr std::array<int, numBlockDirections> blockDirectionCodes { seqDirForward, seqDirBackward, seqDirRandom,
                                                                    seqDirRandomOrder };
