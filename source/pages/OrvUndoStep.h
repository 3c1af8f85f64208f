#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class OrvParamBase;

// One mouse stroke or click is one undo step. The parameter state copies parameter values into its tree,
// where the undo manager records them, on a timer of its own; so a step flushes at both ends: what was
// pending before it began lands in the step before, and everything it wrote lands in its own.
namespace OrvUndoStep
{
// Flushes pending writes and begins a new undo step.
void begin (juce::AudioProcessorValueTreeState& state);

// Begins the step of a press; the second press of a double-click stays in the step of its first click,
// so that a double-click is one step.
void beginPress (juce::AudioProcessorValueTreeState& state, const juce::MouseEvent& press);

// Flushes pending writes into the current step.
void flush (juce::AudioProcessorValueTreeState& state);

// The same on the parameter base's state and undo manager.
void begin (OrvParamBase& params);
void flush (OrvParamBase& params);

// The same through the editor the component sits in; nothing outside an editor.
void begin (const juce::Component& inside);
void flush (const juce::Component& inside);

// Binds a control of a stroke-drawn row to its parameter; null when the state has no such parameter. The
// binding begins no undo step: a stroke hands each step it crosses a gesture of its own, and the state's
// timer takes in each step's write before the next begins, so a binding that began a step per gesture would
// cut the stroke into a step per step crossed.
std::unique_ptr<juce::SliderParameterAttachment> attach (juce::AudioProcessorValueTreeState& state,
                                                         const juce::String& parameterId, juce::Slider& control);
std::unique_ptr<juce::ButtonParameterAttachment> attach (juce::AudioProcessorValueTreeState& state,
                                                         const juce::String& parameterId, juce::Button& control);
} // namespace OrvUndoStep
