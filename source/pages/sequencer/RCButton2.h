#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_InvertedButtons.h"

#include <array>

// "R" and "C": randomise or clear one step row in all eight blocks, one undo step per block.
class RCButton2 : public VuvEDO2_GuiBase
{
public:
    explicit RCButton2 (MsliderParam row);
    ~RCButton2() override;

    juce::TextButton& getButton (int index) { return buttons[(size_t) index]; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    // "R" at the left and "C" at the right edge, each ⌊0.45·W⌋ wide; both empty when either side is 0.
    static std::array<juce::Rectangle<int>, 2> layout (int width, int height);

private:
    void run (int mode);

    juce::SharedResourcePointer<OrvCLAF_RcButton> style;
    const MsliderParam row;
    std::array<juce::TextButton, 2> buttons;
    std::array<juce::Rectangle<int>, 2> rects;
    juce::Rectangle<int> laidOutFor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RCButton2)
};
