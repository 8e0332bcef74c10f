// Flat API: shapes given by their points (lines, polylines, polygons) and
// paths, in REAL and INT coordinates.
//
// A line needs two points and a polygon three: fewer, a negative count or
// no array is InvalidParameter, as are non-finite coordinates and unknown
// fill modes.
#include <type_traits>

#include "gdiplus/core/failure.h"
#include "gdiplus/device/flat_draw_support.h"
#include "gdiplus/geometry/path_builder.h"
#include "gdiplus/geometry/path_object.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;
using Gdiplus::PointF;

namespace {

bool validFillMode(GpFillMode m) { return m == Gdiplus::FillModeAlternate || m == Gdiplus::FillModeWinding; }

// The points as REAL, converted into a thread's scratch buffer when given
// as INT; null when one is not finite.
template <class P>
const PointF* realPoints(const P* pts, INT count, BorrowedBuffer<PointF>& buffer) {
  if constexpr (std::is_same_v<P, PointF>) {
    for (INT i = 0; i < count; ++i)
      if (!isFiniteNumber(pts[i].X) || !isFiniteNumber(pts[i].Y)) return nullptr;
    return pts;
  } else {
    buffer->reserve(size_t(count));
    for (INT i = 0; i < count; ++i) buffer->push_back(PointF(REAL(pts[i].X), REAL(pts[i].Y)));
    return buffer->data();
  }
}

template <class P>
GpStatus drawLines(GpGraphics* graphics, GpPen* pen, const P* pts, INT count) {
  return withPenOn(graphics, pen, [&](GraphicsObject& g, PenObject& p) -> GpStatus {
    if (!pts || count < 2) return qv::fail(InvalidParameter);
    BorrowedBuffer<PointF> buffer;
    const PointF* real = realPoints(pts, count, buffer);
    if (!real) return qv::fail(InvalidParameter);
    ScratchPath path;
    path::addLines(*path, real, count);
    return strokeOn(g, *path, p);
  });
}

template <class P>
GpStatus fillPolygon(GpGraphics* graphics, GpBrush* brush, const P* pts, INT count, GpFillMode mode) {
  return withBrushOn(graphics, brush, [&](GraphicsObject& g, BrushObject& b) -> GpStatus {
    if (!pts || count < 3 || !validFillMode(mode)) return qv::fail(InvalidParameter);
    BorrowedBuffer<PointF> buffer;
    const PointF* real = realPoints(pts, count, buffer);
    if (!real) return qv::fail(InvalidParameter);
    ScratchPath path;
    path::addPolygon(*path, real, count);
    (*path).fillMode = mode;
    return fillOn(g, *path, b);
  });
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  const PointF pts[2] = {PointF(x1, y1), PointF(x2, y2)};
  return drawLines(graphics, pen, pts, 2);
}

GpStatus WINGDIPAPI GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
  const GpPoint pts[2] = {GpPoint(x1, y1), GpPoint(x2, y2)};
  return drawLines(graphics, pen, pts, 2);
}

GpStatus WINGDIPAPI GdipDrawLines(GpGraphics* graphics, GpPen* pen, GDIPCONST GpPointF* points, INT count) {
  return drawLines(graphics, pen, points, count);
}

GpStatus WINGDIPAPI GdipDrawLinesI(GpGraphics* graphics, GpPen* pen, GDIPCONST GpPoint* points, INT count) {
  return drawLines(graphics, pen, points, count);
}

GpStatus WINGDIPAPI GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, GDIPCONST GpPointF* points, INT count,
                                    GpFillMode fillMode) {
  return fillPolygon(graphics, brush, points, count, fillMode);
}

GpStatus WINGDIPAPI GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, GDIPCONST GpPoint* points, INT count,
                                     GpFillMode fillMode) {
  return fillPolygon(graphics, brush, points, count, fillMode);
}

// Paths are drawn as they are; their points were checked when added, and
// are checked again in case a transform took them out of range.
GpStatus WINGDIPAPI GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) {
  return withBrushOn(graphics, brush, [&](GraphicsObject& g, BrushObject& b) -> GpStatus {
    PathObject* p = lookup<PathObject>(path);
    return p ? fillOn(g, p->data, b) : qv::fail(InvalidParameter);
  });
}

GpStatus WINGDIPAPI GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path) {
  return withPenOn(graphics, pen, [&](GraphicsObject& g, PenObject& pn) -> GpStatus {
    PathObject* p = lookup<PathObject>(path);
    return p ? strokeOn(g, p->data, pn) : qv::fail(InvalidParameter);
  });
}

}  // extern "C"
