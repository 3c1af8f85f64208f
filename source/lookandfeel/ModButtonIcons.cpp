/*
 * Builds the modulator buttons' fixed icons from filled rectangles and stroked lines turned into
 * outlines, so each icon is a single path to fill. Each accessor keeps its icon in a
 * function-local static, built on the first call and reused after that. switchIcon builds all four
 * switch icons on its first call, whatever the text. The chevrons are ButtonIcons' arrows,
 * stretched to their design box.
 */
#include "lookandfeel/ModButtonIcons.h"

#include "lookandfeel/ButtonIcons.h"

namespace
{
// Turns the outline into the filled shape of its stroke, with mitered corners and flat ends, and
// appends it, so the icon needs no stroking when drawn.
void addStroke (juce::Path& target, const juce::Path& outline, float thickness)
{
    juce::Path stroke;
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (stroke, outline);
    target.addPath (stroke);
}

juce::Path line (float x1, float y1, float x2, float y2)
{
    juce::Path path;
    path.startNewSubPath (x1, y1);
    path.lineTo (x2, y2);
    return path;
}

// Stretches x and y independently, so the bounds, stroke overhangs included, become exactly 0, 0,
// width, height.
juce::Path fittedTo (juce::Path path, float width, float height)
{
    path.scaleToFit (0.0f, 0.0f, width, height, false);
    return path;
}

// A stroked trapezoid body, the pendulum as a thick diagonal, a base plate from y 50 to 58 and two
// feet below it. Overlapping pieces merge under the default non-zero winding.
juce::Path makeMetronome()
{
    juce::Path body;
    body.startNewSubPath (13.0f, 2.0f);
    body.lineTo (23.0f, 2.0f);
    body.lineTo (31.0f, 56.0f);
    body.lineTo (5.0f, 56.0f);
    body.closeSubPath();

    juce::Path path;
    addStroke (path, body, 4.0f);
    addStroke (path, line (18.0f, 50.0f, 34.0f, 10.0f), 3.0f);
    path.addRectangle (3.0f, 50.0f, 30.0f, 8.0f);
    path.addRectangle (0.0f, 58.0f, 8.0f, 6.0f);
    path.addRectangle (28.0f, 58.0f, 8.0f, 6.0f);
    return fittedTo (path, 36.0f, 64.0f);
}

juce::Path makePhi()
{
    juce::Path ring;
    ring.addEllipse (14.0f, 14.0f, 72.0f, 72.0f);

    juce::Path path;
    addStroke (path, ring, 10.0f);
    addStroke (path, line (8.0f, 92.0f, 92.0f, 8.0f), 10.0f);
    return fittedTo (path, 100.0f, 100.0f);
}

// A stroked X made of two crossing lines, with a small stroked "2" drawn from curves above its top
// right.
juce::Path makeExp()
{
    juce::Path squared;
    squared.startNewSubPath (41.0f, 9.0f);
    squared.quadraticTo (41.0f, 2.0f, 50.0f, 2.0f);
    squared.quadraticTo (59.0f, 2.0f, 59.0f, 9.0f);
    squared.quadraticTo (59.0f, 15.0f, 42.0f, 25.0f);
    squared.lineTo (61.5f, 25.0f);

    juce::Path path;
    addStroke (path, line (2.0f, 20.0f, 32.0f, 52.0f), 6.0f);
    addStroke (path, line (2.0f, 52.0f, 32.0f, 20.0f), 6.0f);
    addStroke (path, squared, 5.0f);
    return fittedTo (path, 61.5f, 52.0f);
}

// A stroked box with its lower two thirds filled (y 100 to 260 of 20 to 260), a stroked hook from
// its right side, and a 241-wide foot beneath it.
juce::Path makeSat()
{
    juce::Path box;
    box.addRectangle (40.0f, 20.0f, 120.0f, 240.0f);

    juce::Path hook;
    hook.startNewSubPath (160.0f, 70.0f);
    hook.quadraticTo (235.0f, 70.0f, 225.0f, 0.0f);

    juce::Path path;
    addStroke (path, box, 14.0f);
    addStroke (path, hook, 14.0f);
    path.addRectangle (40.0f, 100.0f, 120.0f, 160.0f);
    path.addRectangle (0.0f, 260.0f, 241.0f, 40.0f);
    return fittedTo (path, 241.0f, 300.0f);
}

// Three 100 by 20 bars with corner radius 10, so their ends are half-circles. They already span
// 100 by 100, so no fitting is done.
juce::Path makeMenu()
{
    juce::Path path;

    for (auto y : { 0.0f, 40.0f, 80.0f })
        path.addRoundedRectangle (0.0f, y, 100.0f, 20.0f, 10.0f);

    return path;
}

juce::Path scaledChevron (const juce::Path& chevron) { return fittedTo (chevron, 582.0f, 998.0f); }

// A shackle of outer radius 5 and inner radius 3.2 about (centreX, 5), legs down to their ends.
void addShackle (juce::Path& path, float centreX, float leftLegEnd, float rightLegEnd)
{
    constexpr auto half = juce::MathConstants<float>::halfPi;
    path.startNewSubPath (centreX - 5.0f, leftLegEnd);
    path.lineTo (centreX - 5.0f, 5.0f);
    // JUCE measures angles clockwise from 12 o'clock, so the outer arc from -pi/2 to pi/2 is the
    // top half, drawn left to right. The inner arc runs back right to left, and the closed band is
    // 1.8 units thick.
    path.addCentredArc (centreX, 5.0f, 5.0f, 5.0f, 0.0f, -half, half);
    path.lineTo (centreX + 5.0f, rightLegEnd);
    path.lineTo (centreX + 3.2f, rightLegEnd);
    path.lineTo (centreX + 3.2f, 5.0f);
    path.addCentredArc (centreX, 5.0f, 3.2f, 3.2f, 0.0f, half, -half);
    path.lineTo (centreX - 3.2f, leftLegEnd);
    path.closeSubPath();
}

juce::Path makePadlockClosed()
{
    juce::Path path;
    addShackle (path, 7.0f, 7.0f, 7.0f);
    path.addRoundedRectangle (0.0f, 7.0f, 14.0f, 10.0f, 1.5f);
    path.addRoundedRectangle (6.0f, 9.5f, 2.0f, 4.5f, 1.0f);
    // Even-odd filling turns the keyhole, which lies wholly inside the body, into a hole. The
    // shackle's legs end at the body's top edge, so they are not cut.
    path.setUsingNonZeroWinding (false);
    return path;
}

juce::Path makePadlockOpen()
{
    juce::Path path;
    // Centre 12 puts the right leg at x 15.2 to 17, past the body's width of 14. The right leg
    // ends at y 5, so it stops at the arc and stays lifted off the body, while the left leg still
    // meets the body at y 7.
    addShackle (path, 12.0f, 7.0f, 5.0f);
    path.addRoundedRectangle (0.0f, 7.0f, 14.0f, 10.0f, 1.5f);
    return path;
}
} // namespace

const juce::Path* ModButtonIcons::switchIcon (const juce::String& text)
{
    static const auto sync = makeMetronome();
    static const auto phi = makePhi();
    static const auto exp = makeExp();
    static const auto sat = makeSat();

    // An exact, case-sensitive match; any other text gives nullptr.
    if (text == "Sync")
        return &sync;

    if (text == "Phi")
        return &phi;

    if (text == "Exp")
        return &exp;

    if (text == "Sat")
        return &sat;

    return nullptr;
}

const juce::Path& ModButtonIcons::menu()
{
    static const auto path = makeMenu();
    return path;
}

const juce::Path& ModButtonIcons::leftChevron()
{
    static const auto path = scaledChevron (ButtonIcons::leftChevron());
    return path;
}

const juce::Path& ModButtonIcons::rightChevron()
{
    static const auto path = scaledChevron (ButtonIcons::rightChevron());
    return path;
}

const juce::Path& ModButtonIcons::padlockClosed()
{
    static const auto path = makePadlockClosed();
    return path;
}

const juce::Path& ModButtonIcons::padlockOpen()
{
    static const auto path = makePadlockOpen();
    return path;
}
