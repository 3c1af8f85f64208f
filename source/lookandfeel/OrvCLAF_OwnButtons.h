#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// Buttons with a look of their own.

// A key of the custom scale: a dark rim around a face that lights up while on; no text.
class OrvCLAF_CustomScaleButton : public OrvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};

// The overwrite call-out's buttons: flat, darker while highlighted, the on colours while pressed.
class OrvCLAF_FlatButton : public OrvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};

// The record button: a circle, filled while armed, in a rounded frame; no text.
class OrvCLAF_RecButton : public OrvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};

// Toggles with a tick box left of their text.
class OrvCLAF_TickButton : public OrvCLAF_Base
{
public:
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;
    void drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool highlighted, bool down) override;
};
