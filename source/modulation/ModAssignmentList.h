#pragma once

#include "modulation/ModAssignment.h"

#include <juce_core/juce_core.h>

#include <array>

// The assignments of one destination for one host block, in matrix-row order. Each of the eight
// rows adds at most one entry to a list, so a fixed capacity of eight never overflows and the list
// never allocates on the audio thread.
class ModAssignmentList
{
public:
    static constexpr int capacity = 8;

    void clear() noexcept { count = 0; }

    // False, and nothing added, when the list is full.
    bool add (const ModAssignment& assignment) noexcept
    {
        if (count >= capacity)
            return false;

        items[(size_t) count++] = assignment;
        return true;
    }

    int size() const noexcept { return count; }
    bool isEmpty() const noexcept { return count == 0; }

    const ModAssignment& operator[] (int index) const noexcept
    {
        jassert (juce::isPositiveAndBelow (index, count));
        return items[(size_t) index];
    }

    ModAssignment* begin() noexcept { return items.data(); }
    ModAssignment* end() noexcept { return items.data() + count; }
    const ModAssignment* begin() const noexcept { return items.data(); }
    const ModAssignment* end() const noexcept { return items.data() + count; }

private:
    std::array<ModAssignment, capacity> items {};
    int count = 0;
};
