/*
 * Maps a running position to a step for each direction. The constructor builds the pendulum orders
 * once for every step count 1..maxSize, along with an identity shuffle list and a position map.
 * processSeqDirPos counts positions from cycles and pos, and wraps that count by the length of the
 * chosen order. It then looks the resulting offset from first up in the map. A reshuffle of the
 * random order only takes its seed; the shuffle itself is done on the next read of that order.
 */
#include "sequencer/StepClockBase.h"

#include "sequencer/SeqDirection.h"

template <int positionsPerCycle, int maxSize, int shuffleSize>
OrvStepClockBase<positionsPerCycle, maxSize, shuffleSize>::OrvStepClockBase()
{
    // Each entry starts as its own index modulo 64.
    for (int i = 0; i < positionMapSize; ++i)
        positionMap[(size_t) i] = i % 64;

    for (int i = 0; i < shuffleSize; ++i)
        identityList[(size_t) i] = shuffleList[(size_t) i] = i;

    pendulumTables.resize ((size_t) maxSize);
    pendulumRepeatTables.resize ((size_t) maxSize);

    for (int size = 1; size <= maxSize; ++size)
    {
        auto& once = pendulumTables[(size_t) size - 1];
        auto& twice = pendulumRepeatTables[(size_t) size - 1];

        for (int i = 0; i < size; ++i)
        {
            once.push_back (i);
            twice.push_back (i);
        }

        // Size 4 gives 0,1,2,3,2,1: the ends are not repeated, so a turn is 2 x size - 2 positions
        // long; size 1 gives just 0.
        for (int i = size - 2; i > 0; --i)
            once.push_back (i);

        // Size 4 gives 0,1,2,3,3,2,1,0, with each end played twice in a turn of 2 x size
        // positions.
        for (int i = size - 1; i >= 0; --i)
            twice.push_back (i);
    }
}

template <int positionsPerCycle, int maxSize, int shuffleSize>
void OrvStepClockBase<positionsPerCycle, maxSize, shuffleSize>::prepare (juce::dsp::ProcessSpec&)
{
}

template <int positionsPerCycle, int maxSize, int shuffleSize>
void OrvStepClockBase<positionsPerCycle, maxSize, shuffleSize>::reset()
{
}

template <int positionsPerCycle, int maxSize, int shuffleSize>
void OrvStepClockBase<positionsPerCycle, maxSize, shuffleSize>::syncToHost (double)
{
}

template <int positionsPerCycle, int maxSize, int shuffleSize>
void OrvStepClockBase<positionsPerCycle, maxSize, shuffleSize>::resetRnd2List (int size)
{
    // The seed is taken now, but the shuffle waits for applyPendingShuffle, so a second call
    // before the next read replaces it.
    pendingShuffleSeed = random.takeShuffleSeed();
    pendingShuffleSize = juce::jlimit (1, shuffleSize, size);
    shufflePending = true;
}

template <int positionsPerCycle, int maxSize, int shuffleSize>
void OrvStepClockBase<positionsPerCycle, maxSize, shuffleSize>::applyPendingShuffle()
{
    if (! shufflePending)
        return;

    shufflePending = false;
    // Each shuffle starts from the identity, so only the first pendingShuffleSize entries are
    // permuted and the rest keep their index.
    shuffleList = identityList;
    random.shuffle (shuffleList.data(), pendingShuffleSize, pendingShuffleSeed);
}

template <int positionsPerCycle, int maxSize, int shuffleSize>
int OrvStepClockBase<positionsPerCycle, maxSize, shuffleSize>::processSeqDirPos (int pos, int dir, int first, int size,
                                                                                 int cycles, PositionMap& map)
{
    // Out-of-range arguments are pulled in rather than trusted, so a bad value can only
    // pick a wrong step, never read outside a table.
    size = juce::jlimit (1, maxSize, size);

    // Counted from the last reset, so that every order runs on seamlessly across cycle wraps.
    const auto a = (juce::int64) juce::jmax (0, cycles) * positionsPerCycle + juce::jmax (0, pos);
    // Example: cycles 2 and pos 5 with 64 positions per cycle give a = 133; forward over size 4
    // wraps that to step 1, backward to 4 - 1 - 1 = 2.
    const auto wrap = [a] (auto length) { return (int) (a % (juce::int64) length); };

    int k = 0;

    switch (dir)
    {
        case seqDirBackward: k = size - 1 - wrap (size); break;

        case seqDirPendulum:
        {
            const auto& order = pendulumTables[(size_t) size - 1];
            k = order[(size_t) wrap (order.size())];
            break;
        }

        case seqDirPendulumRepeat:
        {
            const auto& order = pendulumRepeatTables[(size_t) size - 1];
            k = order[(size_t) wrap (order.size())];
            break;
        }

        case seqDirRandom: k = random.nextStep (size); break;

        case seqDirRandomOrder:
            applyPendingShuffle();
            // The shuffle list has only shuffleSize entries, so a larger size wraps over those
            // alone.
            k = shuffleList[(size_t) wrap (juce::jmin (size, shuffleSize))];
            break;

        default: k = wrap (size); break;
    }

    // first + k is clamped into the map, so an offset past its end repeats the map's last entry.
    return map[(size_t) juce::jlimit (0, positionMapSize - 1, first + k)];
}

// These two parameter sets are the only ones compiled, since the member definitions live in this
// file.
template class OrvStepClockBase<64, 64, 64>;
template class OrvStepClockBase<16, 16, 8>;
