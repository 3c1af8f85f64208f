#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// Rectangular cells of the step rows and the settings column, without rounding.

// Step on/off: the on colour over the face while on; no text.
class OrvCLAF_StepOnOffButton : public OrvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};

// Step tie: an outline in the on colour (dark while off) and the button's text.
class OrvCLAF_StepTieButton : public OrvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};

// Step locks: a closed padlock while on, an open one while off.
class OrvCLAF_StepLockButton : public OrvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};

// The scale, octave and swing locks look like the step locks.
class OrvCLAF_LockButton : public OrvCLAF_StepLockButton
{
};

// On/off switches: the power symbol.
class OrvCLAF_PowerButton : public OrvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};
