// Path building in the point-and-type model. Curves are stored as cubic
// Béziers; arcs are split into pieces of at most a quarter turn of the
// ellipse's parameter, so that their points read back as the platform's
// callers expect. Work is done in double and stored as float.
#include "gdiplus/geometry/path_builder.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace qv::path {

using Gdiplus::PointF;

namespace {

constexpr uint8_t kStart = Gdiplus::PathPointTypeStart;
constexpr uint8_t kLine = Gdiplus::PathPointTypeLine;
constexpr uint8_t kBezier = Gdiplus::PathPointTypeBezier;
constexpr uint8_t kClose = Gdiplus::PathPointTypeCloseSubpath;
constexpr double kDegree = M_PI / 180.0;

// Most points one arc adds: its join point and four cubic pieces.
constexpr size_t kMaxArcPoints = 13;

// Refuses growth past the path limit and reserves room (growing
// geometrically) before anything is added, so that a failing call leaves
// the path as it was.
void makeRoom(PathData& p, size_t more) {
  if (more > kMaxPoints || p.size() > kMaxPoints - more) throw std::bad_alloc();
  size_t need = p.size() + more;
  if (need > p.points.capacity()) p.points.reserve(std::max(need, 2 * p.points.capacity()));
  if (need > p.types.capacity()) p.types.reserve(std::max(need, 2 * p.types.capacity()));
}

void push(PathData& p, PointF pt, uint8_t type) {
  p.points.push_back(pt);
  p.types.push_back(type);
}

// The first point of a call: a new figure starts there, or the current
// figure gets a line to it (none when it is the current point already).
void joinTo(PathData& p, PointF pt) {
  if (p.startNewFigure || p.empty()) {
    push(p, pt, kStart);
    p.startNewFigure = false;
    return;
  }
  if (p.points.back().Equals(pt)) return;
  push(p, pt, kLine);
}

// Starts a figure that the caller closes when done.
void beginClosedFigure(PathData& p) { p.startNewFigure = true; }

// The ellipse inscribed in a box, with the box normalised so that a
// negative width or height describes the same ellipse.
struct Ellipse {
  double cx, cy, rx, ry;
  explicit Ellipse(const Gdiplus::RectF& box) {
    double x = box.X, y = box.Y, w = box.Width, h = box.Height;
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    rx = w / 2;
    ry = h / 2;
    cx = x + rx;
    cy = y + ry;
  }
  PointF at(double t) const { return PointF(float(cx + rx * std::cos(t)), float(cy + ry * std::sin(t))); }
  // Parameter of the point whose ray from the centre has angle theta
  // (radians). The difference to theta stays within a quarter turn, so
  // wrapping it keeps the result continuous and monotonic in theta, and a
  // full turn of theta is a full turn of the parameter.
  // A box of zero width or height collapses the ellipse to a line, where
  // every ray but the axis' own meets it at the centre; there the parameter
  // is the angle itself, so an arc runs along that line from the start
  // angle's point to the end angle's, point for point as the ellipse does.
  double parameterOf(double theta) const {
    if (rx == 0 || ry == 0) return theta;
    double d = std::atan2(rx * std::sin(theta), ry * std::cos(theta)) - theta;
    d = std::remainder(d, 2 * M_PI);
    return theta + d;
  }
};

// Cubic pieces of the arc from parameter t0 to t1 (|t1 - t0| <= 2 pi),
// each spanning at most a quarter turn; the first point joins the figure.
void appendArcPieces(PathData& p, const Ellipse& e, double t0, double t1) {
  double span = t1 - t0;
  // The small allowance keeps an exact quarter turn in one piece despite
  // rounding in the angle conversion.
  int n = int(std::ceil(std::fabs(span) / (M_PI / 2) - 1e-9));
  n = std::clamp(n, 1, 4);
  double h = span / n;
  double k = 4.0 / 3.0 * std::tan(h / 4);
  joinTo(p, e.at(t0));
  double a = t0;
  for (int i = 0; i < n; ++i) {
    double b = i + 1 == n ? t1 : t0 + (i + 1) * h;
    double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    double x0 = e.cx + e.rx * ca, y0 = e.cy + e.ry * sa;
    double x3 = e.cx + e.rx * cb, y3 = e.cy + e.ry * sb;
    push(p, PointF(float(x0 - k * e.rx * sa), float(y0 + k * e.ry * ca)), kBezier);
    push(p, PointF(float(x3 + k * e.rx * sb), float(y3 - k * e.ry * cb)), kBezier);
    push(p, PointF(float(x3), float(y3)), kBezier);
    a = b;
  }
}

// An arc given by the angles of its end points, sweep clamped to a turn.
// A zero sweep is the single point at the start angle.
void appendArc(PathData& p, const Gdiplus::RectF& box, double startDeg, double sweepDeg) {
  Ellipse e(box);
  sweepDeg = std::clamp(sweepDeg, -360.0, 360.0);
  // Reducing the start first keeps the sweep exact for huge start angles.
  double theta0 = std::fmod(startDeg, 360.0) * kDegree;
  double t0 = e.parameterOf(theta0);
  if (sweepDeg == 0) {
    joinTo(p, e.at(t0));
    return;
  }
  double t1 = std::fabs(sweepDeg) == 360.0 ? t0 + std::copysign(2 * M_PI, sweepDeg)
                                           : e.parameterOf(theta0 + sweepDeg * kDegree);
  appendArcPieces(p, e, t0, t1);
}

void markClosed(PathData& p) {
  if (!p.startNewFigure && !p.empty()) p.types.back() |= kClose;
  p.startNewFigure = true;
}

}  // namespace

