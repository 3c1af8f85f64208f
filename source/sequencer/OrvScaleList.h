#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The built-in scales. Entry k of a row is the offset above the root to which a note k semitones
// above the root moves.
class OrvScaleList
{
public:
    static constexpr int numScales = 26;
    using Row = std::array<int, 12>;

    virtual ~OrvScaleList() = default;

    // An index outside the list gives a row of zeros, which maps every note to the root below it.
    const Row& getScaleRow (int index) const noexcept;

    // The name the scale choice shows; empty outside the list.
    static juce::String getScaleName (int index);

private:
    static constexpr Row zeroRow {};
};
