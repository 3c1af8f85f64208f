#pragma once

#include "pages/sequencer/OrvChoiceButtonRow.h"

// The scale mode, "Normal" over "Custom".
class ScaleModeButton : public OrvChoiceButtonRow
{
public:
    ScaleModeButton();

protected:
    std::vector<juce::Rectangle<int>> buttonRects (int width, int height) const override;
};
