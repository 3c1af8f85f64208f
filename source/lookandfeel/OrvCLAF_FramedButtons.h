#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// Framed buttons: the face colour under a rounded frame in the style's own grey (square where the button
// joins a neighbour), filled with the on colour, and a thicker on-colour frame while highlighted.
class OrvCLAF_FramedButton : public OrvCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;

protected:
    OrvCLAF_FramedButton (juce::uint32 frameGrey, bool fillsWhilePressed);

private:
    const juce::Colour frameGrey;
    const bool fillsWhilePressed;
};

// General text and arrow buttons: "<" and ">" as arrows, any other text in "SemiBold".
class OrvCLAF_SeqDirButton : public OrvCLAF_FramedButton
{
public:
    OrvCLAF_SeqDirButton();
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};

// The chainer's running-direction buttons: filled only while on, texts only.
class OrvCLAF_SeqDirButton2 : public OrvCLAF_FramedButton
{
public:
    OrvCLAF_SeqDirButton2();
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};

// Menu-bar buttons: "<", "Undo", "Redo" and "Menu" as icons.
class OrvCLAF_PresetButton : public OrvCLAF_FramedButton
{
public:
    OrvCLAF_PresetButton();
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};

class OrvCLAF_MidiMapButton : public OrvCLAF_FramedButton
{
public:
    OrvCLAF_MidiMapButton();
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};
