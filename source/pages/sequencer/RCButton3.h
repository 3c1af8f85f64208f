#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_InvertedButtons.h"

#include <array>

// "R" over "C": randomise or clear every step row of every block, one undo step per row of a block.
class RCButton3 : public VuvEDO2_GuiBase
{
public:
    RCButton3();
    ~RCButton3() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    juce::TextButton& getButton (int mode) { return buttons[(size_t) mode]; }

private:
    void runAll (int mode);

    juce::SharedResourcePointer<OrvCLAF_RcButton> style;
    std::array<juce::TextButton, 2> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RCButton3)
};
