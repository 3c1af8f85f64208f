#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

#include <array>

// Row names of a block editor ("Pitch", "Oct", "Velo", "Gate", "Prob", "Shift"), pre-rendered once as glyph
// outlines and chosen by the label's "index" property; the label's own text is not drawn.
class OrvCLAF_TargetParamLabel : public OrvCLAF_Base
{
public:
    static constexpr int numNames = 6;

    OrvCLAF_TargetParamLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    // "index" limited to the six names; a missing property is the first.
    static int nameIndexFor (const juce::Label& label);

    const juce::Path& getNamePath (int index) const;

private:
    std::array<juce::Path, numNames> names;
};
