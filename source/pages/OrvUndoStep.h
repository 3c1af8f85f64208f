#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class OrvParamBase;

// One mouse stroke or click is one undo step. The parameter state copies parameter values into its tree,
// where the undo manager records them, on a timer of its own; so a step flushes at both ends: what was
// pending before it began lands in the step before, and everything it wrote lands in its own.
namespace OrvUndoStep
{
// Flushes pending writes and begins a new undo step.
void begin (juce::AudioProcessorValueTreeState& state);

// Flushes pending writes into the current step.
void flush (juce::AudioProcessorValueTreeState& state);

// The same on the parameter base's state and undo manager.
void begin (OrvParamBase& params);
void flush (OrvParamBase& params);

// The same through the editor the component sits in; nothing outside an editor.
void begin (const juce::Component& inside);
void flush (const juce::Component& inside);
} // namespace OrvUndoStep
