/*
 * Draws four buttons with their own looks, with the geometry taken from ButtonRules. The custom
 * scale and record buttons draw everything in drawButtonBackground and leave drawButtonText empty,
 * so their text never shows. The flat button pairs a face fill with centred text. The tick button
 * draws the whole toggle itself and calls its own drawTickBox for the box that
 * ButtonRules::tickLayout places.
 */
#include "lookandfeel/OrvCLAF_OwnButtons.h"

#include "lookandfeel/ButtonIcons.h"
#include "lookandfeel/ButtonRules.h"

void OrvCLAF_CustomScaleButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                      bool highlighted, bool)
{
    const auto outer = ButtonRules::joinedFrame (button, 4.0f);

    // With no frame, nothing is drawn, not even a background fill.
    if (outer.isEmpty())
        return;

    const auto centre = outer.getBounds().getCentre();
    auto inner = outer;
    // The inner copy is scaled to 90% about the frame's centre, leaving the outer fill visible as
    // a rim about 5% wide on each side.
    inner.applyTransform (juce::AffineTransform::scale (0.9f, 0.9f, centre.x, centre.y));

    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    g.setColour (onColour.darker (0.8f));
    g.fillPath (outer);
    // While on, the face is the on colour brightened by 0.2; while off, it is the plain button
    // colour.
    g.setColour (button.getToggleState() ? onColour.brighter (0.2f)
                                         : button.findColour (juce::TextButton::buttonColourId));
    g.fillPath (inner);

    if (highlighted)
    {
        g.setColour (onColour.brighter (0.3f).withAlpha (0.8f));
        g.strokePath (outer, juce::PathStrokeType (1.5f));
    }
}

// Left empty so the button's text is never drawn.
void OrvCLAF_CustomScaleButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

void OrvCLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool highlighted, bool)
{
    // A pressed button uses the on colour. Highlighting darkens whichever face is shown by 0.3.
    const auto face =
        button.findColour (button.isDown() ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    g.fillAll (highlighted ? face.darker (0.3f) : face);
}

void OrvCLAF_FlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto bounds = button.getLocalBounds();
    // The margin is a tenth of the height, truncated: a 30 px button gets 3 px on every side.
    const auto margin = static_cast<int> (0.1f * static_cast<float> (bounds.getHeight()));
    const auto area = ButtonRules::inset (bounds, margin, margin);

    g.setColour (
        button.findColour (button.isDown() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    // The point height is 0.7 of the inset area's height.
    g.setFont (weightFont ("SemiBold", 1.0f).withPointHeight (0.7f * static_cast<float> (area.getHeight())));
    g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 1, 0.3f);
}

void OrvCLAF_RecButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool highlighted, bool)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    // ButtonRules::recGeometry returns the frame and the circle together, unpacked here by a
    // structured binding.
    const auto [frame, circle] = ButtonRules::recGeometry (button.getLocalBounds());

    // A zero-height frame would still stroke as a line.
    if (frame.isEmpty())
        return;

    const auto armed = button.getToggleState();
    g.setColour (button.findColour (armed ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));

    // When armed, the circle is filled; when not, it is drawn as a 1 px outline, in the matching
    // on or off text colour.
    if (armed)
        g.fillEllipse (circle);
    else
        g.drawEllipse (circle, 1.0f);

    g.drawRoundedRectangle (frame, 3.0f, 1.0f);

    // While highlighted, a 2 px stroke is drawn over the 1 px frame.
    if (highlighted)
        g.drawRoundedRectangle (frame, 3.0f, 2.0f);
}

// Left empty so the button's text is never drawn.
void OrvCLAF_RecButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

void OrvCLAF_TickButton::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    const auto layout = ButtonRules::tickLayout (button.getWidth(), button.getHeight());
    // The toggle state, the enabled flag and the mouse flags are passed on, though this
    // drawTickBox ignores the enabled and down flags.
    drawTickBox (g, button, layout.box.getX(), layout.box.getY(), layout.box.getWidth(), layout.box.getHeight(),
                 button.getToggleState(), button.isEnabled(), highlighted, down);

    const auto textColour = button.findColour (juce::ToggleButton::textColourId);
    // A disabled toggle draws its text at half alpha.
    g.setColour (button.isEnabled() ? textColour : textColour.withMultipliedAlpha (0.5f));
    g.setFont (weightFont ("Medium", 1.0f).withPointHeight (layout.fontHeight));
    g.drawFittedText (button.getButtonText(), layout.text, juce::Justification::centredLeft, 1, 0.3f);
}

void OrvCLAF_TickButton::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                      bool ticked, bool, bool highlighted, bool)
{
    const juce::Rectangle<float> box (x, y, w, h);
    g.setColour (component.findColour (juce::ToggleButton::tickDisabledColourId));
    // The outline always uses tickDisabledColourId. Hovering thickens it from 1 to 2.3 px.
    g.drawRoundedRectangle (box, 2.0f, highlighted ? 2.3f : 1.0f);

    if (ticked)
    {
        g.setColour (component.findColour (juce::ToggleButton::tickColourId));
        // When ticked, the tick icon is filled into the whole box in the tick colour.
        ButtonIcons::fillInto (g, ButtonIcons::tick(), box);
    }
}
