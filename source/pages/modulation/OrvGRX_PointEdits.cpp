/*
 * Builds the envelope's point lists for reset, randomise, shift, the popup press and the mouse.
 * Each function returns a new list by value and leaves its input unchanged, so an undo step can
 * keep both the before and the after list.
 */
#include "pages/modulation/OrvGRX_PointEdits.h"

namespace OrvGRX_PointEdits
{
OrvGRX_PointList cleared() { return { OrvGRX_EnvPoint {} }; }

OrvGRX_PointList randomised (juce::Random& random)
{
    // Reseeded on every call, so whatever seed the caller's generator had does not repeat a
    // drawing.
    random.setSeedRandomly();
    auto breakPoints = random.nextInt (12);

    // Draws of 0, 1 and 2 all become 2, which leaves 2..11 break points.
    if (breakPoints < 3)
        breakPoints = 2;

    auto curvePoints = random.nextInt (12);
    // A draw of 0 becomes 1, and any other draw is capped at the break count: with 4 break points,
    // a draw of 9 gives 4 curve points.
    curvePoints = curvePoints <= 0 ? 1 : juce::jmin (curvePoints, breakPoints);

    OrvGRX_PointList points;
    points.reserve ((size_t) (breakPoints + curvePoints));

    for (int i = 0; i < breakPoints + curvePoints; ++i)
    {
        OrvGRX_EnvPoint point;
        point.xfactor = random.nextFloat();
        point.yfactor = random.nextFloat();
        // The first breakPoints entries are break points and the rest are curve points; their
        // positions are not sorted here.
        point.breakFlag = i < breakPoints;
        points.push_back (point);
    }

    return points;
}

OrvGRX_PointList shifted (const OrvGRX_PointList& points, bool toTheLeft)
{
    auto result = points;

    for (auto& point : result)
    {
        auto x = point.xfactor + (toTheLeft ? -shiftStep : shiftStep);

        // Wraps by one step: x 0.005 moved left gives -0.005, then 0.995.
        if (toTheLeft && x < 0.0f)
            x += 1.0f;
        else if (! toTheLeft && x > 1.0f)
            x -= 1.0f;

        point.xfactor = juce::jlimit (0.0f, 1.0f, x);
        point.yfactor = juce::jlimit (0.00001f, 0.9999f, point.yfactor);
    }

    return result;
}

OrvGRX_PointList afterPopupOnPoint (const OrvGRX_PointList& points, int index)
{
    auto result = points;

    if (result.size() < 2 || ! juce::isPositiveAndBelow (index, (int) result.size()))
        return result;

    auto& point = result[(size_t) index];

    if (point.breakFlag)
        point.breakFlag = false;
    else
        result.erase (result.begin() + index);

    return result;
}

OrvGRX_EnvPoint pointAt (float x, float y, int w, int h, bool breakFlag)
{
    OrvGRX_EnvPoint point;
    point.breakFlag = breakFlag;
    // Break points may sit at x 0, curve points from curvePointMinX. With w 200, x 50 gives 0.25,
    // and a zero-size field gives 0.
    point.xfactor = juce::jlimit (breakFlag ? 0.0f : curvePointMinX, 1.0f, w > 0 ? x / (float) w : 0.0f);
    point.yfactor = juce::jlimit (0.0f, 1.0f, h > 0 ? y / (float) h : 0.0f);
    return point;
}
}
