#include "pages/sequencer/RCButton2.h"

#include "editor/OrvEditorHub.h"
#include "pages/sequencer/OrvLayoutMath.h"

namespace
{
struct RowLook
{
    int themeColour;
    const char* tooltip;
};

const RowLook rowLooks[] = {
    { 2, "Rnd/Clear Pitch  :  randomize/clear pitch value of all seq blocks" },
    { 4, "Rnd/Clear Octave  :  randomize/clear octave slider value of all seq blocks" },
    { 5, "Rnd/Clear Velocity  :  randomize/clear velocity slider value of all seq blocks" },
    { 6, "Rnd/Clear Gate  :  randomize/clear gate slider value of all seq blocks" },
    { 7, "Rnd/Clear Probability  :  randomize/clear probability slider value of all seq blocks" },
    { 8, "Rnd/Clear Shift  :  randomize/clear shift slider value of all seq blocks" },
    { 3, "Rnd/Clear Step On/Off  :  randomize/clear step on/off value of all seq blocks" },
};

constexpr int numBlocks = 8;
}

RCButton2::RCButton2 (MsliderParam rowToEdit)
    : row (rowToEdit)
{
    baseColour = theme->colour (9);
    const auto& look = rowLooks[juce::jlimit (0, 6, (int) row)];

    for (int k = 0; k < 2; ++k)
    {
        auto& button = buttons[(size_t) k];
        addAndMakeVisible (button);
        button.setLookAndFeel (style);
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff909090));
        button.setColour (juce::TextButton::buttonColourId, theme->colour (9));
        button.setColour (juce::TextButton::textColourOffId, theme->colour (look.themeColour));
        button.setTooltip (look.tooltip);
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        button.setButtonText (k == 0 ? "R" : "C");
        button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        button.onClick = [this, k] { run (k); };
    }
}

RCButton2::~RCButton2()
{
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void RCButton2::run (int mode)
{
    const auto rowKind = msliderUtils->rowKind (row);
    auto* hub = OrvEditorHub::findHub (*this);

    if (hub == nullptr || rowKind < 0)
        return;

    for (int block = 0; block < numBlocks; ++block)
        hub->blkParamRndRst (block, rowKind, mode);
}

std::array<juce::Rectangle<int>, 2> RCButton2::layout (int width, int height)
{
    const auto w = OrvLayoutMath::atLeastZero (OrvLayoutMath::portion (width, 0.45f));

    if (w == 0 || height <= 0)
        return {};

    return { juce::Rectangle<int> { 0, 0, w, height }, juce::Rectangle<int> { width - w, 0, w, height } };
}

void RCButton2::paint (juce::Graphics& g) { g.fillAll (baseColour); }

void RCButton2::resized()
{
    resize_guiBounds();

    for (size_t k = 0; k < buttons.size(); ++k)
        buttons[k].setBounds (rects[k]);
}

void RCButton2::resize_guiBounds()
{
    if (getLocalBounds() == laidOutFor)
        return;

    laidOutFor = getLocalBounds();
    guiBounds = laidOutFor;
    guiBoundsF = guiBounds.toFloat();
    rects = layout (getWidth(), getHeight());
}
