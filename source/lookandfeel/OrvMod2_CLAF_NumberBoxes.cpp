/*
 * Rotary-slider hooks used as number boxes: none draws a knob, and the angle arguments are
 * ignored. Each fills the background and prints text from ModStyleRules, centred over the whole
 * slider. The first adds a value bar whose span ModStyleRules computes from the slider name, width
 * and value. The second strokes four corner brackets built once in its constructor. The smoothing
 * box brightens its background on hover.
 */
#include "lookandfeel/OrvMod2_CLAF_NumberBoxes.h"

#include "lookandfeel/ModStyleRules.h"

namespace
{
void drawBoxText (juce::Graphics& g, juce::Slider& slider, const juce::String& text, const juce::Font& font)
{
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.setFont (font);
    // Text may narrow to 30 percent of its width before it is cut.
    g.drawFittedText (text, slider.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
}
} // namespace

void OrvMod2_CLAF_NumbBoxSlider::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                                   juce::Slider& slider)
{
    const auto local = slider.getLocalBounds();
    const auto track = slider.findColour (juce::Slider::trackColourId);
    const auto name = slider.getName();

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    const auto bar = ModStyleRules::numbBoxBar (name, local.getWidth(), slider.getValue());

    // An empty span draws no bar. A drawn bar leaves one pixel free at the top and bottom.
    if (! bar.isEmpty())
    {
        // The alpha is forced to 1, so the bar is opaque even when the track colour is
        // translucent.
        g.setColour (track.darker (1.9f).withAlpha (1.0f));
        g.fillRect (bar.getStart(), 1, bar.getLength(), juce::jmax (0, local.getHeight() - 2));
    }

    drawBoxText (g, slider, ModStyleRules::numbBoxText (name, slider.getTextValueSuffix(), slider.getValue()),
                 weightFont ("SemiBold", 0.8f * static_cast<float> (local.getHeight())));

    if (slider.isMouseOverOrDragging())
    {
        g.setColour (track.brighter (0.3f).withAlpha (0.8f));
        g.drawRect (local, 1);
    }
}

OrvMod2_CLAF_NumbBoxSlider2::OrvMod2_CLAF_NumbBoxSlider2()
{
    // The corners are laid out in a 100 by 25 design space: each arm is an L running 7 units along
    // both edges from one corner.
    const std::array<std::array<juce::Point<float>, 3>, 4> arms { { { { { 0, 7 }, { 0, 0 }, { 7, 0 } } },
                                                                    { { { 0, 18 }, { 0, 25 }, { 7, 25 } } },
                                                                    { { { 100, 7 }, { 100, 0 }, { 93, 0 } } },
                                                                    { { { 100, 18 }, { 100, 25 }, { 93, 25 } } } } };

    for (const auto& arm : arms)
    {
        brackets.startNewSubPath (arm[0]);
        brackets.lineTo (arm[1]);
        brackets.lineTo (arm[2]);
    }
}

void OrvMod2_CLAF_NumbBoxSlider2::drawRotarySlider (juce::Graphics& g, int, int, int, int height, float, float, float,
                                                    juce::Slider& slider)
{
    const auto local = slider.getLocalBounds();
    const auto hovered = slider.isMouseOverOrDragging();
    // Stroke width comes from the height argument: 9 percent, but at least 1. For example, height
    // 20 gives 1.8, and hover widens it 1.8 times to 3.24.
    const auto stroke = juce::jmax (0.09f * static_cast<float> (height), 1.0f);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    // "Robot Bold" is no weight of the embedded face, so it draws in the default weight.
    const auto text = ModStyleRules::numbBox2Text (slider.getName(), slider.getValue(), local.getHeight());
    drawBoxText (g, slider, text.text, weightFont ("Robot Bold", 1.0f).withPointHeight (text.pointHeight));

    // Maps the design space onto the slider. A 60 by 20 slider scales x by 0.6 and y by 0.8, so
    // each arm spans 4.2 by 5.6 pixels.
    const auto scale = juce::AffineTransform::scale (static_cast<float> (local.getWidth()) / 100.0f,
                                                     static_cast<float> (local.getHeight()) / 25.0f);
    // Brackets draw faint at 40 percent alpha until the mouse is over or dragging.
    g.setColour (slider.findColour (juce::Slider::textBoxOutlineColourId).withAlpha (hovered ? 1.0f : 0.4f));
    g.strokePath (brackets, juce::PathStrokeType (hovered ? 1.8f * stroke : stroke), scale);
}

void OrvMod2_CLAF_SmthSlider::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                                juce::Slider& slider)
{
    const auto background = slider.findColour (juce::Slider::backgroundColourId);
    g.fillAll (slider.isMouseOverOrDragging() ? background.brighter (0.2f) : background);

    // Truncated rather than rounded: a 25-pixel slider gives 19.5, so 19 points.
    const auto pointHeight = std::trunc (0.78f * static_cast<float> (slider.getHeight()));
    drawBoxText (g, slider, ModStyleRules::smoothText (slider.getValue()),
                 weightFont ("SemiBold", 1.0f).withPointHeight (pointHeight));
}
