#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// The info icon at the left of the status bar: a disc with an italic "i" cut out of it.
class OrvCLAF_InfoSvgLabel : public OrvCLAF_Base
{
public:
    OrvCLAF_InfoSvgLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    const juce::Path& getIcon() const noexcept { return icon; }

private:
    juce::Path icon;
};
