#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// Plain text labels: the label's background, its text fitted in one line in an embedded weight at a share of
// the label's height.
class OrvCLAF_SectionLabel : public OrvCLAF_Base
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
};

class OrvCLAF_LogoLabel : public OrvCLAF_Base
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
};

class OrvCLAF_StepPosLabel : public OrvCLAF_Base
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
};

// Recorder texts, in the weight and height share the label's "fontface" and "fontsize" properties name.
class OrvCLAF_SecLabel4 : public OrvCLAF_Base
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
};

// Status-bar tooltip: squeezed down to a tenth of its width before it is cut.
class OrvCLAF_TooltipLabel : public OrvCLAF_Base
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
    juce::Font getLabelFont (juce::Label& label) override;
};

// Step value read-out of a row.
class OrvCLAF_ValDispLabel : public OrvCLAF_Base
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
};

// The transposer's scale "-12", "0", "+12", whatever the label's own text.
class OrvCLAF_TpDispLabel : public OrvCLAF_Base
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
};
