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

#include "gdiplus/core/failure.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/geometry/matrix_object.h"
#include "gdiplus/geometry/path_builder.h"
#include "gdiplus/geometry/path_object.h"
#include "gdiplus/paint/pen_object.h"
#include "gdiplus/raster/raster.h"
#include "gdiplus/raster/widened_outlines.h"
#include "gdiplus/raster_device/pen_stroke.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

// Finer flatness than this only multiplies points.
constexpr double kFinestFlatness = 1e-3;

// The outline as path figures; the path is left alone when that fails.
GpStatus replaceByOutline(PathData& path, const Contours& outline) {
  if (outline.points.size() > path::kMaxPoints) return qv::fail(Gdiplus::OutOfMemory);
  for (const PointD& p : outline.points)
    if (std::fabs(p.x) > FLT_MAX || std::fabs(p.y) > FLT_MAX) return qv::fail(Gdiplus::ValueOverflow);
  PathData widened;
  widened.fillMode = Gdiplus::FillModeWinding;
  raster::appendPolygons(outline, widened.points, widened.types);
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
    if (!path || !p) return qv::fail(InvalidParameter);
    Matrix2D m;
    if (matrix) {
      MatrixObject* mo = lookup<MatrixObject>(matrix);
      if (!mo) return qv::fail(InvalidParameter);
      m = mo->m;
    }
    if (!isFiniteNumber(flatness) || flatness < 0) return qv::fail(InvalidParameter);
    if (path->data.empty()) return Ok;
    const raster::StrokeStyle style = strokeStyleOf(*p);
    const double tolerance = std::max(double(flatness), kFinestFlatness);
    // The glyphs of a text path widen one cached glyph at a time.
    if (const OutlineRun* run = currentRun(path->data))
      if (m.isIdentity() && raster::widenRun(*run, style, tolerance, path::kMaxPoints, path->data)) return Ok;
    raster::ScratchContours outline;
    GpStatus s = raster::strokeOutline(path->data, m, style, Matrix2D(), tolerance, &*outline);
    if (s != Ok) return s;
    return replaceByOutline(path->data, *outline);
  });
}

}  // extern "C"
