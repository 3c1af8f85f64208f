#pragma once

#include "lookandfeel/OrvCLAF_TabbedComp.h"

// A modulator slot's kind tabs: flat tabs one pixel apart with no outline, the other tabs a little brighter,
// the text in the plain weight, nothing behind the front tab. Text colours follow the page's tab bar.
class OrvMod2_CLAF_TabbedComp : public OrvCLAF_TabbedComp
{
public:
    int getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth) override;
    void drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar& bar, juce::Graphics& g, int w, int h) override;

    static void createTabTextLayout (const juce::TabBarButton& button, float length, float depth, juce::Colour colour,
                                     juce::TextLayout& layout);
};
