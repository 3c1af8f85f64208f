#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The page's edits as undo steps. The parameter state records a change only when it copies the parameters
// into its tree, on its own timer; writes still waiting for that copy are flushed into the step they
// belong to before a new one begins, so one stroke or click is one step whatever the timer's phase.
namespace OrvStepLfoUndo
{
// Flushes pending writes; nothing outside an editor.
void flushPending (const juce::Component& from);

// Flushes pending writes and begins a new undo step; nothing outside an editor.
void beginStep (const juce::Component& from);

// Begins a step when a control is pressed, for controls whose own press writes nothing yet (knobs, menus,
// toggles), so that the whole turn, choice or toggle lands in it.
class OnPress : public juce::MouseListener
{
public:
    void mouseDown (const juce::MouseEvent& e) override;
};
} // namespace OrvStepLfoUndo
