#pragma once

#include "pages/modulation/OrvGRX_EnvPoint.h"

#include <juce_core/juce_core.h>

// The envelope's edits as plain functions of the point list, so that the drawing field and its undo
// steps share them.
namespace OrvGRX_PointEdits
{
// A curve point is kept this far from the left edge by the mouse, so that its bend never starts off-field.
constexpr float curvePointMinX = 0.005f;
constexpr float shiftStep = 0.01f;

// One break point at the bottom left: the drawing of a slot never drawn and of "C".
OrvGRX_PointList cleared();

// 2..11 break points, then 1..that many curve points, at random places.
OrvGRX_PointList randomised (juce::Random& random);

// Every point moves by 0.01 of the width, wrapping around the edges; each y is kept just inside the field.
OrvGRX_PointList shifted (const OrvGRX_PointList& points, bool toTheLeft);

// The popup press on point index: a break point becomes a curve point, a curve point goes. The last
// point stays as it is.
OrvGRX_PointList afterPopupOnPoint (const OrvGRX_PointList& points, int index);

// The factors of a point whose centre is at (x, y) in a field of w by h pixels, within the mouse's limits.
OrvGRX_EnvPoint pointAt (float x, float y, int w, int h, bool breakFlag);
}
