/*
 * Draws four number-box looks for rotary sliders. None of them uses the slider position or angles;
 * each draws text for the value. innerBox gives a half-pixel-inset rectangle for outlines and
 * textBox a rectangle one pixel smaller for text. OrvCLAF_NumbBoxSlider chooses its text by the
 * slider's name through StyleRules. The others use the slider's own getTextFromValue, and
 * OrvCLAF_NumbBox also reads its font share through StyleRules::numberProperty.
 */
#include "lookandfeel/OrvCLAF_NumberBoxes.h"

#include "lookandfeel/StyleRules.h"

namespace
{
juce::Rectangle<float> innerBox (int width, int height)
{
    // The half-pixel inset puts 1 px outlines on pixel centres: a 40 px width gives a box from 0.5
    // to 39.5.
    return { 0.5f, 0.5f, static_cast<float> (width) - 1.0f, static_cast<float> (height) - 1.0f };
}

juce::Rectangle<int> textBox (int width, int height)
{
    // Both sides are clamped so a zero-sized slider gives an empty box rather than a negative one.
    return { 0, 0, juce::jmax (0, width - 1), juce::jmax (0, height - 1) };
}
} // namespace

void OrvCLAF_NumbBoxSlider::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                              juce::Slider& slider)
{
    const auto hovered = slider.isMouseOverOrDragging();
    const auto background = slider.findColour (juce::Slider::backgroundColourId);
    const auto local = slider.getLocalBounds();
    const auto localHeight = static_cast<float> (local.getHeight());

    g.fillAll (background);

    // While hovered, a second fill darkens the whole area by 0.1.
    if (hovered)
        g.fillAll (background.darker (0.1f));

    const auto name = slider.getName();
    auto text = name;

    // Any other name is drawn as the name itself, in whatever font g already holds, because no
    // font is set for it.
    if (name == "Swing")
    {
        text = StyleRules::swingText (slider.getValue());
        g.setFont (weightFont ("SemiBold", 1.0f).withPointHeight (0.7f * localHeight));
    }
    else if (name == "Range")
    {
        text = StyleRules::rangeText (slider.getValue());
        g.setFont (weightFont ("SemiBold", 1.0f).withPointHeight (0.61f * localHeight));
    }

    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.drawFittedText (text, local, juce::Justification::centred, 1, 0.3f);

    const auto h = static_cast<float> (height);
    juce::Path brackets;
    // The outline path comes from drawForcusLinePath over the half-pixel box.
    drawForcusLinePath (brackets, innerBox (width, height), 0.3f);

    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);
    g.setColour (hovered ? outline.brighter (0.8f) : outline);
    // The stroke is a tenth of the height, kept between 1 and 5 px: 30 px gives 3, 8 px gives 1
    // and 80 px gives 5.
    g.strokePath (brackets, juce::PathStrokeType (juce::jlimit (1.0f, 5.0f, 0.1f * h)));
}

void OrvCLAF_NumbBoxSliderNoLabel::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float,
                                                     float, juce::Slider& slider)
{
    const auto background = slider.findColour (juce::Slider::backgroundColourId);
    g.fillAll (background);

    // While disabled, it draws only a darker box, with no text and no outline.
    if (! slider.isEnabled())
    {
        g.setColour (background.darker (0.2f));
        g.fillRect (innerBox (width, height));
        return;
    }

    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    // The point height is 0.7 of the text box height, which is one pixel less than the slider's
    // height.
    g.setFont (weightFont ("SemiBold", 1.0f).withPointHeight (0.7f * static_cast<float> (height - 1)));
    g.drawFittedText (slider.getTextFromValue (slider.getValue()), textBox (width, height),
                      juce::Justification::centred, 1, 0.3f);

    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);
    g.setColour (slider.isMouseOverOrDragging() ? outline.brighter (0.8f) : outline);
    g.drawRect (innerBox (width, height), 1.0f);
}

void OrvCLAF_NumbBox::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                        juce::Slider& slider)
{
    const auto box = innerBox (width, height);
    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.fillRect (box);

    if (! slider.isEnabled())
    {
        g.setColour (outline.withAlpha (0.75f));
        g.drawRect (box, 1.0f);
        return;
    }

    // The font share comes from the "fontsize" property, with 0.6 as the default passed in: 0.6
    // with a height of 21 gives a 12 px font.
    const auto fontShare = static_cast<float> (StyleRules::numberProperty (slider, "fontsize", 0.6));
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.setFont (weightFont ("Medium", fontShare * static_cast<float> (height - 1)));
    g.drawFittedText (slider.getTextFromValue (slider.getValue()), textBox (width, height),
                      juce::Justification::centred, 1, 0.3f);

    const auto hovered = slider.isMouseOverOrDragging();
    g.setColour (hovered ? outline.brighter (1.0f) : outline);
    // Hovering both brightens the outline and thickens it from 1 to 3 px.
    g.drawRect (box, hovered ? 3.0f : 1.0f);
}

void OrvCLAF_MinRngSlider::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                             juce::Slider& slider)
{
    const auto background = slider.findColour (juce::Slider::backgroundColourId);
    const auto local = slider.getLocalBounds();

    g.fillAll (slider.isMouseOverOrDragging() ? background.brighter (0.2f) : background);
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    // The point height is 0.9 of the height, truncated to a whole number: 25 px gives 22.5, which
    // becomes 22.
    g.setFont (
        weightFont ("SemiBold", 1.0f)
            .withPointHeight (static_cast<float> (static_cast<int> (0.9f * static_cast<float> (local.getHeight())))));
    // StyleRules::minRngText builds the text from the slider's name and value.
    g.drawFittedText (StyleRules::minRngText (slider.getName(), slider.getValue()), local, juce::Justification::centred,
                      1, 0.3f);
}
