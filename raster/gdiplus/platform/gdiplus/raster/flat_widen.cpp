// Flat API: widening a path into the outline its stroke paints.
//
// The path is mapped by the matrix first (which leaves the pen alone) and
// stroked in the mapped space, where the pen's width counts in path units
// and a pen narrower than one unit strokes one unit wide, as the raster
// device strokes on its pixels; the outline replaces the path as closed
// polygons with the winding fill mode. Filling the widened path through an
// identity transform paints what stroking the path paints.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/flat_support.h"
#include "geometry/matrix_object.h"
#include "geometry/path_builder.h"
#include "geometry/path_object.h"
#include "paint/pen_object.h"
#include "raster/raster.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

// Finer flatness than this only multiplies points.
constexpr double kFinestFlatness = 1e-3;

// The outline as path figures; the path is left alone when that fails.
GpStatus replaceByOutline(PathData& path, const Contours& outline) {
  if (outline.points.size() > path::kMaxPoints) return Gdiplus::OutOfMemory;
  for (const PointD& p : outline.points)
    if (std::fabs(p.x) > FLT_MAX || std::fabs(p.y) > FLT_MAX) return Gdiplus::ValueOverflow;
  PathData widened;
  widened.fillMode = Gdiplus::FillModeWinding;
  widened.points.reserve(outline.points.size());
  widened.types.reserve(outline.points.size());
  for (const Contours::Figure& f : outline.figures) {
    if (f.end - f.begin < 2) continue;
    for (uint32_t i = f.begin; i < f.end; ++i) {
      widened.points.push_back(Gdiplus::PointF(float(outline.points[i].x), float(outline.points[i].y)));
      widened.types.push_back(i == f.begin ? uint8_t(Gdiplus::PathPointTypeStart) : uint8_t(Gdiplus::PathPointTypeLine));
    }
    widened.types.back() |= uint8_t(Gdiplus::PathPointTypeCloseSubpath);
  }
  widened.startNewFigure = true;
  path = std::move(widened);
  return Ok;
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipWidenPath(GpPath* nativePath, GpPen* pen, GpMatrix* matrix, REAL flatness) {
  return guarded([&]() -> GpStatus {
    PathObject* path = lookup<PathObject>(nativePath);
    PenObject* p = lookup<PenObject>(pen);
    if (!path || !p) return InvalidParameter;
    Matrix2D m;
    if (matrix) {
      MatrixObject* mo = lookup<MatrixObject>(matrix);
      if (!mo) return InvalidParameter;
      m = mo->m;
    }
    if (!isFiniteNumber(flatness) || flatness < 0) return InvalidParameter;
    if (path->data.empty()) return Ok;
    raster::ScratchContours outline;
    GpStatus s = raster::strokeOutline(path->data, m, raster::strokeStyleOf(*p), Matrix2D(),
                                       std::max(double(flatness), kFinestFlatness), &*outline);
    if (s != Ok) return s;
    return replaceByOutline(path->data, *outline);
  });
}

}  // extern "C"
