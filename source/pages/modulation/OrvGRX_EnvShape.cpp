/*
 * Turns envelope points into geometry: points become integer squares in a field of w by h pixels,
 * the squares become line entries sorted by centre, and the entries become a path. A closed path
 * is sampled into 1024 levels. The functions keep no state. The field feeds them its own
 * components' squares and paths, while sampleFromPoints runs the whole chain from fractions alone.
 */
#include "pages/modulation/OrvGRX_EnvShape.h"

#include <algorithm>
#include <cmath>

namespace
{
struct Segment
{
    juce::Line<float> line;
    float minX, maxX;
};

// Wider than any rounding of the intersection test at field sizes, so that a segment left out can
// never be one that the test would have accepted.
constexpr float rangeSlack = 0.01f;
}

namespace OrvGRX_EnvShape
{
// The size is 9% of the height, truncated: a height of 200 gives 18, and a height of 10 gives 0.
int pointSize (int h) { return (int) (0.09f * (float) h); }

juce::Rectangle<int> pointBounds (const OrvGRX_EnvPoint& point, int w, int h)
{
    const auto size = pointSize (h);
    // For example, w 400 and xfactor 0.5 give cx 200; with size 18 the square starts at 191.
    const auto cx = (int) ((float) w * point.xfactor);
    const auto cy = (int) ((float) h * point.yfactor);
    return { cx - size / 2, cy - size / 2, size, size };
}

std::vector<LineEntry> linesFromBounds (const std::vector<std::pair<bool, juce::Rectangle<int>>>& squares)
{
    std::vector<LineEntry> lines;
    lines.reserve (squares.size());

    // Bounds (191, 41, 18, 18) give left 191, centre x 200 and centre y 50.
    for (const auto& [breakFlag, bounds] : squares)
        lines.push_back ({ breakFlag, bounds.getX(), bounds.getX() + bounds.getWidth() / 2,
                           bounds.getY() + bounds.getHeight() / 2 });

    // The stable sort keeps points with equal centres in list order.
    std::stable_sort (lines.begin(), lines.end(),
                      [] (const LineEntry& a, const LineEntry& b) { return a.centreX < b.centreX; });
    return lines;
}

std::vector<LineEntry> linesFromPoints (const OrvGRX_PointList& points, int w, int h)
{
    std::vector<std::pair<bool, juce::Rectangle<int>>> squares;
    squares.reserve (points.size());

    for (const auto& point : points)
        squares.emplace_back (point.breakFlag, pointBounds (point, w, h));

    return linesFromBounds (squares);
}

void buildPath (const std::vector<LineEntry>& lines, int w, int h, juce::Path& path)
{
    path.clear();

    if (lines.empty())
        return;

    const auto fw = (float) w, fh = (float) h;
    const auto& first = lines.front();
    // If the first square starts right of x 1, the curve begins and ends on the bottom edge;
    // otherwise it begins and ends at the first point's height.
    const auto level = first.left > 1 ? fh : (float) first.centreY;

    // The curve starts off to the left on the bottom edge, so the closed shape fills everything
    // under it.
    path.startNewSubPath (-10.0f, fh);
    // A first square starting at x 0 or 1 is joined at its left edge; otherwise the curve joins at
    // the bottom of x 0.
    path.lineTo (first.left < 2 ? (float) first.left : 0.0f, level);

    for (size_t i = 0; i < lines.size(); ++i)
    {
        const auto& point = lines[i];
        const juce::Point<float> centre ((float) point.centreX, (float) point.centreY);

        if (point.breakFlag)
        {
            path.lineTo (centre);
            continue;
        }

        // A curve point is the control point of a quadratic. The curve ends at the next break
        // point's centre, halfway to the next curve point, or at the right edge at the start level
        // if it is last. For example, curve centres (100, 50) and (200, 150) give an end at (150,
        // 100).
        juce::Point<float> end (fw, level);

        if (i + 1 < lines.size())
        {
            const auto& next = lines[i + 1];
            const juce::Point<float> nextCentre ((float) next.centreX, (float) next.centreY);
            end = next.breakFlag ? nextCentre : (centre + nextCentre) * 0.5f;
        }

        path.quadraticTo (centre, end);
    }

    // Unless the last centre lies within 2 px of the right edge, the curve runs on to that edge at
    // the start level.
    if (lines.back().centreX < w - 2)
        path.lineTo (fw, level);

    // The curve ends off to the right on the bottom edge; the caller's closeSubPath draws the
    // bottom back to the start.
    path.lineTo (fw + 20.0f, fh);
}

void sample (const juce::Path& closedPath, int w, int h, float* table)
{
    // The flattened curve once, with each segment's x range and the running maximum of those ranges:
    // the segments that can meet a sampling line start where that maximum reaches its x, and the first
    // one met in path order gives the height.
    std::vector<Segment> segments;
    std::vector<float> reachedX;
    segments.reserve (512);
    reachedX.reserve (512);

    juce::PathFlatteningIterator it (closedPath, juce::AffineTransform(), juce::Path::defaultToleranceForTesting);
    auto reached = -std::numeric_limits<float>::infinity();

    while (it.next())
    {
        const juce::Line<float> line (it.x1, it.y1, it.x2, it.y2);
        const auto minX = juce::jmin (it.x1, it.x2), maxX = juce::jmax (it.x1, it.x2);
        segments.push_back ({ line, minX, maxX });
        // The running maximum never decreases, which lets the scan below skip segments for good.
        reached = juce::jmax (reached, maxX);
        reachedX.push_back (reached);
    }

    const auto fh = (float) h;
    const auto rh = 1.0f / fh;
    // The step is w/1029: with w 1029, the samples sit at x 2, 3 and so on up to 1025.
    const auto step = (float) w / (float) (tableSize + 5);
    auto x = 2.0f * step;
    size_t firstCandidate = 0;

    for (int i = 0; i < tableSize; ++i, x += step)
    {
        // x only grows, so firstCandidate only moves forward; every segment before it ends left of
        // x.
        while (firstCandidate < reachedX.size() && reachedX[firstCandidate] < x - rangeSlack)
            ++firstCandidate;

        const juce::Line<float> probe (x, 0.0f, x, fh);
        auto y = 0.0f;

        for (auto s = firstCandidate; s < segments.size(); ++s)
        {
            const auto& segment = segments[s];

            // A cheap range test comes first; the exact intersection runs only on segments that
            // span x.
            if (segment.maxX < x - rangeSlack || segment.minX > x + rangeSlack)
                continue;

            juce::Point<float> hit;

            // The curve's segments come before the closing bottom edge in path order, so a hit on
            // the curve is found first.
            if (segment.line.intersects (probe, hit))
            {
                y = hit.y;
                break;
            }
        }

        // A hit at y 50 in a field 200 high gives 0.75; with no hit, y stays 0 and the value is 1.
        auto v = juce::jmin (1.0f - y * rh, 1.0f);

        // A hit below the bottom (a negative value) or a value that is not finite becomes 0.
        if (v < 0.0f || ! std::isfinite (v))
            v = 0.0f;

        table[i] = v;
    }
}

std::vector<float> sampleFromPoints (const OrvGRX_PointList& points, int w, int h)
{
    // An empty list gives a table of 1024 zeros.
    std::vector<float> table ((size_t) tableSize, 0.0f);

    if (points.empty())
        return table;

    juce::Path path;
    buildPath (linesFromPoints (points, w, h), w, h, path);
    path.closeSubPath();
    sample (path, w, h, table.data());
    return table;
}
}
