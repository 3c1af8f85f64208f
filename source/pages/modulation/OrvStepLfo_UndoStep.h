#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Undo steps of the step-LFO page's own operations (a choice in the call-out, a selector click, a load or a
// paste). The parameter state records a change only when it copies the parameters into its tree; writes
// still waiting for that copy are flushed into the step they belong to before a new one begins.
namespace OrvStepLfoUndo
{
// Flushes pending writes; nothing outside an editor.
void flushPending (const juce::Component& inside);

// Flushes pending writes and begins a new undo step; nothing outside an editor.
void beginStep (const juce::Component& inside);
} // namespace OrvStepLfoUndo
