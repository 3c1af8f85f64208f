/*
 * Two stacked buttons that run every value row of every block through the editor hub: mode 0 ("R")
 * and mode 1 ("C"). Each click calls runAll with that button's mode. Layout follows
 * SeqSettingsLayout::rcPair and is redone only when the bounds change.
 */
#include "pages/sequencer/RCButton3.h"

#include "editor/OrvEditorHub.h"
#include "pages/sequencer/SeqSettingsLayout.h"

namespace
{
constexpr int numBlocks = 8, numRowKinds = 7;
}

RCButton3::RCButton3()
{
    const juce::StringArray texts { "R", "C" };

    for (int mode = 0; mode < 2; ++mode)
    {
        auto& button = buttons[(size_t) mode];
        addAndMakeVisible (button);
        button.setLookAndFeel (&style.get());
        button.setColour (juce::TextButton::buttonColourId, theme->colour (9));
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff909090));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffdddddd));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        button.setTooltip ("Rnd/Clear All  :  randomize/clear all param values");
        button.setButtonText (texts[mode]);
        button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        button.onClick = [this, mode] { runAll (mode); };
    }
}

RCButton3::~RCButton3()
{
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void RCButton3::runAll (int mode)
{
    // All seven row kinds, 0 to 6, run in turn, each over all eight blocks, which makes 56 hub
    // calls per click.
    for (int kind = 0; kind < numRowKinds; ++kind)
    {
        // The hub is looked up again for each row kind. Without an editor above, the first lookup
        // returns null and nothing runs.
        auto* hub = OrvEditorHub::findHub (*this);

        if (hub == nullptr)
            return;

        for (int block = 0; block < numBlocks; ++block)
            hub->blkParamRndRst (block, kind, mode);
    }
}

void RCButton3::paint (juce::Graphics& g) { g.fillAll (theme->colour (9)); }

void RCButton3::resized() { resize_guiBounds(); }

void RCButton3::resize_guiBounds()
{
    // Unchanged bounds skip the rest, so repeated resize calls do not lay the buttons out again.
    if (guiBounds == getLocalBounds())
        return;

    guiBounds = getLocalBounds();
    const auto rects = SeqSettingsLayout::rcPair (getWidth(), getHeight());
    buttons[0].setBounds (rects[0]);
    buttons[1].setBounds (rects[1]);
}
