/*
 * Builds the two page-jump buttons, styled with a shared look-and-feel and laid out by
 * SeqPageLayout::pageButtons. A click asks the nearest enclosing VuvEDO2_SeqPanelMain to jump to
 * that button's own index.
 */
#include "pages/sequencer/PageButton.h"

#include "pages/sequencer/SeqPageLayout.h"
#include "pages/sequencer/VuvEDO2_SeqPanelMain.h"

PageButton::PageButton()
{
    for (int i = 0; i < 2; ++i)
    {
        auto& button = buttons[(size_t) i];
        addAndMakeVisible (button);
        button.setButtonText (juce::String (i));
        button.setLookAndFeel (&style.get());
        button.setTooltip ("Quick forcus button");
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
        button.setColour (juce::TextButton::buttonColourId, theme->colour (0));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffc0c0c0));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        // i is captured by value, so button 0 always jumps to page 0 and button 1 to page 1.
        // Outside a sequencer page the click does nothing.
        button.onClick = [this, i]
        {
            if (auto* page = findParentComponentOfClass<VuvEDO2_SeqPanelMain>())
                page->jumpToPage (i);
        };
    }
}

// Each button has its look-and-feel reset here, before the style member is destroyed.
PageButton::~PageButton()
{
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void PageButton::paint (juce::Graphics& g) { g.fillAll (theme->colour (0)); }

void PageButton::resized()
{
    const auto rects = SeqPageLayout::pageButtons (getWidth(), getHeight());
    buttons[0].setBounds (rects[0]);
    buttons[1].setBounds (rects[1]);
}
