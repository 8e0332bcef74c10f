// Flat API: paths. Every call checks its handle, counts and numbers here;
// the builder then works on values it can trust. Integer variants convert
// to float and share the float code.
#include <cfloat>
#include <vector>

#include "gdiplus/core/failure.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/geometry/matrix_object.h"
#include "gdiplus/geometry/path_builder.h"
#include "gdiplus/geometry/path_object.h"
#include "gdiplus/paint/pen_object.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// Asked both when a path is created and when its mode is set, so these calls store no other
// integer as a fill mode.
bool validFillMode(GpFillMode mode) { return mode == Gdiplus::FillModeAlternate || mode == Gdiplus::FillModeWinding; }

// Runs body(data) on a live path under the common guard.
template <class F>
GpStatus onPath(GpPath* path, F&& body) {
  // The handle is resolved before body runs, so a dead path answers InvalidParameter whatever the
  // other arguments are.
  return guarded([&]() -> GpStatus {
    PathObject* p = lookup<PathObject>(path);
    if (!p) return qv::fail(InvalidParameter);
    return body(p->data);
  });
}

// A float that single precision can hold (finite after rounding).
bool fitsFloat(double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; }

// A rectangle whose corners are finite in single precision.
bool validRect(double x, double y, double w, double h) {
  // The corners are summed in double because two finite floats can add up to more than a float
  // holds: 3e38 + 3e38 is 6e38, fine as a double but above FLT_MAX. Negative widths and heights
  // pass.
  return allFinite(x, y, w, h) && fitsFloat(x + w) && fitsFloat(y + h);
}

// A box for an ellipse or arc: the control points of a curve piece reach
// up to 1.15 radii from the centre (a quarter piece centred on a diagonal),
// so a margin of a quarter radius keeps every stored point finite.
bool validEllipseBox(double x, double y, double w, double h) {
  if (!allFinite(x, y, w, h)) return false;
  // For x = 0 and w = 10 the centre is 5 and the radius 5, so 5 + 1.25 * 5 = 11.25 has to fit a
  // float. The absolute values let one test cover both sides of the centre and negative sizes as
  // well.
  double rx = std::fabs(w) / 2, ry = std::fabs(h) / 2;
  return fitsFloat(std::fabs(x + w / 2) + 1.25 * rx) && fitsFloat(std::fabs(y + h / 2) + 1.25 * ry);
}

// Count rules of the array calls.
bool lineCount(INT n) { return n >= 1; }
bool polygonCount(INT n) { return n >= 3; }
// Béziers need a start point and whole curves of three points each.
bool bezierCount(INT n) { return n >= 4 && (n - 1) % 3 == 0; }

// A count the rule accepts and no more than a path may hold (refused before
// the caller's array is read).
GpStatus checkCount(const void* pts, INT count, bool (*rule)(INT)) {
  // The rule must come before the cast below: each rule in use refuses counts under 1, so a
  // negative count never turns into a huge size_t.
  if (!pts || !rule(count)) return qv::fail(InvalidParameter);
  if (size_t(count) > path::kMaxPoints) return qv::fail(Gdiplus::OutOfMemory);
  return Ok;
}

// Reads count elements, so it may run only after checkCount has accepted the pointer and the
// count.
bool finitePoints(const PointF* pts, INT count) {
  for (INT i = 0; i < count; ++i)
    if (!allFinite(pts[i].X, pts[i].Y)) return false;
  return true;
}

using ArrayBuilder = void (*)(PathData&, const PointF*, int);

// Shared route of the float array calls: rule decides which counts make sense for the shape, and
// build appends it.
GpStatus addArray(GpPath* path, const GpPointF* pts, INT count, bool (*rule)(INT), ArrayBuilder build) {
  return onPath(path, [&](PathData& d) {
    GpStatus s = checkCount(pts, count, rule);
    if (s != Ok) return s;
    // The whole array is tested before build starts, so one bad point near the end cannot leave
    // the path half extended.
    if (!finitePoints(pts, count)) return qv::fail(InvalidParameter);
    build(d, pts, count);
    return Ok;
  });
}

