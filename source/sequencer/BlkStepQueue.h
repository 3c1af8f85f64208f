#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <tuple>

// The (step, sample) pairs a block clock starts in one host block, in sample order. Its
// capacity is fixed, so it never allocates on the audio thread: a clock starts at most 33
// positions (0..32) between two restarts, far fewer in one call.
class BlkStepQueue
{
public:
    static constexpr int capacity = 64;

    void push (std::tuple<int, int> entry) noexcept
    {
        jassert (count < capacity);

        if (count < capacity)
            entries[(size_t) ((head + count++) % capacity)] = entry;
    }

    const std::tuple<int, int>& front() const noexcept { return entries[(size_t) head]; }

    void pop() noexcept
    {
        if (count > 0)
        {
            head = (head + 1) % capacity;
            --count;
        }
    }

    bool empty() const noexcept { return count == 0; }
    int size() const noexcept { return count; }

    void clear() noexcept
    {
        head = 0;
        count = 0;
    }

private:
    std::array<std::tuple<int, int>, capacity> entries {};
    int head = 0;
    int count = 0;
};
