/*
 * Builds the modulator icons' wave outlines once, in the constructor, and hands out copies by
 * index. It also keeps one shape maker per step wave, which turns a step's level and area into its
 * outline. Icon coordinates put y downwards, with low (93) as the bottom line and high (20) as the
 * top, and x mostly running 0..100. createWaveformPath fills lfoWaves before stepLfoWaves, which
 * reuses two of its entries. The step icons and the shape makers line up by index, so a step
 * wave's icon and its slider shape share one number.
 */
#include "lookandfeel/LfoWavePath.h"

#include <cmath>

namespace
{
// Icon rows in the 100-unit frame with y downwards: low is a wave's bottom and high its top, so a
// full swing spans 73 units.
constexpr float low = 93.0f;
constexpr float high = 20.0f;
constexpr double twoRootTwo = 2.8284271247461903;

// Joins the points in order into one open subpath; an empty list gives an empty path.
juce::Path polyline (std::initializer_list<juce::Point<float>> points)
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

    return path;
}

// Eases from 0 to 1 over i = 0..100 as two power-2.5 halves. The factor makes the halves meet at
// the centre: i = 50 gives 2.828 * 0.5^2.5 = 0.5 from both formulas.
double sCurve (int i)
{
    const auto t = i / 100.0;
    return i < 50 ? twoRootTwo * std::pow (t, 2.5) : 1.0 - twoRootTwo * std::pow (1.0 - t, 2.5);
}

// One sine hump that starts at (-11, 93), rises to y 0 at i = 50 (x 50) and falls back near x 110,
// so it overhangs the frame on both sides. The first lineTo repeats the start point.
juce::Path sineArch()
{
    juce::Path path;
    path.startNewSubPath (-11.0f, low);

    for (int i = 0; i < 100; ++i)
        path.lineTo (1.22f * static_cast<float> (i) - 11.0f,
                     static_cast<float> (low + low * std::sin (-juce::MathConstants<double>::pi * i / 100.0)));

    return path;
}

// The hump mirrored: it starts at y 0, reaches 93 at i = 50 and returns to 0 at x 111.
juce::Path invertedArch()
{
    juce::Path path;
    path.startNewSubPath (-11.0f, 0.0f);

    for (int i = 1; i <= 100; ++i)
        path.lineTo (1.22f * static_cast<float> (i) - 11.0f,
                     static_cast<float> (low * std::sin (juce::MathConstants<double>::pi * i / 100.0)));

    return path;
}

// w goes 0 to 1 to 0 across the frame. The rise uses w^2.8, slow and then steep, and the fall uses
// sqrt(w), staying high and then dropping. For example, i = 25 gives w 0.5, a 0.14 and y about 80.
// The closing lineTo brings the end down to the bottom at x 100.
juce::Path riseAndFall()
{
    juce::Path path;
    path.startNewSubPath (0.0f, low);

    for (int i = 0; i < 100; ++i)
    {
        const auto w = 1.0 - 2.0 * std::abs (i / 100.0 - 0.5);
        const auto a = i <= 50 ? std::pow (w, 2.8) : std::sqrt (w);
        path.lineTo (static_cast<float> (i), static_cast<float> (low - low * a));
    }

    path.lineTo (100.0f, low);
    return path;
}

// Maps the eased share s onto the rows, with s 0 at y 93 and s 1 at y 20; the falling form uses 1
// - s, so it starts high. Points stop at x 99, where s is within 0.0001 of its end.
juce::Path sCurvePath (bool rising)
{
    juce::Path path;
    path.startNewSubPath (0.0f, rising ? low : high);

    for (int i = 1; i < 100; ++i)
    {
        const auto s = rising ? sCurve (i) : 1.0 - sCurve (i);
        path.lineTo (static_cast<float> (i), static_cast<float> (low - (low - high) * s));
    }

    return path;
}

