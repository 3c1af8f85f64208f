#include "sequencer/SeqRandomSource.h"

#include <utility>

namespace
{
// Reading the random device may block, so it is read once here on the constructing
// thread; the audio thread later mixes the time into every seed it takes from this.
std::mt19937 makeSeedSource()
{
    std::random_device device;
    std::seed_seq seeds { device(), device(), device(), device() };
    return std::mt19937 (seeds);
}
}

SeqRandomSource::SeqRandomSource()
    : seedSource (makeSeedSource())
{
}

int SeqRandomSource::nextStep (int numSteps)
{
    if (reseedFromSystem)
        stepRandom.setSeedRandomly();

    return stepRandom.nextInt (numSteps);
}

std::uint32_t SeqRandomSource::takeShuffleSeed()
{
    auto seed = (std::uint32_t) seedSource();

    if (reseedFromSystem)
        seed ^= (std::uint32_t) juce::Time::getHighResolutionTicks();

    return seed;
}

void SeqRandomSource::shuffle (int* values, int numValues, std::uint32_t seed)
{
    shuffleRandom.seed (seed);

    // Fisher-Yates from the front: each element swaps with one drawn from itself onwards.
    for (int i = 0; i < numValues - 1; ++i)
    {
        std::uniform_int_distribution<int> draw (0, numValues - 1 - i);
        const auto j = draw (shuffleRandom);

        if (j != 0)
            std::swap (values[i], values[i + j]);
    }
}

void SeqRandomSource::setSeed (juce::int64 seed)
{
    reseedFromSystem = false;
    stepRandom.setSeed (seed);
    seedSource.seed ((std::mt19937::result_type) seed);
}
