#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// One mouse stroke or click is one undo step. The parameter state copies parameter values into its tree,
// where the undo manager records them, on a timer of its own; so a stroke flushes at both ends: what was
// pending before the press lands in the step before, and everything the stroke wrote lands in its own.
namespace OrvUndoStroke
{
void begin (juce::AudioProcessorValueTreeState& state);
void end (juce::AudioProcessorValueTreeState& state);
}