// Needs no finiteness test, unlike addArray, because every INT converts to a finite float. Large
// values may round: 16777217 becomes 16777216.
GpStatus addArrayI(GpPath* path, const GpPoint* pts, INT count, bool (*rule)(INT), ArrayBuilder build) {
  return onPath(path, [&](PathData& d) {
    GpStatus s = checkCount(pts, count, rule);
    if (s != Ok) return s;
    // Allocated only after checkCount, which keeps the size within path::kMaxPoints.
    std::vector<PointF> f(static_cast<size_t>(count));
    for (INT i = 0; i < count; ++i) f[size_t(i)] = PointF(REAL(pts[i].X), REAL(pts[i].Y));
    build(d, f.data(), count);
    return Ok;
  });
}

using BoxBuilder = void (*)(PathData&, const RectF&);
using ArcBuilder = void (*)(PathData&, const RectF&, float, float);

using BoxCheck = bool (*)(double, double, double, double);

// Takes doubles so that the REAL and INT calls can share it: both types convert exactly. The sums
// in the check cannot wrap either; x = 2147483647 with w = 1 gives 2147483648. Rounding to float
// happens once, after the check.
GpStatus addBox(GpPath* path, double x, double y, double w, double h, BoxCheck valid, BoxBuilder build) {
  return onPath(path, [&](PathData& d) {
    if (!valid(x, y, w, h)) return qv::fail(InvalidParameter);
    build(d, RectF(REAL(x), REAL(y), REAL(w), REAL(h)));
    return Ok;
  });
}

GpStatus addArcShape(GpPath* path, double x, double y, double w, double h, REAL start, REAL sweep, ArcBuilder build) {
  return onPath(path, [&](PathData& d) {
    // Angles need only be finite here; any range or direction is passed on to build unchanged.
    if (!validEllipseBox(x, y, w, h) || !allFinite(start, sweep)) return qv::fail(InvalidParameter);
    build(d, RectF(REAL(x), REAL(y), REAL(w), REAL(h)), start, sweep);
    return Ok;
  });
}

// Copy-out rule of the point and type readers: the buffer holds exactly
// the path's points (a count that differs either way is refused).
GpStatus checkReadCount(const PathData& d, const void* out, INT count) {
  // For a path of 5 points only a count of 5 passes; 4 and 6 are refused. Because zero is refused
  // too, an empty path cannot be read at all, so callers should skip the read when the count is 0.
  if (!out || count <= 0 || size_t(count) != d.size()) return qv::fail(InvalidParameter);
  return Ok;
}

