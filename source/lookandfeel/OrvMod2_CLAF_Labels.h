#pragma once

#include "lookandfeel/LfoWavePath.h"
#include "lookandfeel/OrvCLAF_Base.h"

// Text labels of the modulator pages: the background, then the text in "SemiBold" at a share of the height,
// with the label's justification.
class OrvMod2_CLAF_ParamLabel : public OrvCLAF_Base
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
};

class OrvMod2_CLAF_DescriptLabel : public OrvCLAF_Base
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
};

// Section titles, framed in a brighter shade of their own background.
class OrvMod2_CLAF_SectionLabel : public OrvCLAF_Base
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
};

// The slot header: black text on a plate in the text colour, its bottom-left corner rounded off.
class OrvMod2_CLAF_UnitLabel : public OrvCLAF_Base
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
};

// A wave name shown as the wave's icon, in a thin grey frame.
class OrvMod2_CLAF_WaveformLabel : public OrvCLAF_Base
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    // The icon's stroke for a box of this height.
    static float strokeFor (int boxHeight);

private:
    juce::SharedResourcePointer<LfoWavePath> waves;
};
