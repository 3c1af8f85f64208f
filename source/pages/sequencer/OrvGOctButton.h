#pragma once

#include "pages/sequencer/OrvChoiceButtonRow.h"

// The global octave, -2 to +2 side by side.
class OrvGOctButton : public OrvChoiceButtonRow
{
public:
    OrvGOctButton();

protected:
    std::vector<juce::Rectangle<int>> buttonRects (int width, int height) const override;
};
