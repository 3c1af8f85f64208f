/*
 * Builds the button icons as vector paths in their own design coordinates and draws them scaled
 * into a target area. Each public getter builds its path on first call in a function-local static,
 * then returns the same reference for the rest of the process. The make helpers assemble outlines
 * from straight lines, arcs and curves, with polygon, flattened and mirroredLeftToRight as shared
 * building steps. fillInto and strokeInto fit an icon into an area, keeping its proportions and
 * centring it.
 */
#include "lookandfeel/ButtonIcons.h"

#include <cmath>

namespace
{
// Joins the points in order and closes back to the first; an empty list gives an empty path.
juce::Path polygon (std::initializer_list<juce::Point<float>> points)
{
    juce::Path path;
    auto first = true;

    for (const auto& p : points)
    {
        if (first)
            path.startNewSubPath (p);
        else
            path.lineTo (p);

        first = false;
    }

    path.closeSubPath();
    return path;
}

// Curves as short lines, so that the bounds the styles fit by are the outline's own, not its control points'.
juce::Path flattened (const juce::Path& path)
{
    juce::Path flat;
    juce::PathFlatteningIterator it (path, {}, 0.01f);
    auto startOfSubPath = true;

    // Each step yields one straight segment from (x1, y1) to (x2, y2). A new sub-path starts only
    // at the very beginning or after a segment that closes one.
    while (it.next())
    {
        if (startOfSubPath)
            flat.startNewSubPath (it.x1, it.y1);

        flat.lineTo (it.x2, it.y2);
        startOfSubPath = it.closesSubPath;

        if (it.closesSubPath)
            flat.closeSubPath();
    }

    return flat;
}

juce::Path mirroredLeftToRight (const juce::Path& path, float width)
{
    auto mirrored = path;
    // Maps x to width - x, so with width 8 the undo arrow's 0..8 box maps onto itself.
    mirrored.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (width, 0.0f));
    return mirrored;
}

juce::Path makeUndoArrow()
{
    // Arc angles run clockwise from twelve o'clock, so -half is nine o'clock and half is three
    // o'clock.
    constexpr auto half = juce::MathConstants<float>::halfPi;
    juce::Path path;
    path.startNewSubPath (8.0f, 3.5f);
    // The outer arc (radius 3.5) runs from the top to the left side. The head follows: out to x 0,
    // down to its tip at (2, 6), back up to x 4 and in to x 3.
    path.addCentredArc (4.5f, 3.5f, 3.5f, 3.5f, 0.0f, half, -half);
    path.lineTo (1.0f, 4.0f);
    path.lineTo (0.0f, 4.0f);
    path.lineTo (2.0f, 6.0f);
    path.lineTo (4.0f, 4.0f);
    path.lineTo (3.0f, 4.0f);
    path.lineTo (3.0f, 3.5f);
    // The inner arc (radius 2.5) returns over the top to (8, 3.5), where the outline started.
    path.addCentredArc (5.5f, 3.5f, 2.5f, 2.5f, 0.0f, -half, half);
    path.closeSubPath();
    return path;
}

juce::Path makeMenuBarBack()
{
    juce::Path path;
    path.startNewSubPath (0.0f, 7.2f);
    path.lineTo (6.42f, 0.78f);
    path.quadraticTo (11.3f, -0.78f, 9.24f, 0.78f);
    path.lineTo (5.66f, 7.2f);
    path.lineTo (9.24f, 13.61f);
    path.quadraticTo (11.3f, 14.39f, 6.42f, 13.61f);
    path.closeSubPath();
    // Flattening keeps the bounds to the drawn shape. Otherwise the control points at x 11.3 and y
    // -0.78 and 14.39 would grow the box from about 9.83 by 14 to 11.3 by 15.17, and the icon
    // would be drawn smaller and off centre.
    return flattened (path);
}

juce::Path makeMenuBars()
{
    juce::Path path;

    for (auto y : { 0.0f, 200.0f, 400.0f })
        path.addRoundedRectangle (0.0f, y, 700.0f, 100.0f, 50.0f);

    return path;
}

juce::Path makeSkipForward()
{
    // A triangle pointing right to x 388.2, then a bar from there to x 512.
    auto path = polygon ({ { 0.0f, 25.0f }, { 388.2f, 256.0f }, { 0.0f, 487.0f } });
    path.addRectangle (388.2f, 36.1f, 512.0f - 388.2f, 469.5f - 36.1f);
    return path;
}

