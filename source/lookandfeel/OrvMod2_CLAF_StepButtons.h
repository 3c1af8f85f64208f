#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// A step's on/off cell: a rounded cell in the on colour, faint while off; no text.
class OrvMod2_CLAF_StepOnOffButton : public OrvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};

// A step's lock cell: a closed padlock while locked, a faint open one while not; no text.
class OrvMod2_CLAF_StepLockButton : public OrvMod2_CLAF_StepOnOffButton
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
};

// The two-way rate-mode switch: "1" and "2" side by side, the half of the current mode filled.
class OrvMod2_CLAF_StepRateModeButton : public OrvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};
