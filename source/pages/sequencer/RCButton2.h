#pragma once

#include "pages/sequencer/OrvRndClearPair.h"

// Randomises or clears one step row in all eight blocks, one undo step per block.
class RCButton2 : public OrvRndClearPair
{
public:
    explicit RCButton2 (MsliderParam row);

    // "R" at the left and "C" at the right edge, each ⌊0.45·W⌋ wide; both empty when either side is 0.
    static std::array<juce::Rectangle<int>, 2> layout (int width, int height);

protected:
    std::array<juce::Rectangle<int>, 2> buttonRects (int width, int height) const override;
    void run (OrvEditorHub& hub, int rowKind, int mode) override;
};