// Five steps 16.5 units wide and a last one out to x 100, at levels 50, 40, 93, 71, 20 and 50.
juce::Path randomSteps()
{
    constexpr auto e = 16.5f;
    return polyline ({ { 0.0f, 50.0f },
                       { e, 50.0f },
                       { e, 40.0f },
                       { 2 * e, 40.0f },
                       { 2 * e, low },
                       { 3 * e, low },
                       { 3 * e, 71.0f },
                       { 4 * e, 71.0f },
                       { 4 * e, high },
                       { 5 * e, high },
                       { 5 * e, 50.0f },
                       { 100.0f, 50.0f } });
}

// Step shapes: the level's height (1 - v) * h and the inner control points are taken without the area's
// offsets, as the callers pass areas at the origin.
juce::Path makeSinSlider (float v, juce::Rectangle<float> r)
{
    juce::Path path;
    path.startNewSubPath (r.getX(), r.getY() + r.getHeight());
    // A quadratic's midpoint lies halfway between its ends' mean and its control point. So the
    // control row (1 - 2v)h puts the hump's top exactly on the level (1 - v)h; for example, h 40
    // and v 0.5 give control 0 and top 20.
    path.quadraticTo (r.getX() + 0.5f * r.getWidth(), (1.0f - 2.0f * v) * r.getHeight(), r.getRight(),
                      r.getY() + r.getHeight());
    return path;
}

juce::Path makeSinRevSlider (float v, juce::Rectangle<float> r)
{
    const auto h = r.getHeight();
    juce::Path path;
    // The inverted hump: its sides sit at the level (1 - v)h, and the control row (1 + v)h puts
    // the dip's bottom exactly at h. The outer verticals reach (1 + v)h, below the area, and both
    // edges stand one unit outside the area's sides.
    path.startNewSubPath (r.getX() - 1.0f, (1.0f + v) * h);
    path.lineTo (r.getX() - 1.0f, (1.0f - v) * h);
    path.quadraticTo (r.getX() + 0.5f * r.getWidth(), (1.0f + v) * h, r.getRight() + 1.0f, (1.0f - v) * h);
    path.lineTo (r.getRight() + 1.0f, (1.0f + v) * h);
    return path;
}

juce::Path makeTriSlider (float v, juce::Rectangle<float> r)
{
    const auto bottom = r.getY() + r.getHeight();
    return polyline ({ { r.getX(), bottom },
                       { r.getX() + 0.5f * r.getWidth(), (1.0f - v) * r.getHeight() },
                       { r.getRight(), bottom } });
}

// Corners at the level on both sides, with the point touching the bottom h in the middle; the
// sides stand one unit outside the area.
juce::Path makeTriRevSlider (float v, juce::Rectangle<float> r)
{
    const auto h = r.getHeight();
    const auto level = (1.0f - v) * h;
    return polyline ({ { r.getX() - 1.0f, h },
                       { r.getX() - 1.0f, level },
                       { r.getX() + 0.5f * r.getWidth(), h },
                       { r.getRight() + 1.0f, level },
                       { r.getRight() + 1.0f, h } });
}

// A right triangle rising from the bottom-left corner to the level, one unit past the right side;
// makeDownSlider mirrors it.
juce::Path makeUpSlider (float v, juce::Rectangle<float> r)
{
    const auto bottom = r.getY() + r.getHeight();
    return polyline (
        { { r.getX(), bottom }, { r.getRight() + 1.0f, (1.0f - v) * r.getHeight() }, { r.getRight() + 1.0f, bottom } });
}

juce::Path makeDownSlider (float v, juce::Rectangle<float> r)
{
    const auto bottom = r.getY() + r.getHeight();
    return polyline (
        { { r.getX() - 1.0f, bottom }, { r.getX() - 1.0f, (1.0f - v) * r.getHeight() }, { r.getRight(), bottom } });
}

