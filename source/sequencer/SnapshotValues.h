#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

/** Conversions shared by the block and chainer models between parameter values, snapshot
    fields and the properties of their snapshot trees.

    Every value that a parameter or a stored tree brings passes through here, so no field
    ever holds a value that an engine could not use as a table index.
*/
namespace SnapshotValues
{
/** A finite value for a whole-number field: truncated toward zero and kept in 0..maxValue. */
inline int toWhole (double value, int maxValue) noexcept { return (int) juce::jlimit (0.0, (double) maxValue, value); }

/** A finite value for a real field, which always lies in 0..1. */
inline float toUnit (double value) noexcept { return (float) juce::jlimit (0.0, 1.0, value); }

/** The number a property holds, or nothing when it is absent, not a number or not finite. */
std::optional<double> read (const juce::ValueTree& tree, const juce::Identifier& name);

int readWhole (const juce::ValueTree& tree, const juce::Identifier& name, int maxValue, int fallback);
bool readFlag (const juce::ValueTree& tree, const juce::Identifier& name, bool fallback);
float readUnit (const juce::ValueTree& tree, const juce::Identifier& name, float fallback);

/** Sets a property without undo so that its text is exactly that of the value; a property
        that exists keeps its place, one that is missing is added at the end.
    */
void write (juce::ValueTree& tree, const juce::Identifier& name, const juce::var& value);
}