void addLines(PathData& p, const PointF* pts, int count) {
  if (count <= 0) return;
  makeRoom(p, size_t(count));
  joinTo(p, pts[0]);
  for (int i = 1; i < count; ++i) push(p, pts[i], kLine);
}

void addBeziers(PathData& p, const PointF* pts, int count) {
  if (count < 4) return;
  int curves = (count - 1) / 3;
  makeRoom(p, 1 + 3 * size_t(curves));
  joinTo(p, pts[0]);
  for (int i = 1; i <= 3 * curves; ++i) push(p, pts[i], kBezier);
}

void addArc(PathData& p, const Gdiplus::RectF& box, float startAngle, float sweepAngle) {
  makeRoom(p, kMaxArcPoints);
  appendArc(p, box, startAngle, sweepAngle);
}

void addRectangle(PathData& p, const Gdiplus::RectF& r) {
  makeRoom(p, 4);
  beginClosedFigure(p);
  float right = float(double(r.X) + r.Width), bottom = float(double(r.Y) + r.Height);
  joinTo(p, PointF(r.X, r.Y));
  push(p, PointF(right, r.Y), kLine);
  push(p, PointF(right, bottom), kLine);
  push(p, PointF(r.X, bottom), kLine);
  markClosed(p);
}

void addEllipse(PathData& p, const Gdiplus::RectF& box) {
  makeRoom(p, kMaxArcPoints);
  beginClosedFigure(p);
  Ellipse e(box);
  // Four quarter pieces from the rightmost point, clockwise on screen.
  appendArcPieces(p, e, 0, 2 * M_PI);
  markClosed(p);
}

void addPie(PathData& p, const Gdiplus::RectF& box, float startAngle, float sweepAngle) {
  makeRoom(p, 1 + kMaxArcPoints);
  beginClosedFigure(p);
  Ellipse e(box);
  joinTo(p, PointF(float(e.cx), float(e.cy)));
  appendArc(p, box, startAngle, sweepAngle);
  markClosed(p);
}

void addPolygon(PathData& p, const PointF* pts, int count) {
  if (count <= 0) return;
  makeRoom(p, size_t(count));
  beginClosedFigure(p);
  joinTo(p, pts[0]);
  for (int i = 1; i < count; ++i) push(p, pts[i], kLine);
  markClosed(p);
}

void closeFigure(PathData& p) { markClosed(p); }

void startFigure(PathData& p) { p.startNewFigure = true; }

Gdiplus::RectF bounds(const PathData& p) {
  if (p.empty()) return Gdiplus::RectF();
  float x0 = p.points[0].X, y0 = p.points[0].Y, x1 = x0, y1 = y0;
  for (const PointF& q : p.points) {
    x0 = std::min(x0, q.X);
    y0 = std::min(y0, q.Y);
    x1 = std::max(x1, q.X);
    y1 = std::max(y1, q.Y);
  }
  return Gdiplus::RectF(x0, y0, float(double(x1) - x0), float(double(y1) - y0));
}

}  // namespace qv::path