juce::Path makeSkipBack()
{
    // The mirror layout: a triangle pointing left to x 123.8, and the bar from x 0 up to it.
    auto path = polygon ({ { 512.0f, 25.0f }, { 123.8f, 256.0f }, { 512.0f, 487.0f } });
    path.addRectangle (0.0f, 42.5f, 123.8f, 475.9f - 42.5f);
    return path;
}

// The shackle's arch: outer radius 200 and inner radius 100 about (350, 200), so its top is at y 0 and the
// opening's top at y 100; each leg runs down from the arch's centre line to its own end.
juce::Path shackle (float leftLegEnd, float rightLegEnd)
{
    constexpr auto half = juce::MathConstants<float>::halfPi;
    juce::Path path;
    path.startNewSubPath (150.0f, leftLegEnd);
    path.lineTo (150.0f, 200.0f);
    path.addCentredArc (350.0f, 200.0f, 200.0f, 200.0f, 0.0f, -half, half);
    path.lineTo (550.0f, rightLegEnd);
    path.lineTo (450.0f, rightLegEnd);
    path.lineTo (450.0f, 200.0f);
    path.addCentredArc (350.0f, 200.0f, 100.0f, 100.0f, 0.0f, half, -half);
    path.lineTo (250.0f, leftLegEnd);
    path.closeSubPath();
    return path;
}

juce::Path makePadlockClosed()
{
    auto path = shackle (300.0f, 300.0f);
    // The body starts at y 300, where both legs end, so the shackle meets it.
    path.addRoundedRectangle (0.0f, 300.0f, 700.0f, 550.0f, 60.0f);
    return path;
}

juce::Path makePadlockOpen()
{
    // The left leg stops at 250 while the body starts at 350, leaving a 100-high gap; the right
    // leg reaches 350 and joins the body.
    auto path = shackle (250.0f, 350.0f);
    path.addRoundedRectangle (0.0f, 350.0f, 700.0f, 550.0f, 60.0f);
    return path;
}

juce::Path makePowerSymbol()
{
    constexpr float centreX = 256.0f, centreY = 268.6f, thickness = 84.0f, outerRadius = 243.0f;
    // The gap's outer corners sit at x 148 and 364.
    const auto gapAngle = std::asin ((364.0f - centreX) / outerRadius);
    // Trace: asin (108 / 243) is about 0.46 rad. The arc's centre line has radius 201; stroked 84
    // wide with butt ends, it reaches outer radius 243, with its ends at x 256 ± 108.
    const auto radius = outerRadius - 0.5f * thickness;

    juce::Path arc;
    // Drawn clockwise from gapAngle to 2π - gapAngle, so the gap is centred on twelve o'clock.
    arc.addCentredArc (centreX, centreY, radius, radius, 0.0f, gapAngle, juce::MathConstants<float>::twoPi - gapAngle,
                       true);

    juce::Path path;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt)
        .createStrokedPath (path, arc);
    // The bar is as wide as the stroke, rounded at both ends, and runs from y 0 down to the ring's
    // centre. The ring itself spans y 25.6 to 511.6.
    path.addRoundedRectangle (centreX - 0.5f * thickness, 0.0f, thickness, centreY, 0.5f * thickness);
    return path;
}