// Largest stretch of the matrix's linear part (its larger singular value).
double maxStretch(const Matrix2D& m) {
  // With singular values a and b, s is a² + b² and the determinant is ±ab, so disc is (a² - b²)²
  // and the result is the larger of the two. Scaling by 3 and 2 gives s = 13, det = 6, disc = 169
  // - 144 = 25, and sqrt((13 + 5) / 2) = 3.
  double s = m.m11 * m.m11 + m.m12 * m.m12 + m.m21 * m.m21 + m.m22 * m.m22;
  double det = m.determinant();
  // When both stretches are equal, as in a pure rotation, rounding can push the difference just
  // below zero; without the clamp the square root would be NaN.
  double disc = std::max(0.0, s * s - 4 * det * det);
  return std::sqrt((s + std::sqrt(disc)) / 2);
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipCreatePath(GpFillMode brushMode, GpPath** path) {
  return guarded([&] {
    if (!path || !validFillMode(brushMode)) return qv::fail(InvalidParameter);
    return publish(std::make_unique<PathObject>(brushMode), path);
  });
}

GpStatus WINGDIPAPI GdipClonePath(GpPath* path, GpPath** clonePath) {
  return onPath(path, [&](PathData& d) {
    if (!clonePath) return qv::fail(InvalidParameter);
    return publish(std::make_unique<PathObject>(d), clonePath);
  });
}

GpStatus WINGDIPAPI GdipResetPath(GpPath* path) {
  return onPath(path, [](PathData& d) {
    d.reset();
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipSetPathFillMode(GpPath* path, GpFillMode fillmode) {
  return onPath(path, [&](PathData& d) {
    if (!validFillMode(fillmode)) return qv::fail(InvalidParameter);
    d.fillMode = fillmode;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetPathFillMode(GpPath* path, GpFillMode* fillmode) {
  return onPath(path, [&](PathData& d) {
    if (!fillmode) return qv::fail(InvalidParameter);
    *fillmode = d.fillMode;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) {
  // Passing the ends as a two-point array gives a single line the same finiteness test as the
  // array calls.
  PointF pts[2] = {PointF(x1, y1), PointF(x2, y2)};
  return addArray(path, pts, 2, lineCount, path::addLines);
}

GpStatus WINGDIPAPI GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2) {
  return GdipAddPathLine(path, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
}

// A single point is accepted, as lineCount asks for one or more.
GpStatus WINGDIPAPI GdipAddPathLine2(GpPath* path, GDIPCONST GpPointF* points, INT count) {
  return addArray(path, points, count, lineCount, path::addLines);
}

GpStatus WINGDIPAPI GdipAddPathLine2I(GpPath* path, GDIPCONST GpPoint* points, INT count) {
  return addArrayI(path, points, count, lineCount, path::addLines);
}

GpStatus WINGDIPAPI GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4,
                                      REAL y4) {
  // Start, two control points and end: the smallest count bezierCount accepts.
  PointF pts[4] = {PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4)};
  return addArray(path, pts, 4, bezierCount, path::addBeziers);
}

GpStatus WINGDIPAPI GdipAddPathBezierI(GpPath* path, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4) {
  return GdipAddPathBezier(path, REAL(x1), REAL(y1), REAL(x2), REAL(y2), REAL(x3), REAL(y3), REAL(x4), REAL(y4));
}

// Neighbouring curves share an end point, so 4 points make one curve and 7 make two, while 5 or 6
// are refused.
GpStatus WINGDIPAPI GdipAddPathBeziers(GpPath* path, GDIPCONST GpPointF* points, INT count) {
  return addArray(path, points, count, bezierCount, path::addBeziers);
}

GpStatus WINGDIPAPI GdipAddPathBeziersI(GpPath* path, GDIPCONST GpPoint* points, INT count) {
  return addArrayI(path, points, count, bezierCount, path::addBeziers);
}

GpStatus WINGDIPAPI GdipAddPathPolygon(GpPath* path, GDIPCONST GpPointF* points, INT count) {
  return addArray(path, points, count, polygonCount, path::addPolygon);
}

GpStatus WINGDIPAPI GdipAddPathPolygonI(GpPath* path, GDIPCONST GpPoint* points, INT count) {
  return addArrayI(path, points, count, polygonCount, path::addPolygon);
}

GpStatus WINGDIPAPI GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  return addBox(path, x, y, width, height, validRect, path::addRectangle);
}

// Goes to addBox directly rather than through the REAL call, so validRect sees the exact integers
// and not values already rounded to float.
GpStatus WINGDIPAPI GdipAddPathRectangleI(GpPath* path, INT x, INT y, INT width, INT height) {
  return addBox(path, x, y, width, height, validRect, path::addRectangle);
}

GpStatus WINGDIPAPI GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  return addBox(path, x, y, width, height, validEllipseBox, path::addEllipse);
}

GpStatus WINGDIPAPI GdipAddPathEllipseI(GpPath* path, INT x, INT y, INT width, INT height) {
  return addBox(path, x, y, width, height, validEllipseBox, path::addEllipse);
}

GpStatus WINGDIPAPI GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                                   REAL sweepAngle) {
  return addArcShape(path, x, y, width, height, startAngle, sweepAngle, path::addArc);
}

GpStatus WINGDIPAPI GdipAddPathArcI(GpPath* path, INT x, INT y, INT width, INT height, REAL startAngle,
                                    REAL sweepAngle) {
  return addArcShape(path, x, y, width, height, startAngle, sweepAngle, path::addArc);
}

// Passes the same checks as an arc; only the builder differs.
GpStatus WINGDIPAPI GdipAddPathPie(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                                   REAL sweepAngle) {
  return addArcShape(path, x, y, width, height, startAngle, sweepAngle, path::addPie);
}

GpStatus WINGDIPAPI GdipAddPathPieI(GpPath* path, INT x, INT y, INT width, INT height, REAL startAngle,
                                    REAL sweepAngle) {
  return addArcShape(path, x, y, width, height, startAngle, sweepAngle, path::addPie);
}

GpStatus WINGDIPAPI GdipStartPathFigure(GpPath* path) {
  return onPath(path, [](PathData& d) {
    path::startFigure(d);
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipClosePathFigure(GpPath* path) {
  return onPath(path, [](PathData& d) {
    path::closeFigure(d);
    return Ok;
  });
}

// Call this before GdipGetPathPoints or GdipGetPathTypes, which accept exactly this count, and
// again after any change to the path.
GpStatus WINGDIPAPI GdipGetPointCount(GpPath* path, INT* count) {
  return onPath(path, [&](PathData& d) {
    if (!count) return qv::fail(InvalidParameter);
    *count = INT(d.size());
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetPathPoints(GpPath* path, GpPointF* points, INT count) {
  return onPath(path, [&](PathData& d) {
    GpStatus s = checkReadCount(d, points, count);
    if (s != Ok) return s;
    std::copy(d.points.begin(), d.points.end(), points);
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetPathTypes(GpPath* path, BYTE* types, INT count) {
  return onPath(path, [&](PathData& d) {
    GpStatus s = checkReadCount(d, types, count);
    if (s != Ok) return s;
    // The copy is as long as d.types, but the caller's count was compared with d.size(), so types
    // and points must keep equal lengths or this would overrun the buffer.
    std::copy(d.types.begin(), d.types.end(), types);
    return Ok;
  });
}

// Measures the stored points after the matrix, Bézier control points included, so the box can be
// larger than the curve itself. Matrix and pen are both optional.
GpStatus WINGDIPAPI GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, GDIPCONST GpMatrix* matrix,
                                           GDIPCONST GpPen* pen) {
  return onPath(path, [&](PathData& d) {
    const MatrixObject* m = matrix ? lookup<MatrixObject>(matrix) : nullptr;
    const PenObject* p = pen ? lookup<PenObject>(pen) : nullptr;
    // m and p are also null when the argument was left out, so only a handle that was given but
    // not found counts as an error.
    if (!bounds || (matrix && !m) || (pen && !p)) return qv::fail(InvalidParameter);
    // Returning here keeps the pen from widening the box of a path that has no points.
    if (d.empty()) {
      *bounds = RectF();
      return Ok;
    }
    Matrix2D t = m ? m->m : Matrix2D();
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (size_t i = 0; i < d.size(); ++i) {
      double x, y;
      t.apply(d.points[i].X, d.points[i].Y, &x, &y);
      // The first point seeds all four edges. Starting from the zeros instead would pull the
      // origin into the box, turning a path from x = 5 to 9 into 0 to 9.
      if (i == 0 || x < x0) x0 = x;
      if (i == 0 || y < y0) y0 = y;
      if (i == 0 || x > x1) x1 = x;
      if (i == 0 || y > y1) y1 = y;
    }
    // A pen reaches half its width beyond the points, stretched as the
    // matrix stretches it (joins and caps may reach further).
    if (p) {
      // The larger stretch is used on both axes. A pen of width 4 under a scaling by 3 and 2 gives
      // 4 / 2 * 3 = 6 on every side, so a box 10 wide becomes 22 wide.
      double half = std::fabs(double(p->width)) / 2 * maxStretch(t);
      x0 -= half, y0 -= half, x1 += half, y1 += half;
    }
    // The matrix or pen can carry finite points out of float range, and the size can overflow even
    // when the edges fit: -3e38 to 3e38 is 6e38 wide. NaN fails the test too, and bounds is not
    // written in these cases.
    if (!fitsFloat(x0) || !fitsFloat(y0) || !fitsFloat(x1 - x0) || !fitsFloat(y1 - y0))
      return qv::fail(Gdiplus::ValueOverflow);
    *bounds = RectF(REAL(x0), REAL(y0), REAL(x1 - x0), REAL(y1 - y0));
    return Ok;
  });
}

}  // extern "C"
