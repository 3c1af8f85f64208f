#pragma once

#include "lookandfeel/OrvMod2_CLAF_PushButtons.h"
#include "pages/modulation/OrvMod2_GuiBase.h"

// "R" and "C" of one step-LFO row: randomise or clear the row's unlocked steps inside the window, each click
// one undo step. Row 0 is the waves with the levels (the wave selector then stands on "Lock"), 1 the on/off
// states, 2 the rates of the current rate mode.
class OrvMod_RndRstButton : public OrvMod2_GuiBase
{
public:
    OrvMod_RndRstButton();
    ~OrvMod_RndRstButton() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    juce::TextButton& getButton (int mode) { return mode == 0 ? rndButton : rstButton; }

    int rowIndex = 0;

private:
    void run (int mode);

    juce::SharedResourcePointer<OrvMod2_CLAF_FlatPushButton> style;
    std::array<juce::Rectangle<int>, 2> buttonRects;
    juce::TextButton rndButton { "R" }, rstButton { "C" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvMod_RndRstButton)
};
