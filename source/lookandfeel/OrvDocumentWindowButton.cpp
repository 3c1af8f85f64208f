/*
 * A title-bar button drawn as a disc in its own colour on the enclosing window's widget
 * background. The normal or toggled symbol path is scaled onto the disc only while the button is
 * highlighted.
 */
#include "lookandfeel/OrvDocumentWindowButton.h"

LookAndFeel_V4_DocumentWindowButton::LookAndFeel_V4_DocumentWindowButton (const juce::String& name, juce::Colour c,
                                                                          const juce::Path& normal,
                                                                          const juce::Path& toggled)
    : juce::Button (name)
    , colour (c)
    , normalShape (normal)
    , toggledShape (toggled)
{
}

void LookAndFeel_V4_DocumentWindowButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                                       bool shouldDrawButtonAsDown)
{
    auto background = juce::Colour (0xff808080);

    // The background comes from the nearest ResizableWindow's LookAndFeel_V4 colour scheme. With
    // no such window, or with another look and feel, the fixed fallback colour stays.
    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        if (auto* windowStyle = dynamic_cast<juce::LookAndFeel_V4*> (&window->getLookAndFeel()))
            background = windowStyle->getCurrentColourScheme().getUIColour (
                juce::LookAndFeel_V4::ColourScheme::widgetBackground);

    g.fillAll (background);

    const auto h = static_cast<float> (getHeight());
    // A square with sides equal to the button height is centred in the bounds, so a wide button
    // still gets a round disc.
    const auto square = juce::Justification (juce::Justification::centred)
                            .appliedToRectangle (juce::Rectangle<int> (getHeight(), getHeight()), getLocalBounds())
                            .toFloat();

    g.setColour (! isEnabled() || shouldDrawButtonAsDown ? colour.withAlpha (0.6f) : colour);
    // For example, at a height of 20 the disc is inset 4.6 per side to a diameter of 10.8, and the
    // symbol is fitted into a 6-pixel box inset 7.
    g.fillEllipse (square.reduced (h * 0.23f));

    if (shouldDrawButtonAsHighlighted)
    {
        const auto& shape = getToggleState() ? toggledShape : normalShape;
        g.setColour (colour.darker (1.5f));
        g.fillPath (shape, shape.getTransformToScaleToFit (square.reduced (h * 0.35f), true));
    }
}
