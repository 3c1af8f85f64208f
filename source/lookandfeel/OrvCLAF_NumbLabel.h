#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// Boxed number of the block header: the text inside a rounded frame, both in the text colour.
class OrvCLAF_NumbLabel : public OrvCLAF_Base
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    // The frame inside the label's bounds, inset by 0.08 of the height at the top and bottom.
    static juce::Rectangle<int> boxFor (juce::Rectangle<int> bounds);
};
