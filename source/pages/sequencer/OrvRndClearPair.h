#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_InvertedButtons.h"

#include <array>

class OrvEditorHub;

// "R" and "C" for one step row: randomise (mode 0) or clear (mode 1), the text in the row's colour. The
// pairs of a block header and those acting on all blocks differ in their surface, wording, layout and reach.
class OrvRndClearPair : public VuvEDO2_GuiBase
{
public:
    ~OrvRndClearPair() override;

    juce::TextButton& getButton (int index) { return buttons[(size_t) index]; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

protected:
    // rowColours: the theme colour of each row, by MsliderParam.
    static constexpr int rowColours[] = { 2, 4, 5, 6, 7, 8, 3 };

    OrvRndClearPair (MsliderParam row, int surfaceColour, const juce::String& tooltip);

    virtual std::array<juce::Rectangle<int>, 2> buttonRects (int width, int height) const = 0;
    virtual void run (OrvEditorHub& hub, int rowKind, int mode) = 0;

    const MsliderParam row;

private:
    juce::SharedResourcePointer<OrvCLAF_RcButton> style;
    std::array<juce::TextButton, 2> buttons;
    std::array<juce::Rectangle<int>, 2> rects;
    juce::Rectangle<int> laidOutFor;
};
