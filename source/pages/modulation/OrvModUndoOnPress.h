#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Listens to the presses inside a panel and opens a new undo transaction on each, so that whatever a click
// or a stroke writes (through the parameters, flushed to the state later) is one undo step of its own.
// Outside an editor it does nothing.
class OrvModUndoOnPress : public juce::MouseListener
{
public:
    void mouseDown (const juce::MouseEvent& event) override;

    // What an earlier edit left unflushed goes into that edit's step; then a new step begins.
    static void beginStep (const juce::Component& inside);

    // Only the flush, before an operation that begins its own step.
    static void flushPending (const juce::Component& inside);

    // A component whose own press writes at once (a stroke's first step, a painted toggle) begins its step
    // itself, before that write; presses inside it are left to it.
    static void beginsOwnSteps (juce::Component& component);
};