// An eased ramp: the control points at 0.6 w on the bottom and 0.4 w on the level make it leave
// the bottom flat and arrive at the level flat. The down form starts at the right side, with the
// controls swapped.
juce::Path makeUpC3Slider (float v, juce::Rectangle<float> r)
{
    const auto bottom = r.getY() + r.getHeight();
    const auto level = (1.0f - v) * r.getHeight();
    juce::Path path;
    path.startNewSubPath (r.getX(), bottom);
    path.cubicTo (0.6f * r.getWidth(), bottom, 0.4f * r.getWidth(), level, r.getRight() + 1.0f, level);
    path.lineTo (r.getRight() + 1.0f, bottom);
    return path;
}

juce::Path makeDownC3Slider (float v, juce::Rectangle<float> r)
{
    const auto bottom = r.getY() + r.getHeight();
    const auto level = (1.0f - v) * r.getHeight();
    juce::Path path;
    path.startNewSubPath (r.getRight(), bottom);
    path.cubicTo (0.4f * r.getWidth(), bottom, 0.6f * r.getWidth(), level, r.getX() - 1.0f, level);
    path.lineTo (r.getX() - 1.0f, bottom);
    return path;
}

// Rises to 65% of the level's height at 0.35 w, falls back to 35% at 0.65 w, and reaches the full
// level at the right side. For example, h 40 and v 1 give rows 14, 26 and 0. The corners are then
// rounded by 2 units, and the down-up form mirrors this.
juce::Path makeUpDownSlider (float v, juce::Rectangle<float> r)
{
    const auto w = r.getWidth(), h = r.getHeight();
    const auto bottom = r.getY() + h;
    return polyline ({ { r.getX(), bottom },
                       { 0.35f * w, (1.0f - 0.65f * v) * h },
                       { 0.65f * w, (1.0f - 0.35f * v) * h },
                       { r.getRight() + 1.0f, (1.0f - v) * h },
                       { r.getRight() + 1.0f, bottom } })
        .createPathWithRoundedCorners (2.0f);
}

juce::Path makeDownUpSlider (float v, juce::Rectangle<float> r)
{
    const auto w = r.getWidth(), h = r.getHeight();
    const auto bottom = r.getY() + h;
    return polyline ({ { r.getRight(), bottom },
                       { 0.65f * w, (1.0f - 0.65f * v) * h },
                       { 0.35f * w, (1.0f - 0.35f * v) * h },
                       { r.getX() - 1.0f, (1.0f - v) * h },
                       { r.getX() - 1.0f, bottom } })
        .createPathWithRoundedCorners (2.0f);
}

// A low step on the left half at b, one unit above the area's bottom, and a high step at the level
// on the right half; the down form swaps the halves.
juce::Path makeRectUpSlider (float v, juce::Rectangle<float> r)
{
    const auto b = r.getY() + r.getHeight() - 1.0f;
    const auto level = (1.0f - v) * r.getHeight();
    const auto mid = r.getX() + 0.5f * r.getWidth();
    return polyline ({ { r.getX() - 1.0f, b },
                       { mid, b },
                       { mid, level },
                       { r.getRight() + 1.0f, level },
                       { r.getRight() + 1.0f, b } });
}

juce::Path makeRectDownSlider (float v, juce::Rectangle<float> r)
{
    const auto b = r.getY() + r.getHeight() - 1.0f;
    const auto level = (1.0f - v) * r.getHeight();
    const auto mid = r.getX() + 0.5f * r.getWidth();
    return polyline (
        { { r.getX() - 1.0f, b }, { r.getX() - 1.0f, level }, { mid, level }, { mid, b }, { r.getRight() + 1.0f, b } });
}

// A flat block from the bottom to the level over the whole width, one unit past each side.
juce::Path makeBiasSlider (float v, juce::Rectangle<float> r)
{
    const auto bottom = r.getY() + r.getHeight();
    const auto level = (1.0f - v) * r.getHeight();
    return polyline ({ { r.getX() - 1.0f, bottom },
                       { r.getX() - 1.0f, level },
                       { r.getRight() + 1.0f, level },
                       { r.getRight() + 1.0f, bottom } });
}
} // namespace

