#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// The probability LFO's range switches: the power symbol on the off colour.
class OrvMod2_CLAF_PowerButton : public OrvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};

// The step LFO's preset-menu button: three bars.
class OrvMod2_CLAF_MenuButton : public OrvMod2_CLAF_PowerButton
{
public:
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};

// Push buttons: a faint frame, filled while held; "<" and ">" as arrows, other texts in "Bold".
class OrvMod2_CLAF_FlatPushButton : public OrvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};

// The envelope preset bar: a rounded frame, filled while held or on.
class OrvMod2_CLAF_PresetButton : public OrvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};
