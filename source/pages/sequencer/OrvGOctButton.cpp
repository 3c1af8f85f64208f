/*
 * Sets up the global octave row as five side-by-side buttons, -2 to +2, laid out by the global
 * octave cell layout.
 */
#include "pages/sequencer/OrvGOctButton.h"

#include "pages/sequencer/OrvChoiceRowLayout.h"

OrvGOctButton::OrvGOctButton()
    : OrvChoiceButtonRow ({ "-2", "-1", "0", "+1", "+2" }, "Global Octave  :  sets the global octave value (-2 ~ +2)",
                          "GOct", Edges::sideBySide)
{
}

std::vector<juce::Rectangle<int>> OrvGOctButton::buttonRects (int width, int height) const
{
    return OrvChoiceRowLayout::globalOctave (width, height);
}
