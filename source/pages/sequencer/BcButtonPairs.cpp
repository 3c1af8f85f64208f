/*
 * Two side-by-side text buttons that, when clicked, hand their index (0 for the left button, 1 for
 * the right) to a subclass's run, which calls the editor hub. The R/C pair passes the index to
 * bcRndRst and the arrow pair passes it to bcRotate. The layout splits the area inside a one-pixel
 * border into two halves, and is recomputed only when the size changes.
 */
#include "pages/sequencer/BcButtonPairs.h"

#include "editor/OrvEditorHub.h"
#include "pages/OrvLayoutMath.h"

BcButtonPair::BcButtonPair (const juce::String& first, const juce::String& second, const juce::String& tooltip,
                            int surfaceColour)
{
    baseColour = theme->colour (surfaceColour);

    for (int k = 0; k < 2; ++k)
    {
        auto& button = buttons[(size_t) k];
        addAndMakeVisible (button);
        button.setButtonText (k == 0 ? first : second);
        button.setRadioGroupId (1000);
        button.setLookAndFeel (style);
        button.setTooltip (tooltip);
        button.setColour (juce::TextButton::buttonOnColourId, theme->colour (10));
        button.setColour (juce::TextButton::buttonColourId, theme->colour (surfaceColour));
        button.setColour (juce::TextButton::textColourOffId, theme->colour (13));
        button.setColour (juce::TextButton::textColourOnId, theme->colour (12));
        // Each button's inner edge is marked as connected to the other, so the pair is drawn as
        // one joined control.
        button.setConnectedEdges (k == 0 ? juce::Button::ConnectedOnRight : juce::Button::ConnectedOnLeft);
        button.onClick = [this, k]
        {
            // The hub is looked up at click time; when none is found, the click does nothing.
            if (auto* hub = OrvEditorHub::findHub (*this))
                run (*hub, k);
        };
    }
}

BcButtonPair::~BcButtonPair()
{
    // Both buttons drop their look-and-feel pointer before they are destroyed.
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

std::array<juce::Rectangle<int>, 2> BcButtonPair::layout (int width, int height)
{
    // Any width or height under 3 leaves no inner area and returns two empty rectangles. For a
    // height of 20, both buttons are 18 high at y = 1, and the right button starts at x = 1 + w.
    const auto w = width < 3 ? 0 : OrvLayoutMath::portion (width - 2, 0.5f);
    const auto h = height < 3 ? 0 : height - 2;

    if (w == 0 || h == 0)
        return {};

    return { juce::Rectangle<int> { 1, 1, w, h }, juce::Rectangle<int> { 1 + w, 1, w, h } };
}

void BcButtonPair::paint (juce::Graphics& g) { g.fillAll (baseColour); }

void BcButtonPair::resized()
{
    resize_guiBounds();

    for (size_t k = 0; k < buttons.size(); ++k)
        buttons[k].setBounds (rects[k]);
}

void BcButtonPair::resize_guiBounds()
{
    // laidOutFor remembers the size the rectangles were computed for, so an unchanged size keeps
    // them.
    if (getLocalBounds() == laidOutFor)
        return;

    laidOutFor = getLocalBounds();
    guiBounds = laidOutFor;
    guiBoundsF = guiBounds.toFloat();
    rects = layout (getWidth(), getHeight());
}

// Both pairs use surface colour 9.
BcRcButton::BcRcButton()
    : BcButtonPair ("R", "C", "Randomize/Clear Button :  'R' = rndomize step values, 'C' = clear step values ", 9)
{
}

void BcRcButton::run (OrvEditorHub& hub, int index) { hub.bcRndRst (index); }

BcArrowButton::BcArrowButton()
    : BcButtonPair ("<", ">", "Step Rotate :  '<' = rotates step values left,  '>' = rotates step values right ", 9)
{
}

void BcArrowButton::run (OrvEditorHub& hub, int index) { hub.bcRotate (index); }