// The makers' order follows the step-wave indexes that getPathForWaveSlider uses, from the sine
// hump to the bias block, matching stepLfoWaves entry for entry.
LfoWavePath::LfoWavePath()
    : stepShapeMakers { makeSinSlider,    makeSinRevSlider,   makeTriSlider,    makeTriRevSlider, makeUpSlider,
                        makeDownSlider,   makeUpC3Slider,     makeDownC3Slider, makeUpDownSlider, makeDownUpSlider,
                        makeRectUpSlider, makeRectDownSlider, makeBiasSlider }
{
    createWaveformPath();
}

// Runs once, from the constructor; every getter reads the arrays it fills.
void LfoWavePath::createWaveformPath()
{
    const auto triangle = polyline ({ { 0.0f, low }, { 50.0f, high }, { 100.0f, low } });
    const auto ramp = polyline ({ { 0.0f, low }, { 100.0f, high } });
    const auto upDownUp = polyline ({ { 0.0f, low }, { 25.0f, 37.0f }, { 75.0f, 76.0f }, { 100.0f, high } });
    const auto stepUp = polyline ({ { 10.0f, 85.0f }, { 50.0f, 85.0f }, { 50.0f, 25.0f }, { 90.0f, 25.0f } });

    lfoWaves = { sineArch(), triangle, riseAndFall(), ramp, sCurvePath (true), upDownUp, stepUp, randomSteps() };

    // The inverted triangle is the triangle flipped about 1.5 times the icon's swing (73).
    constexpr auto flip = 1.5f * (low - high);
    // A 30-unit line, 1 unit thick, across the middle at y 50; it is the last step icon, paired
    // with the bias block.
    juce::Path levelLine;
    levelLine.addLineSegment ({ 35.0f, 50.0f, 65.0f, 50.0f }, 1.0f);

    // Pairs each wave with its reverse: the hump and its mirror, and the triangle and its
    // inversion (ends at y 16.5, point at 89.5). It does the same for the rising and falling ramps
    // and S curves, the up-down-up line and its vertical mirror, and the two steps. lfoWaves[0]
    // and lfoWaves[4] are reused here, so lfoWaves must already be filled.
    stepLfoWaves = { lfoWaves[0], invertedArch(),
                     triangle,    polyline ({ { 0.0f, flip - low }, { 50.0f, flip - high }, { 100.0f, flip - low } }),
                     ramp,        polyline ({ { 0.0f, high }, { 100.0f, low } }),
                     lfoWaves[4], sCurvePath (false),
                     upDownUp,    polyline ({ { 0.0f, high }, { 25.0f, 76.0f }, { 75.0f, 37.0f }, { 100.0f, low } }),
                     stepUp,      polyline ({ { 0.0f, high }, { 50.0f, high }, { 50.0f, low }, { 100.0f, low } }),
                     levelLine };
}

juce::Path LfoWavePath::getWavePath (int index) const
{
    // isPositiveAndBelow also rejects negative indexes, so -1 gives an empty path instead of
    // reading outside the array.
    return juce::isPositiveAndBelow (index, numLfoWaves) ? lfoWaves[static_cast<size_t> (index)] : juce::Path();
}

juce::Path LfoWavePath::getSLfoWavePath (int index) const
{
    return juce::isPositiveAndBelow (index, numStepLfoWaves) ? stepLfoWaves[static_cast<size_t> (index)] : juce::Path();
}

juce::Path LfoWavePath::getPathForWaveSlider (int wave, float level, juce::Rectangle<float>& area) const
{
    if (! juce::isPositiveAndBelow (wave, numStepLfoWaves))
        return {};

    // The maker takes the area by value, so the caller's rectangle is left unchanged despite the
    // reference parameter.
    return stepShapeMakers[static_cast<size_t> (wave)](level, area);
}
