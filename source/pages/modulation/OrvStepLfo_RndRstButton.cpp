/*
 * Two buttons, R and C, on one step-LFO row; a click hands the page's slot index, this row's index
 * and the mode (0 for R, 1 for C) to the parameter base. The page and the hub are looked up on
 * every click, so a button does nothing until it sits under a step-LFO page inside an editor.
 */
#include "pages/modulation/OrvStepLfo_RndRstButton.h"

#include "editor/OrvEditorHub.h"
#include "pages/modulation/OrvMod2_StepLfoPanel.h"
#include "pages/modulation/OrvStepLfo_Layout.h"
#include "pages/OrvUndoStep.h"
#include "params/OrvParamBase.h"

OrvMod_RndRstButton::OrvMod_RndRstButton()
{
    const std::array<std::pair<juce::TextButton*, const char*>, 2> buttons {
        { { &rndButton, "Randomize  :   randomize target param velues" },
          { &rstButton, "Clear  :   initialize target param velues" } }
    };

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& b = *buttons[i].first;
        addAndMakeVisible (b);
        b.setTooltip (buttons[i].second);
        b.setLookAndFeel (&style.get());
        b.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffdddddd));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff080808));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffdddddd));
        // mode is the array position: 0 for rndButton and 1 for rstButton, matching getButton.
        b.onClick = [this, mode = (int) i] { run (mode); };
    }
}

OrvMod_RndRstButton::~OrvMod_RndRstButton()
{
    // Detaches the shared style before the buttons are destroyed.
    rndButton.setLookAndFeel (nullptr);
    rstButton.setLookAndFeel (nullptr);
}

void OrvMod_RndRstButton::run (int mode)
{
    auto* page = findParentComponentOfClass<OrvMod2_StepLfoPanel>();

    if (auto* hub = OrvEditorHub::findHub (*this); hub != nullptr && page != nullptr)
    {
        // The operation opens its own undo step; writes still pending belong to the one before.
        OrvUndoStep::flush (*this);
        hub->getParamBase().rndrstStepLfoParam (page->getSlotIndex(), rowIndex, mode);
    }

    // The lock button is triggered for row 0 whenever the page is found, even when no hub was
    // found.
    if (rowIndex == 0 && page != nullptr)
        page->trigWaveSelLockButton();
}

void OrvMod_RndRstButton::paint (juce::Graphics& g) { g.fillAll (colorTheme->backgroundColour); }

void OrvMod_RndRstButton::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    // Both rectangles come from the shared layout, so they follow the component's current size.
    buttonRects = OrvStepLfoLayout::rndRstPair (getWidth(), getHeight());
}

void OrvMod_RndRstButton::resized()
{
    resize_guiBounds();
    rndButton.setBounds (buttonRects[0]);
    rstButton.setBounds (buttonRects[1]);
}
