#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_FramedButtons.h"

#include <array>

class OrvEditorHub;

// Two push buttons side by side that call one editor operation with the button's number (0 the first,
// 1 the second); nothing happens outside an editor.
class BcButtonPair : public VuvEDO2_GuiBase
{
public:
    ~BcButtonPair() override;

    juce::TextButton& getButton (int index) { return buttons[(size_t) index]; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    // Each button ⌊0.5·(W − 2)⌋ wide and H − 2 high, the first at (1, 1) and the second right of it.
    static std::array<juce::Rectangle<int>, 2> layout (int width, int height);

protected:
    // surfaceColour: the theme colour of the panel and of the buttons' faces.
    BcButtonPair (const juce::String& first, const juce::String& second, const juce::String& tooltip,
                  int surfaceColour);

    virtual void run (OrvEditorHub& hub, int index) = 0;

private:
    juce::SharedResourcePointer<OrvCLAF_SeqDirButton> style;
    std::array<juce::TextButton, 2> buttons;
    std::array<juce::Rectangle<int>, 2> rects;
    juce::Rectangle<int> laidOutFor;
};

// Randomises ("R") or clears ("C") the chainer's steps.
class BcRcButton : public BcButtonPair
{
public:
    BcRcButton();

protected:
    void run (OrvEditorHub& hub, int index) override;
};

// Rotates the chainer's steps left ("<") or right (">").
class BcArrowButton : public BcButtonPair
{
public:
    BcArrowButton();

protected:
    void run (OrvEditorHub& hub, int index) override;
};
