#pragma once

#include "support/StyleCanvas.h"

// A text button painted through a style as the button paints itself: the background with the colour the
// toolkit passes (the on colour while on), then the text.
inline juce::Image drawButton (juce::LookAndFeel& style, juce::TextButton& button, bool highlighted = false)
{
    const auto colour = button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                                   : juce::TextButton::buttonColourId);
    return paintInto (button.getWidth(), button.getHeight(),
                      [&] (juce::Graphics& g)
                      {
                          style.drawButtonBackground (g, button, colour, highlighted, button.isDown());
                          style.drawButtonText (g, button, highlighted, button.isDown());
                      });
}
