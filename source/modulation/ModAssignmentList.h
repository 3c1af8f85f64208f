#pragma once

#include "modulation/BlkModTarget.h"
#include "modulation/ModAssignment.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>
#include <cstring>

// The assignments of one destination for one host block, in matrix-row order. Each of the eight
// rows adds at most one entry to a list, so a fixed capacity of eight never overflows and the list
// never allocates on the audio thread.
class ModAssignmentList
{
public:
    static constexpr int capacity = 8;
    static constexpr int numSources = 4;
    static constexpr int numControllers = 128;

    // Which targets a list takes: a block's step values (1..11), the global octave and transpose,
    // pitch bend, or controller numbers 0..127.
    enum class Kind
    {
        blockValues,
        globalValues,
        pitchBend,
        controlChange
    };

    explicit ModAssignmentList (Kind listKind = Kind::blockValues) noexcept
        : kind (listKind)
    {
    }

    void clear() noexcept { count = 0; }

    // False, and nothing added, when the list is full or the assignment is not one this list can
    // apply: a source other than slot 1..4, a target of another list, or a value that is not a
    // number. So a consumer may index a signal channel or a controller with what it finds here.
    bool add (const ModAssignment& assignment) noexcept
    {
        if (count >= capacity || ! accepts (assignment))
            return false;

        items[(size_t) count++] = assignment;
        return true;
    }

    bool accepts (const ModAssignment& assignment) const noexcept
    {
        if (assignment.source < 1 || assignment.source > numSources || ! std::isfinite (assignment.depth)
            || ! std::isfinite (assignment.min) || ! std::isfinite (assignment.range))
            return false;

        const auto target = assignment.target;

        switch (kind)
        {
            case Kind::blockValues:
                return target >= (int) BlkModTarget::pitch && target <= (int) BlkModTarget::stepPosition;
            case Kind::globalValues:
                return target == (int) BlkModTarget::globalOctave || target == (int) BlkModTarget::transpose;
            case Kind::pitchBend: return target == (int) BlkModTarget::pitchBend;
            case Kind::controlChange: return juce::isPositiveAndBelow (target, numControllers);
        }

        return false;
    }

    // Takes the other list's entries, keeping this list's kind: lists of the same kind only.
    void copyEntriesFrom (const ModAssignmentList& other) noexcept
    {
        jassert (other.kind == kind);
        count = other.count;

        // Most lists are empty and the rest short: no library call for them.
        for (int i = 0; i < count; ++i)
            items[(size_t) i] = other.items[(size_t) i];
    }

    // The same entries bit for bit, in the same order.
    bool hasSameEntriesAs (const ModAssignmentList& other) const noexcept
    {
        return count == other.count
            && std::memcmp (items.data(), other.items.data(), sizeof (ModAssignment) * (size_t) count) == 0;
    }

    Kind getKind() const noexcept { return kind; }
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
    Kind kind;
};
