#pragma once

#include "lookandfeel/LfoWavePath.h"
#include "lookandfeel/OrvCLAF_Base.h"

// Rounded buttons of the modulator pages on a black ground: the base colour saturated while focused, faded
// while disabled and contrasted while pressed or highlighted; the icon or text in the on text colour while on,
// else in the off text colour, brighter under the mouse.
class OrvMod2_CLAF_RoundedButton : public OrvCLAF_Base
{
protected:
    // Fills the black ground and the rounded frame in the base colour; returns the frame, empty when the
    // button is too small for one.
    static juce::Path fillBase (juce::Graphics& g, const juce::Button& button, juce::Colour colour, bool down,
                                float highlightContrast);
    static void strokeFrame (juce::Graphics& g, const juce::Path& frame, juce::Colour colour);
    static juce::Colour foregroundColour (const juce::Button& button);
    static juce::Colour ownColour (const juce::Button& button);
};

// The LFO page's wave choices: the wave named by the text, stroked at a width kept for the last button size.
class OrvMod2_CLAF_LfoButton : public OrvMod2_CLAF_RoundedButton
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;

    float iconStrokeWidth() const { return strokeWidth; }

private:
    juce::SharedResourcePointer<LfoWavePath> waves;
    int cachedWidth = 0, cachedHeight = 0;
    float strokeWidth = 1.0f;
};

// The step-LFO wave choices: a step wave's icon, or the word "Lock".
class OrvMod2_CLAF_SLfoButton : public OrvMod2_CLAF_RoundedButton
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;

private:
    juce::SharedResourcePointer<LfoWavePath> waves;
};

// Switches: "Sync", "Phi", "Exp" and "Sat" as icons, any other text as text.
class OrvMod2_CLAF_FlatButton : public OrvMod2_CLAF_RoundedButton
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};
