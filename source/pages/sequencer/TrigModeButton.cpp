/*
 * A two-choice row for the MIDI trigger mode, with its tooltip and name. The buttons' rectangles
 * come from the shared choice-row layout for the current size.
 */
#include "pages/sequencer/TrigModeButton.h"

#include "pages/sequencer/OrvChoiceRowLayout.h"

TrigModeButton::TrigModeButton()
    : OrvChoiceButtonRow ({ "1", "2" },
                          "Midi Trig Mode  :  sets the midi trigger mode,  '1' = trig note will trig block chainer "
                          "start/stop,  '2' = while trig note is pressed, block chainer will continue to run",
                          "Midi Trig Mode", Edges::sideBySide)
{
}

std::vector<juce::Rectangle<int>> TrigModeButton::buttonRects (int width, int height) const
{
    return OrvChoiceRowLayout::trigMode (width, height);
}
