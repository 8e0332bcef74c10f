// Flattening of paths into polylines in the target space. A cubic is
// transformed first (affine maps keep Béziers Béziers) and cut into n equal
// parameter steps, n taken from its control polygon so that the chord error
// is below the tolerance there: on a step of length 1/n the distance
// between the curve and its chord is at most |B''|max / (8 n^2), and
// |B''| <= 6 * max(|p0 - 2p1 + p2|, |p1 - 2p2 + p3|).
#include "gdiplus/geometry/flatten.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace qv {

namespace {

constexpr uint8_t kTypeMask = Gdiplus::PathPointTypePathTypeMask;
constexpr uint8_t kStart = Gdiplus::PathPointTypeStart;
constexpr uint8_t kBezier = Gdiplus::PathPointTypeBezier;
constexpr uint8_t kClose = Gdiplus::PathPointTypeCloseSubpath;
// Bounds the work per curve: enough for a quarter-pixel error on curves far
// larger than any surface, small enough that a huge curve cannot exhaust
// memory.
constexpr int kMaxSegments = 1 << 13;

class Flattener {
 public:
  Flattener(const Matrix2D& m, double tolerance, Contours* out) : m_(m), tolerance_(tolerance), out_(out) {}

  void run(const PathData& path) {
    const size_t n = std::min(path.points.size(), path.types.size());
    if (out_->points.empty()) out_->points.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      uint8_t type = path.types[i];
      if (!open_ || (type & kTypeMask) == kStart) {
        finishFigure(false);
        beginFigure(map(path.points[i]));
      } else if (isCurve(path, i, n)) {
        cubic(map(path.points[i]), map(path.points[i + 1]), map(path.points[i + 2]));
        i += 2;
        type = path.types[i];
      } else {
        // Lines, and curve runs cut short, go straight to the point.
        append(map(path.points[i]));
      }
      if (type & kClose) finishFigure(true);
    }
    finishFigure(false);
  }

 private:
  // A curve is three Bézier points, the first two not closing the figure.
  static bool isCurve(const PathData& path, size_t i, size_t n) {
    if (i + 2 >= n) return false;
    for (size_t k = i; k < i + 3; ++k)
      if ((path.types[k] & kTypeMask) != kBezier) return false;
    return !(path.types[i] & kClose) && !(path.types[i + 1] & kClose);
  }

  PointD map(const Gdiplus::PointF& p) const {
    PointD r;
    m_.apply(p.X, p.Y, &r.x, &r.y);
    return r;
  }

  void append(PointD p) {
    if (out_->points.size() >= std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
    out_->points.push_back(p);
    current_ = p;
  }

  void beginFigure(PointD p) {
    begin_ = uint32_t(out_->points.size());
    open_ = true;
    append(p);
  }

  void finishFigure(bool closed) {
    if (!open_) return;
    out_->figures.push_back({begin_, uint32_t(out_->points.size()), closed});
    open_ = false;
  }

  int segmentsFor(PointD p0, PointD p1, PointD p2, PointD p3) const {
    double ax = p0.x - 2 * p1.x + p2.x, ay = p0.y - 2 * p1.y + p2.y;
    double bx = p1.x - 2 * p2.x + p3.x, by = p1.y - 2 * p2.y + p3.y;
    double curvature = std::max(std::hypot(ax, ay), std::hypot(bx, by));
    double n = std::sqrt(0.75 * curvature / tolerance_);
    // Non-finite geometry gets its end point only; devices refuse it.
    if (!std::isfinite(n)) return 1;
    return int(std::min(std::floor(n) + 1, double(kMaxSegments)));
  }

  void cubic(PointD p1, PointD p2, PointD p3) {
    PointD p0 = current_;
    int n = segmentsFor(p0, p1, p2, p3);
    // Offsets from the first point: the Bernstein weights do not sum to
    // exactly 1 in floating point, and weighting the points themselves
    // would move a curve along a pixel edge (all its x equal) off that edge.
    const PointD d1{p1.x - p0.x, p1.y - p0.y}, d2{p2.x - p0.x, p2.y - p0.y}, d3{p3.x - p0.x, p3.y - p0.y};
    for (int i = 1; i < n; ++i) {
      double t = double(i) / n, s = 1 - t;
      double b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
      append({p0.x + (b * d1.x + c * d2.x + d * d3.x), p0.y + (b * d1.y + c * d2.y + d * d3.y)});
    }
    append(p3);
  }

  const Matrix2D& m_;
  double tolerance_;
  Contours* out_;
  bool open_ = false;
  uint32_t begin_ = 0;
  PointD current_{0, 0};
};

}  // namespace

void flattenPath(const PathData& path, const Matrix2D& m, double tolerance, Contours* out) {
  if (!(tolerance > 0) || !std::isfinite(tolerance)) tolerance = kFlatness;
  Flattener(m, tolerance, out).run(path);
}

}  // namespace qv
