// Stroke outlines: the path flattened in pen space, stroked there, and the
// outline mapped to the device.
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/thread_scratch.h"
#include "gdiplus/core/failure.h"
#include "gdiplus/raster/dasher.h"
#include "gdiplus/raster/fill_internal.h"
#include "gdiplus/raster/pen_space.h"
#include "gdiplus/raster/raster.h"
#include "gdiplus/raster/stroker.h"

namespace qv::raster {

namespace {

// Round joins and caps of a pen this many pen units wide times the
// approximation scale get a few thousand vertices per circle at most.
constexpr double kMaxArcDetail = 2e6;

// A stroke with more dashes than this is drawn solid: its dashes would be
// far finer than its pixels.
constexpr size_t kMaxDashes = size_t(1) << 22;

// Widened paths hold float points. The outline is rounded to float where
// it is computed, so that filling a widened path paints what stroking the
// same path paints; coordinates too large for that are left alone.
double asFloat(double v) { return std::fabs(v) < 1e30 ? double(float(v)) : v; }

}  // namespace

Gdiplus::Status strokeOutline(const PathData& path, const Matrix2D& pre, const StrokeStyle& style,
                              const Matrix2D& toDevice, double tolerance, Contours* outline) {
  if (!(tolerance > 0) || !std::isfinite(tolerance)) tolerance = kFlatness;
  if (!pre.isFinite() || !toDevice.isFinite()) return qv::fail(Gdiplus::InvalidParameter);
  PenSpace ps = penSpaceFor(toDevice, style.width);
  const double stretch = ps.stretch > 1e-300 ? ps.stretch : 1.0;

  ScratchContours centre;
  flattenPath(path, pre.then(ps.toPen), tolerance / stretch, &*centre);
  Bounds bounds;
  Gdiplus::Status s = measurePoints(centre->points.data(), centre->points.size(), &bounds);
  if (s != Gdiplus::Ok) return s;

  StrokeStyle penStyle = style;
  penStyle.width = ps.width;
  // Arcs within half the flattening tolerance on the device.
  double approximation = std::min(stretch * 0.25 / tolerance, kMaxArcDetail / ps.width);
  const size_t first = outline->points.size();
  if (style.dashed()) {
    ScratchContours dashes;
    struct Ends;
    std::vector<uint8_t>& ends = threadScratch<std::vector<uint8_t>, Ends>();
    ends.clear();
    if (dashFigures(*centre, style.dashes, style.dashCount, ps.width, style.dashOffset, kMaxDashes, &*dashes, &ends))
      strokeFigures(*dashes, penStyle, approximation, outline, ends.data());
    else
      strokeFigures(*centre, penStyle, approximation, outline);
  } else {
    strokeFigures(*centre, penStyle, approximation, outline);
  }
  for (size_t i = first; i < outline->points.size(); ++i) {
    PointD& p = outline->points[i];
    ps.toDevice.apply(asFloat(p.x), asFloat(p.y), &p.x, &p.y);
  }
  return Gdiplus::Ok;
}

}  // namespace qv::raster
