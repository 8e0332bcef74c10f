// Building paths the way the platform's path calls do. Callers have checked
// their arguments (counts, finite numbers); these never fail except by
// throwing std::bad_alloc, and a call that throws leaves the path as it was.
#pragma once

#include "gdiplus/geometry/path_data.h"

namespace qv::path {

// Most points one path may hold; growing past it throws std::bad_alloc, so
// that counts stay representable as INT and flattened indices as uint32.
constexpr size_t kMaxPoints = size_t(1) << 26;

// Lines from the current point (or a new figure) through pts.
void addLines(PathData& p, const Gdiplus::PointF* pts, int count);
// Cubic Béziers: count = 1 + 3k points, the first joined to the figure.
void addBeziers(PathData& p, const Gdiplus::PointF* pts, int count);
// An elliptical arc of the ellipse inscribed in the box, angles in degrees
// clockwise from +x (y down), as Béziers of at most 90 degrees each.
// Angles are those of the point on the ellipse, not of the parameter.
void addArc(PathData& p, const Gdiplus::RectF& box, float startAngle, float sweepAngle);
// Closed figures.
void addRectangle(PathData& p, const Gdiplus::RectF& r);
void addEllipse(PathData& p, const Gdiplus::RectF& box);
void addPie(PathData& p, const Gdiplus::RectF& box, float startAngle, float sweepAngle);
void addPolygon(PathData& p, const Gdiplus::PointF* pts, int count);

void closeFigure(PathData& p);
void startFigure(PathData& p);

// Bounds of the points (control points included), or an empty rectangle.
Gdiplus::RectF bounds(const PathData& p);

}  // namespace qv::path
