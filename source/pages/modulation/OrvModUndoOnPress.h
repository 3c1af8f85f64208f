#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Listens to the presses inside a panel and opens a new undo transaction on each, so that whatever a click
// or a stroke writes (through the parameters, flushed to the state later) is one undo step of its own.
// Outside an editor it does nothing.
class OrvModUndoOnPress : public juce::MouseListener
{
public:
    void mouseDown (const juce::MouseEvent& event) override;
};
