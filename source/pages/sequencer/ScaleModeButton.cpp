/*
 * A two-choice row for the scale mode, "Normal" over "Custom", stacked by
 * OrvChoiceRowLayout::stackedPair.
 */
#include "pages/sequencer/ScaleModeButton.h"

#include "pages/sequencer/OrvChoiceRowLayout.h"

ScaleModeButton::ScaleModeButton()
    : OrvChoiceButtonRow ({ "Normal", "Custom" }, "Scale Mode  :  changes the scale mode", {}, Edges::stacked)
{
}

std::vector<juce::Rectangle<int>> ScaleModeButton::buttonRects (int width, int height) const
{
    return OrvChoiceRowLayout::stackedPair (width, height);
}
