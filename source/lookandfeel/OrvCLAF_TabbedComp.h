#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// Tab bars of the main panel and the modulation page (tabs at the top): flat tabs outlined on three sides,
// the text in a bold weight, a soft shadow and a line under the bar.
class OrvCLAF_TabbedComp : public OrvCLAF_Base
{
public:
    int getTabButtonOverlap (int tabDepth) override;
    int getTabButtonSpaceAroundImage() override;
    int getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth) override;
    void drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar& bar, juce::Graphics& g, int w, int h) override;

    static void createTabTextLayout (const juce::TabBarButton& button, float length, float depth, juce::Colour colour,
                                     juce::TextLayout& layout);

    juce::Colour tabTextColour (juce::TabBarButton& button, bool isMouseOver, bool isMouseDown) const;
};
