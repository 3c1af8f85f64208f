#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// Combo boxes of the modulator pages and the popups they open: a framed box with two small triangles, the
// chosen text left in "SemiBold"; popup items with an icon or tick column and a sub-menu arrow.
class OrvMod2_CLAF_FlatMenu : public OrvCLAF_Base
{
public:
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
};
