/*
 * Draws the modulation knob. The constructor builds the corner bracket path once in a 100-unit
 * square. drawRotarySlider scales that path to the slider while it is hovered, fills the two fixed
 * ring halves, then adds a value arc whose angles come from valueArc. valueArc depends only on its
 * arguments.
 */
#include "lookandfeel/OrvCLAF_ModKnob.h"

OrvCLAF_ModKnob::OrvCLAF_ModKnob()
{
    // L shapes with 18-unit arms at the corners of a 100 by 100 square.
    const std::array<std::array<juce::Point<float>, 3>, 4> corners { {
        { { { 0, 18 }, { 0, 0 }, { 18, 0 } } },
        { { { 0, 82 }, { 0, 100 }, { 18, 100 } } },
        { { { 100, 18 }, { 100, 0 }, { 82, 0 } } },
        { { { 100, 82 }, { 100, 100 }, { 82, 100 } } },
    } };

    // Each corner is its own subpath running from one arm end, through the corner, to the other
    // arm end, so the four corners are never joined by a stroke.
    for (const auto& corner : corners)
    {
        brackets.startNewSubPath (corner[0]);
        brackets.lineTo (corner[1]);
        brackets.lineTo (corner[2]);
    }
}

OrvCLAF_ModKnob::Arc OrvCLAF_ModKnob::valueArc (float position, float rotaryStartAngle, float rotaryEndAngle)
{
    // The angle is measured from the centre position: for a range of -2.4 to 2.4 rad and a
    // position of 0.75, it is 0.25 * 4.8 = 1.2, so the arc runs from 0.1 to 1.2.
    const auto angle = (position - 0.5f) * (rotaryEndAngle - rotaryStartAngle);

    // Below the centre, the arc starts 0.1 rad left of twelve o'clock and runs to a negative
    // angle.
    if (position < 0.5f)
        return { -0.1f, angle };

    if (position > 0.5f)
        return { 0.1f, angle };

    // Exactly at the centre the two ends are equal, and drawRotarySlider then skips the arc.
    return { 0.0f, 0.0f };
}

void OrvCLAF_ModKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                        float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                        juce::Slider& slider)
{
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    // The radius is half the shorter side minus a 2 px margin, using integer halves: 41 by 50
    // gives 20 - 2 = 18.
    const auto radius = static_cast<float> (juce::jmin (width / 2, height / 2) - 2);
    const auto centre = juce::Point<float> (static_cast<float> (x) + 0.5f * static_cast<float> (width),
                                            static_cast<float> (y) + 0.5f * static_cast<float> (height));
    const auto square = juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);
    // The bracket stroke is 7% of the width, but never thinner than 1 px.
    const auto strokeWidth = juce::jmax (1.0f, 0.07f * static_cast<float> (width));

    if (slider.isMouseOverOrDragging() && slider.isEnabled())
    {
        auto scaled = brackets;
        // The transform maps the 100-unit square onto the slider's full local size, so the
        // brackets reach its corners whatever x and y were passed in.
        scaled.applyTransform (juce::AffineTransform::fromTargetPoints (
            0.0f, 0.0f, 0.0f, 0.0f, 100.0f, 0.0f, static_cast<float> (slider.getWidth()), 0.0f, 0.0f, 100.0f, 0.0f,
            static_cast<float> (slider.getHeight())));
        g.setColour (slider.findColour (juce::Slider::textBoxHighlightColourId).brighter (0.1f));
        g.strokePath (scaled, juce::PathStrokeType (strokeWidth));
    }

    juce::Path ring;
    // The ring halves span 1.05π to 1.95π and 2.05π to 2.95π, which leaves 0.1π gaps at twelve and
    // six o'clock. innerProportion hollows them into a ring.
    ring.addPieSegment (square, leftRing.getStart(), leftRing.getEnd(), innerProportion);
    ring.addPieSegment (square, rightRing.getStart(), rightRing.getEnd(), innerProportion);
    g.setColour (slider.findColour (juce::Slider::textBoxOutlineColourId));
    g.fillPath (ring);

    const auto arc = valueArc (sliderPosProportional, rotaryStartAngle, rotaryEndAngle);

    if (arc.from == arc.to)
        return;

    juce::Path value;
    value.addPieSegment (square, arc.from, arc.to, innerProportion);
    g.setColour (slider.findColour (juce::Slider::trackColourId).withAlpha (0.85f));
    g.fillPath (value);
}
