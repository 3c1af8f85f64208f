/*
 * Two linear-slider styles. The probability slider paints a filled bar from the thumb position
 * down to the bottom, between two one-pixel lines and inside a frame. The wave slider builds its
 * whole look from shapeFor, which picks a wave path by the slider's text-value suffix and scales
 * it by the value. Its background hook draws nothing.
 */
#include "lookandfeel/OrvMod2_CLAF_BarSliders.h"

void OrvMod2_CLAF_ProbLFO_ProbSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                        float sliderPos, float minSliderPos, float,
                                                        juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto local = slider.getLocalBounds();
    const auto inner = local.reduced (1, 0).toFloat();
    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    g.setColour (outline);
    // One line is drawn at minSliderPos and another at the top y of the track, both across the
    // frame's inner width.
    g.fillRect (inner.withY (minSliderPos).withHeight (1.0f));
    g.fillRect (inner.withY (static_cast<float> (y)).withHeight (1.0f));

    const auto trackWidth = static_cast<float> (width - 1);
    const auto bottom = static_cast<float> (y + height);
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    // The bar spans 79 percent of the track width after a 10.5 percent left margin. For example,
    // width 101 gives a 79-pixel bar starting 11 pixels in. jmax keeps the width and height from
    // going negative when the thumb lies below the bottom.
    g.fillRect (juce::Rectangle<float> (static_cast<float> (x) + 0.5f + 0.105f * trackWidth, sliderPos,
                                        juce::jmax (0.0f, 0.79f * trackWidth), juce::jmax (0.0f, bottom - sliderPos)));

    g.setColour (outline);
    g.drawRect (local, 1);
}

juce::Path OrvMod2_CLAF_WaveSlider::shapeFor (const juce::String& suffix, double level,
                                              juce::Rectangle<float> bounds) const
{
    if (suffix.isEmpty())
        return {};

    if (! (level > 0.0))
    {
        juce::Path flat;
        flat.startNewSubPath (bounds.getX(), bounds.getBottom() - 2.0f);
        flat.lineTo (bounds.getRight(), bounds.getBottom() - 2.0f);
        return flat;
    }

    // The suffix may come from a preset or pasted text: a wave outside 0..12 draws the nearest one.
    const auto wave = juce::jlimit (0, 12, suffix.getIntValue());
    return waves->getPathForWaveSlider (wave, static_cast<float> (level), bounds);
}

void OrvMod2_CLAF_WaveSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                                juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto bounds = slider.getLocalBounds().toFloat();
    const auto thumb = slider.findColour (juce::Slider::thumbColourId);

    g.setColour (thumb.darker (0.1f).withAlpha (0.1f));
    g.fillRect (bounds);

    const auto shape = shapeFor (slider.getTextValueSuffix(), slider.getValue(), bounds);

    // An empty suffix leaves only the faint background fill.
    if (shape.isEmpty())
        return;

    const auto area = shape.getBounds();
    g.setGradientFill ({ thumb.brighter (0.1f).withAlpha (0.37f), area.getCentreX(), area.getY(),
                         thumb.darker (0.1f).withAlpha (0.04f), area.getCentreX(), area.getBottom(), false });
    g.fillPath (shape);
    g.setColour (thumb.brighter (0.1f));
    // The outline is 3.5 percent of the slider width wide, for example 2.8 pixels on an 80-pixel
    // slider.
    g.strokePath (shape, juce::PathStrokeType (0.035f * bounds.getWidth()));
}

// Draws nothing, so a call to this hook adds no track behind the wave.
void OrvMod2_CLAF_WaveSlider::drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float,
                                                          juce::Slider::SliderStyle, juce::Slider&)
{
}
