#pragma once

#include "lookandfeel/OrvCLAF_Base.h"

// Flat combo box of the sequencer and matrix panels: a framed box, the chosen text on the left and two small
// triangles on the right.
class OrvCLAF_FlatMenu : public OrvCLAF_Base
{
public:
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    // The label's bounds inside a box of this size; the arrows take the strip to its right.
    static juce::Rectangle<int> textBounds (int width, int height);
};

// Snapshot menu of a chainer step: background and centred text only; its popup items in a bold weight with a
// tick column and no submenu arrow or shortcut.
class OrvCLAF_BcStepSnapMenu : public OrvCLAF_Base
{
public:
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    // The 1 px separator line inside an item area.
    static juce::Rectangle<int> separatorLine (juce::Rectangle<int> area);
};