juce::Path makeTick()
{
    juce::Path path;
    path.startNewSubPath (469.4f, 35.49f);
    path.cubicTo (334.09f, 110.66f, 197.11f, 324.5f, 197.11f, 324.5f);
    path.lineTo (73.51f, 184.18f);
    path.lineTo (0.0f, 254.34f);
    path.lineTo (178.73f, 476.51f);
    path.lineTo (243.88f, 474.0f);
    path.cubicTo (327.41f, 223.41f, 512.0f, 55.54f, 512.0f, 55.54f);
    path.closeSubPath();
    return path;
}
juce::Path makeMidiFile()
{
    // The sheet, its corner cut away, and the folded corner beside the cut.
    auto path = polygon ({ { 0.0f, 0.0f }, { 260.0f, 0.0f }, { 260.0f, 140.0f }, { 400.0f, 140.0f }, { 400.0f, 512.0f },
                      { 0.0f, 512.0f } });
    // The folded corner is a separate triangle placed in the area the sheet leaves cut between x
    // 260 and 400.
    path.addPath (polygon ({ { 290.0f, 0.0f }, { 400.0f, 110.0f }, { 290.0f, 110.0f } }));

    // The socket, alternately cut and filled (even-odd): a ring cut out, a disc, five pin holes.
    constexpr float cx = 200.0f, cy = 330.0f;
    // Under even-odd filling, each nested shape flips the fill. The 240 circle cuts a hole in the
    // sheet, the 190 disc fills again, and each 26-wide pin hole cuts out of the disc.
    path.addEllipse (cx - 120.0f, cy - 120.0f, 240.0f, 240.0f);
    path.addEllipse (cx - 95.0f, cy - 95.0f, 190.0f, 190.0f);

    for (auto degrees : { -90.0f, -135.0f, -45.0f, -180.0f, 0.0f })
    {
        const auto angle = juce::degreesToRadians (degrees);
        // Pins lie on a radius-62 circle about (200, 330). With standard cos and sin, -90 degrees
        // points straight up, so the five pins spread across the upper half from left to right.
        path.addEllipse (cx + 62.0f * std::cos (angle) - 13.0f, cy + 62.0f * std::sin (angle) - 13.0f, 26.0f, 26.0f);
    }

    path.setUsingNonZeroWinding (false);
    return path;
}
} // namespace

const juce::Path& ButtonIcons::leftChevron()
{
    static const auto path = polygon ({ { 749.0f, 198.0f },
                                        { 397.0f, 551.0f },
                                        { 749.0f, 904.0f },
                                        { 552.0f, 1102.0f },
                                        { 0.0f, 550.0f },
                                        { 552.0f, 0.0f } });
    return path;
}

const juce::Path& ButtonIcons::rightChevron()
{
    static const auto path = polygon ({ { 749.0f, 550.27f },
                                        { 198.0f, 1102.0f },
                                        { 0.0f, 904.0f },
                                        { 353.0f, 551.0f },
                                        { 0.0f, 198.0f },
                                        { 198.0f, 0.0f } });
    return path;
}

const juce::Path& ButtonIcons::menuBarBack()
{
    static const auto path = makeMenuBarBack();
    return path;
}

const juce::Path& ButtonIcons::undoArrow()
{
    static const auto path = makeUndoArrow();
    return path;
}

const juce::Path& ButtonIcons::redoArrow()
{
    // Mirrored within the undo arrow's 8-wide box, so both arrows have the same bounds.
    static const auto path = mirroredLeftToRight (makeUndoArrow(), 8.0f);
    return path;
}

const juce::Path& ButtonIcons::menuBars()
{
    static const auto path = makeMenuBars();
    return path;
}

const juce::Path& ButtonIcons::skipForward()
{
    static const auto path = makeSkipForward();
    return path;
}

const juce::Path& ButtonIcons::skipBack()
{
    static const auto path = makeSkipBack();
    return path;
}

const juce::Path& ButtonIcons::padlockClosed()
{
    static const auto path = makePadlockClosed();
    return path;
}

const juce::Path& ButtonIcons::padlockOpen()
{
    static const auto path = makePadlockOpen();
    return path;
}

const juce::Path& ButtonIcons::powerSymbol()
{
    static const auto path = makePowerSymbol();
    return path;
}

const juce::Path& ButtonIcons::tick()
{
    static const auto path = makeTick();
    return path;
}

const juce::Path& ButtonIcons::midiFile()
{
    static const auto path = makeMidiFile();
    return path;
}

void ButtonIcons::fillInto (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<float> area)
{
    // An empty area or icon draws nothing, which also avoids fitting a transform to zero-size
    // bounds.
    if (area.isEmpty() || icon.isEmpty())
        return;

    g.fillPath (icon, icon.getTransformToScaleToFit (area, true));
}

void ButtonIcons::strokeInto (juce::Graphics& g, juce::Path icon, juce::Rectangle<float> area, float width)
{
    if (area.isEmpty() || icon.isEmpty())
        return;

    // The path is transformed before stroking, so the stroke width stays in pixels instead of
    // scaling with the icon. The icon is a copy, so the shared static path is unchanged.
    icon.applyTransform (icon.getTransformToScaleToFit (area, true));
    g.strokePath (icon, juce::PathStrokeType (width));
}
