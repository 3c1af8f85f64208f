/*
 * Builds the randomise ("R") and clear ("C") button pair for one step row. Each button's click
 * finds the editor hub and hands the subclass's `run` the row's kind and the button's index as the
 * mode. The subclass supplies the two rectangles, which are cached per size.
 */
#include "pages/sequencer/OrvRndClearPair.h"

#include "editor/OrvEditorHub.h"

OrvRndClearPair::OrvRndClearPair (MsliderParam rowToEdit, int surfaceColour, const juce::String& tooltip)
    : row (rowToEdit)
{
    baseColour = theme->colour (surfaceColour);

    for (int k = 0; k < 2; ++k)
    {
        auto& button = buttons[(size_t) k];
        addAndMakeVisible (button);
        button.setLookAndFeel (style);
        button.setButtonText (k == 0 ? "R" : "C");
        button.setTooltip (tooltip);
        button.setColour (juce::TextButton::buttonColourId, theme->colour (surfaceColour));
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff909090));
        button.setColour (juce::TextButton::textColourOffId,
                          theme->colour (rowColours[juce::jlimit (0, 6, (int) row)]));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        button.onClick = [this, k]
        {
            // The row kind and the hub are looked up at click time. A negative kind or no hub
            // makes the click do nothing.
            const auto rowKind = msliderUtils->rowKind (row);

            if (auto* hub = OrvEditorHub::findHub (*this); hub != nullptr && rowKind >= 0)
                run (*hub, rowKind, k);
        };
    }
}

OrvRndClearPair::~OrvRndClearPair()
{
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void OrvRndClearPair::paint (juce::Graphics& g) { g.fillAll (baseColour); }

void OrvRndClearPair::resized()
{
    resize_guiBounds();

    for (size_t k = 0; k < buttons.size(); ++k)
        buttons[k].setBounds (rects[k].isEmpty() ? juce::Rectangle<int>() : rects[k]);
}

void OrvRndClearPair::resize_guiBounds()
{
    // The rectangles are recomputed only when the size changes.
    if (getLocalBounds() == laidOutFor)
        return;

    laidOutFor = getLocalBounds();
    guiBounds = laidOutFor;
    guiBoundsF = guiBounds.toFloat();
    rects = buttonRects (getWidth(), getHeight());
}
