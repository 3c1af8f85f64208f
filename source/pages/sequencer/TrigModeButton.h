#pragma once

#include "pages/sequencer/OrvChoiceButtonRow.h"

// The MIDI trigger mode: "1" starts and stops the chainer, "2" runs it while the key is held.
class TrigModeButton : public OrvChoiceButtonRow
{
public:
    TrigModeButton();

protected:
    std::vector<juce::Rectangle<int>> buttonRects (int width, int height) const override;
};
