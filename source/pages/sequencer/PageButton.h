#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_InvertedButtons.h"

#include <array>

// A strip of two jump buttons under the block view: "0" shows blocks 1 to 4, "1" blocks 5 to 8.
class PageButton : public VuvEDO2_GuiBase
{
public:
    PageButton();
    ~PageButton() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::TextButton& getButton (int index) { return buttons[(size_t) index]; }

private:
    juce::SharedResourcePointer<OrvCLAF_PageButton> style;
    std::array<juce::TextButton, 2> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageButton)
};
