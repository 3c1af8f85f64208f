/*
 * A draggable handle for one envelope point inside its control field. A plain press grips it and
 * tells the field a press started, drags move it within a constrainer and report each real move,
 * and release hands the field the position and the point if it was gripped. A right-click or
 * Ctrl-click goes to the field's popup instead. The point draws as a filled circle for a break
 * point or a cross for a curve point, with a ring on hover.
 */
#include "pages/modulation/OrvGRX_EnvControlPoint.h"

#include "pages/modulation/OrvGRX_EnvPointsControlField.h"

EnvControlPoint::EnvControlPoint (OrvGRX_EnvPointsControlField& owner, const OrvGRX_EnvPoint& p)
    : point (p)
    , field (owner)
{
    setMouseCursor (juce::MouseCursor::NoCursor);
}

bool EnvControlPoint::isPopupPress (const juce::MouseEvent& e)
{
    // Ctrl with the left button counts as a popup press as well as the right button.
    return e.mods.isRightButtonDown() || e.mods.isCtrlDown();
}

void EnvControlPoint::mouseEnter (const juce::MouseEvent&) { repaint(); }

void EnvControlPoint::mouseExit (const juce::MouseEvent&)
{
    // A gripped point keeps its hover look when the pointer leaves it during a drag.
    if (! gripped)
        repaint();
}

void EnvControlPoint::mouseDown (const juce::MouseEvent& e)
{
    const auto inField = e.getEventRelativeTo (&field);

    if (isPopupPress (e))
    {
        // May destroy this point: nothing of it is touched afterwards.
        field.popupPress (inField);
        return;
    }

    // The field hears of the press before the drag starts.
    field.pressStarted();
    gripped = true;
    dragger.startDraggingComponent (this, e);
}

void EnvControlPoint::mouseDrag (const juce::MouseEvent& e)
{
    if (! gripped)
        return;

    const auto before = getBounds();
    dragger.dragComponent (this, e, &constrainer);

    // Only an actual move is reported, so a drag the constrainer holds in place sends nothing.
    if (getBounds() != before)
        field.pointDragged();
}

void EnvControlPoint::mouseUp (const juce::MouseEvent& e)
{
    // A popup press never gripped, so its release passes null and the field gets no dropped point.
    const auto dropped = std::exchange (gripped, false);
    repaint();
    field.pointerReleased (e.getEventRelativeTo (&field).getPosition(), dropped ? this : nullptr);
}

void EnvControlPoint::paint (juce::Graphics& g)
{
    // A break point draws as a circle, any other as a cross.
    if (point.breakFlag)
        drawBreakPoint (g);
    else
        drawCurvePoint (g);
}

void EnvControlPoint::drawBreakPoint (juce::Graphics& g)
{
    const auto r = circle.getWidth();

    if (isMouseOverOrDragging())
    {
        const auto inset = 0.25f * r;
        g.setColour (juce::Colours::white);
        g.fillEllipse (circle.reduced (juce::jmin (inset, circle.getWidth() * 0.5f)));
        g.setColour (colour.brighter (0.7f).withAlpha (0.8f));
        g.drawEllipse (circle, juce::jmax (1.0f, 0.12f * r));
        return;
    }

    g.setColour (colour.brighter (4.0f));
    g.fillEllipse (circle);
    g.setColour (juce::Colours::black);
    g.drawEllipse (circle, juce::jmax (1.0f, 0.15f * r));
}

void EnvControlPoint::drawCurvePoint (juce::Graphics& g)
{
    const auto r = circle.getWidth();
    const auto thickness = juce::jmax (1.0f, 0.12f * r);
    g.setColour (colour.brighter (4.0f).withAlpha (0.8f));
    g.strokePath (cross, juce::PathStrokeType (thickness));

    if (isMouseOverOrDragging())
    {
        g.setColour (colour.brighter (0.7f).withAlpha (0.8f));
        g.drawEllipse (circle, thickness);
    }
}

void EnvControlPoint::resized()
{
    const auto bounds = getLocalBounds().toFloat();
    // Below 3 pixels in either direction the circle shrinks to a point at the centre instead of a
    // negative size.
    circle = bounds.getWidth() < 3.0f || bounds.getHeight() < 3.0f
        ? juce::Rectangle<float> (bounds.getCentre(), bounds.getCentre())
        : bounds.reduced (1.0f);
    cross.clear();
    cross.startNewSubPath (circle.getX(), circle.getCentreY());
    cross.lineTo (circle.getRight(), circle.getCentreY());
    cross.startNewSubPath (circle.getCentreX(), circle.getY());
    cross.lineTo (circle.getCentreX(), circle.getBottom());

    // Keeps 60% of the point on screen on every side; a 10 × 10 point keeps 6 pixels inside on
    // each edge.
    const auto h = (int) (0.6f * (float) getHeight()), w = (int) (0.6f * (float) getWidth());
    constrainer.setMinimumOnscreenAmounts (h, w, h, w);
}
