#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// Inverted buttons: framed like the general buttons, but a press fills the frame with the off text colour and
// draws the foreground in the face colour.
class OrvCLAF_InvertedButton : public OrvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;

protected:
    OrvCLAF_InvertedButton() = default;

    static juce::Colour foregroundColour (const juce::Button& button);
};

// The randomise and clear buttons: the text in "Medium".
class OrvCLAF_RcButton : public OrvCLAF_InvertedButton
{
public:
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;

    // The letter's font for a button of the given height.
    static juce::Font textFont (int buttonHeight);
};

// The block page arrows: skip forward for a text that reads as a number other than 0, else skip back.
class OrvCLAF_PageButton : public OrvCLAF_InvertedButton
{
public:
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};
