/*
 * Draws the modulator pages' rounded wave and switch buttons. fillBase paints a black ground and
 * the rounded frame in a colour adjusted for focus, enabled state and press or highlight. It
 * returns the frame so callers can stroke it. foregroundColour and ownColour pick the text and
 * base colours from the toggle state. The LFO buttons take their base from the passed
 * backgroundColour and cache a stroke width per size; the step-LFO and flat buttons take it from
 * their own colour ids. Each then draws a wave path, an icon or text chosen by the button text.
 */
#include "lookandfeel/OrvMod2_CLAF_WaveButtons.h"

#include "lookandfeel/ButtonIcons.h"
#include "lookandfeel/ButtonRules.h"
#include "lookandfeel/ModButtonIcons.h"
#include "lookandfeel/ModStyleRules.h"

namespace
{
// The corner radius shared by every frame here.
constexpr float cornerSize = 4.0f;

// Shrinks the bounds by the same amount on every side: bounds of 40 by 20 with inset 4 give a 32
// by 12 box.
juce::Rectangle<float> iconBox (juce::Rectangle<int> bounds, int inset)
{
    return ButtonRules::inset (bounds, inset, inset).toFloat();
}
} // namespace

juce::Path OrvMod2_CLAF_RoundedButton::fillBase (juce::Graphics& g, const juce::Button& button, juce::Colour colour,
                                                 bool down, float highlightContrast)
{
    g.fillAll (juce::Colours::black);

    // The adjustments stack in this order: focus multiplies saturation by 1.3, disabled halves the
    // alpha, then a press contrasts by 0.2. A press overrides any highlight contrast.
    if (button.hasKeyboardFocus (true))
        colour = colour.withMultipliedSaturation (1.3f);

    if (! button.isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);

    if (down)
        colour = colour.contrasting (0.2f);
    else if (highlightContrast > 0.0f)
        colour = colour.contrasting (highlightContrast);

    auto frame = ButtonRules::joinedFrame (button, cornerSize);
    g.setColour (colour);
    g.fillPath (frame);
    return frame;
}

void OrvMod2_CLAF_RoundedButton::strokeFrame (juce::Graphics& g, const juce::Path& frame, juce::Colour colour)
{
    g.setColour (colour);
    g.strokePath (frame, juce::PathStrokeType (1.0f));
}

juce::Colour OrvMod2_CLAF_RoundedButton::foregroundColour (const juce::Button& button)
{
    // On text keeps its plain colour even under the mouse; only off text brightens, by 0.7.
    if (button.getToggleState())
        return button.findColour (juce::TextButton::textColourOnId);

    const auto off = button.findColour (juce::TextButton::textColourOffId);
    return button.isMouseOver() ? off.brighter (0.7f) : off;
}

juce::Colour OrvMod2_CLAF_RoundedButton::ownColour (const juce::Button& button)
{
    return button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                      : juce::TextButton::buttonColourId);
}

void OrvMod2_CLAF_LfoButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                   const juce::Colour& backgroundColour, bool highlighted, bool down)
{
    // The stroke width is worked out again only when the size differs from the last drawn button,
    // so same-sized buttons sharing this look reuse it. A text pass before any background pass
    // uses the initial 1.0.
    if (button.getWidth() != cachedWidth || button.getHeight() != cachedHeight)
    {
        cachedWidth = button.getWidth();
        cachedHeight = button.getHeight();
        strokeWidth = ModStyleRules::waveButtonStroke (cachedWidth, cachedHeight);
    }

    // The passed background colour is the base, contrasted by 0.1 while highlighted; a black frame
    // always goes on top.
    const auto frame = fillBase (g, button, backgroundColour, down, highlighted ? 0.1f : 0.0f);
    strokeFrame (g, frame, juce::Colours::black);
}

void OrvMod2_CLAF_LfoButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (foregroundColour (button));
    // The icon inset is a fifth of the height on every side: a 25 px high button gives 5 px.
    const auto inset = static_cast<int> (0.2f * static_cast<float> (button.getHeight()));
    ButtonIcons::strokeInto (g, waves->getWavePath (ModStyleRules::lfoWaveIndex (button.getButtonText())),
                             iconBox (button.getLocalBounds(), inset), strokeWidth);
}

void OrvMod2_CLAF_SLfoButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool highlighted, bool down)
{
    const auto frame = fillBase (g, button, ownColour (button), down, highlighted ? 0.1f : 0.0f);

    // Only hover adds a frame, in the on colour at 0.7 alpha.
    if (highlighted)
        strokeFrame (g, frame, button.findColour (juce::TextButton::buttonOnColourId).withAlpha (0.7f));
}

void OrvMod2_CLAF_SLfoButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto text = button.getButtonText();
    const auto w = static_cast<float> (button.getWidth()), h = static_cast<float> (button.getHeight());
    g.setColour (foregroundColour (button));

    // "Lock" is drawn as SemiBold text at 0.63 of the height rather than as a wave icon.
    if (text == "Lock")
    {
        g.setFont (weightFont ("SemiBold", 1.0f).withPointHeight (0.63f * h));
        g.drawFittedText (text, button.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
        return;
    }

    auto inset = static_cast<int> (0.2f * h);

    // "Bias" takes a larger inset: 0.41 of the height on wide buttons and 0.37 of the width on
    // square or tall ones. A 40 by 20 button gives 8 px.
    if (text == "Bias")
        inset = button.getWidth() > button.getHeight() ? static_cast<int> (0.41f * h) : static_cast<int> (0.37f * w);

    // The stroke width is 0.09 of the height, computed on each draw rather than cached as on the
    // LFO buttons.
    ButtonIcons::strokeInto (g, waves->getSLfoWavePath (ModStyleRules::stepWaveIndex (text)),
                             iconBox (button.getLocalBounds(), inset), 0.09f * h);
}

void OrvMod2_CLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool highlighted, bool down)
{
    // No highlight contrast here. The black frame is always stroked, and the on-colour frame is
    // drawn over it under the mouse.
    const auto frame = fillBase (g, button, ownColour (button), down, 0.0f);
    strokeFrame (g, frame, juce::Colours::black);

    if (highlighted)
        strokeFrame (g, frame, button.findColour (juce::TextButton::buttonOnColourId).withAlpha (0.7f));
}

void OrvMod2_CLAF_FlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto bounds = button.getLocalBounds();
    const auto h = static_cast<float> (bounds.getHeight());
    g.setColour (foregroundColour (button));

    // A null result from switchIcon falls through to drawing the text.
    if (const auto* icon = ModButtonIcons::switchIcon (button.getButtonText()))
    {
        ButtonIcons::fillInto (g, *icon, ButtonRules::inset (bounds, 0, static_cast<int> (0.1f * h)).toFloat());
        return;
    }

    g.setFont (weightFont ("Bold", 0.6f * h));
    // One line, squeezed to half width at most before truncating.
    g.drawFittedText (button.getButtonText(), bounds, juce::Justification::centred, 1, 0.5f);
}
