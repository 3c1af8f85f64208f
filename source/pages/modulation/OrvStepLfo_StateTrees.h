#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <optional>

// The step-LFO page's state trees as presets and the clipboard carry them, and the checked reading of every
// value that comes from a file or pasted text.
namespace OrvStepLfoTrees
{
constexpr int numSteps = 16;
constexpr int numParts = 5;
constexpr int maxWave = 12;
constexpr int numRateItems = 26;
constexpr int numSpeedItems = 25;

inline const juce::Identifier presetRoot { "wobnar3" };
inline const juce::Identifier clipboardRoot { "steplfo" };
inline const juce::Identifier presetName { "presetname" };
inline const juce::String extension { ".orvwbnr3" };

inline const juce::Identifier stepWaveType { "stepwave" };
inline const juce::Identifier lockType { "steplock" };
inline const juce::Identifier rateType { "steprate" };
inline const juce::Identifier onOffType { "steponoff" };
inline const juce::Identifier controlType { "numbsliders" };

// Attribute names: a base name and the step number 1..16.
juce::Identifier stepAttribute (const juce::String& base, int step);

// The control row's values where a tree lacks them: the parameter table's defaults.
struct ControlDefaults
{
    static constexpr int speed = 9;
    static constexpr double start = 0.0;
    static constexpr double size = 15.0;
    static constexpr bool rateMode = false;
    static constexpr double swing = 0.5;
};

// A wave text as an integer clamped to 0..12; 0 when it is no number.
int waveFrom (const juce::var& value);

// A rate menu item id 1..26; 1 when missing or outside.
int rateItemFrom (const juce::var& value);

// A finite number; the fallback when missing, nothing when the value is not a finite number.
std::optional<double> numberFrom (const juce::var& value, double fallback);

// The speed menu's item index 0..24; the default when missing, nothing when outside or not an integer.
std::optional<int> speedFrom (const juce::var& value);

// A preset or clipboard tree: the root holding copies of the five parts' trees, in order.
juce::ValueTree makeDocument (const juce::Identifier& root, const std::array<juce::ValueTree, numParts>& parts);

// The tree of a text whose root is a step-LFO preset or clipboard root, through the safe reader; nothing
// for any other text.
std::optional<juce::ValueTree> readDocument (const juce::String& text);
std::optional<juce::ValueTree> readDocument (const juce::File& file);

juce::String toText (const juce::ValueTree& document);
} // namespace OrvStepLfoTrees
