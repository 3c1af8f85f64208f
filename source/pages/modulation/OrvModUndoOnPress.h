#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Listens to the presses inside a panel: each press opens a new undo transaction, and once the press is over
// (and what its click posted has run) the state takes in the changes it made, so that a click or a stroke is
// one undo step of its own, never merged with the next. Outside an editor it does nothing.
class OrvModUndoOnPress : public juce::MouseListener
{
public:
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
};
