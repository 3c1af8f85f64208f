#pragma once

#include <juce_core/juce_core.h>

#include <array>

// A fixed-capacity queue with one producer thread and one consumer thread; neither side waits or allocates.
template <typename T, int capacity>
class OrvSpscQueue
{
public:
    // False when the queue is full: the item is dropped.
    bool push (const T& item) noexcept
    {
        const auto scope = fifo.write (1);
        if (scope.blockSize1 > 0)
            items[(size_t) scope.startIndex1] = item;
        else if (scope.blockSize2 > 0)
            items[(size_t) scope.startIndex2] = item;
        else
            return false;
        return true;
    }

    bool pop (T& item) noexcept
    {
        const auto scope = fifo.read (1);
        if (scope.blockSize1 > 0)
            item = items[(size_t) scope.startIndex1];
        else if (scope.blockSize2 > 0)
            item = items[(size_t) scope.startIndex2];
        else
            return false;
        return true;
    }

    bool isEmpty() const noexcept { return fifo.getNumReady() == 0; }

private:
    juce::AbstractFifo fifo { capacity };
    std::array<T, (size_t) capacity> items {};
};
