#pragma once

#include <vector>

// One point of a drawn envelope, as fractions of the drawing field: x from the left, y from the top.
// A break point is a corner of the curve, a curve point the control point of a quadratic bend.
struct OrvGRX_EnvPoint
{
    float xfactor = 0.0f;
    float yfactor = 1.0f;
    bool breakFlag = true;

    bool operator== (const OrvGRX_EnvPoint& other) const noexcept
    {
        return xfactor == other.xfactor && yfactor == other.yfactor && breakFlag == other.breakFlag;
    }

    bool operator!= (const OrvGRX_EnvPoint& other) const noexcept { return ! operator== (other); }
};

// The points in the field's list order; never empty once it belongs to a field.
using OrvGRX_PointList = std::vector<OrvGRX_EnvPoint>;
