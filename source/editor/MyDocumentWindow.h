#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// A window inside the editor (not on the desktop) with the product's title bar and round close button; its
// close button asks the editor to take it away.
class MyDocumentWindow : public juce::DocumentWindow
{
public:
    MyDocumentWindow (const juce::String& title, juce::Colour background, int buttonsWanted, bool addToDesktop);
    ~MyDocumentWindow() override;

    void closeButtonPressed() override;

private:
    juce::SharedResourcePointer<OrvCLAF_Base> baseLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyDocumentWindow)
};
