#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <random>

// The random draws of the "R1" and "R2" directions. In normal use every draw and every
// shuffle starts from a fresh unpredictable seed; a test may fix the seed so that the
// random directions play a repeatable sequence.
class SeqRandomSource
{
public:
    SeqRandomSource();

    // "R1": a uniform draw 0..numSteps-1 from a generator reseeded from the system first.
    int nextStep (int numSteps);

    // "R2": the seed of the next shuffle, taken when the order is reshuffled, and the shuffle of the
    // values in place with a Mersenne Twister seeded with it, done once the order is read.
    std::uint32_t takeShuffleSeed();
    void shuffle (int* values, int numValues, std::uint32_t seed);

    // From now on draws and shuffles continue one seeded sequence instead of being reseeded.
    void setSeed (juce::int64 seed);

private:
    juce::Random stepRandom;
    std::mt19937 seedSource;
    std::mt19937 shuffleRandom;
    bool reseedFromSystem = true;

    JUCE_LEAK_DETECTOR (SeqRandomSource)
};
