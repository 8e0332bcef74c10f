// Flat API: shapes inside a box, filled and outlined: rectangles, ellipses,
// arcs and pies, in REAL and INT coordinates.
//
// Boxes with a negative width or height draw nothing and are no error, nor
// are fills of boxes with no area, nor ellipses, arcs and pies of a flat
// box; an outlined rectangle of zero width or height is the line it is.
// Non-finite numbers, and boxes whose far corner overflows a float, are
// InvalidParameter.
#include <cmath>
#include <type_traits>

#include "gdiplus/core/failure.h"
#include "gdiplus/device/flat_draw_support.h"
#include "gdiplus/geometry/path_builder.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;
using Gdiplus::RectF;

namespace {

// Turns box-shaped flat calls into fills and strokes on a Graphics. Each exported function packs
// its numbers into a RectF, converting INT ones here, and hands it to a per-shape helper that REAL
// and INT forms share. Ellipses, arcs, pies and rectangle outlines go through strokeBox or
// fillBox, which check the handles, then the numbers, then whether there is anything to draw, and
// only then have the caller's lambda build a scratch path. Filled rectangles skip the path and go
// straight to the device's fillRects.
RectF boxOf(INT x, INT y, INT w, INT h) { return RectF(REAL(x), REAL(y), REAL(w), REAL(h)); }

// Both comparisons are false for a NaN, so callers test rectIsFinite first; otherwise a NaN size
// would pass as an empty box and return Ok instead of InvalidParameter.
bool hasArea(const RectF& r) { return r.Width > 0 && r.Height > 0; }

// Angles in degrees; a start is taken modulo a turn and a sweep is at most
// one turn either way (a longer sweep draws the whole ellipse).
bool boundAngles(REAL* start, REAL* sweep) {
  // This has to come before the arithmetic: fmod of an infinity gives NaN, while fmin and fmax
  // ignore a NaN operand, so a NaN sweep would come out as 360 and draw a whole ellipse. On
  // failure both angles are left as they were. On success fmod keeps the sign, so a start of 765
  // becomes 45 and -450 becomes -90, and a sweep of 500 becomes 360.
  if (!isFiniteNumber(*start) || !isFiniteNumber(*sweep)) return false;
  *start = std::fmod(*start, 360.0f);
  *sweep = std::fmax(-360.0f, std::fmin(360.0f, *sweep));
  return true;
}

// Outlines the shape build() makes in the box. anglesOk carries the
// check of the caller's angles, answered once the handles are known good.
template <class Build>
GpStatus strokeBox(GpGraphics* graphics, GpPen* pen, const RectF& box, bool zeroSizeDraws, bool anglesOk,
                   Build&& build) {
  return withPenOn(graphics, pen, [&](GraphicsObject& g, PenObject& p) -> GpStatus {
    // Bad numbers are answered before the empty-box test, so a flat box with a non-finite angle is
    // still an error rather than a silent Ok.
    if (!anglesOk || !rectIsFinite(box)) return qv::fail(InvalidParameter);
    // Negative sizes stop here for every shape. A box 10 wide and 0 high goes on only when
    // zeroSizeDraws is set, as drawRect does.
    if (box.Width < 0 || box.Height < 0 || (!zeroSizeDraws && !hasArea(box))) return Ok;
    ScratchPath path;
    build(*path);
    return strokeOn(g, *path, p);
  });
}

template <class Build>
GpStatus fillBox(GpGraphics* graphics, GpBrush* brush, const RectF& box, bool anglesOk, Build&& build) {
  return withBrushOn(graphics, brush, [&](GraphicsObject& g, BrushObject& b) -> GpStatus {
    if (!anglesOk || !rectIsFinite(box)) return qv::fail(InvalidParameter);
    // Unlike strokeBox there is no zero-size exception, since a fill of a flat box covers nothing.
    if (!hasArea(box)) return Ok;
    ScratchPath path;
    build(*path);
    return fillOn(g, *path, b);
  });
}

GpStatus fillRect(GpGraphics* graphics, GpBrush* brush, const RectF& r) {
  return withBrushOn(graphics, brush, [&](GraphicsObject& g, BrushObject& b) -> GpStatus {
    if (!rectIsFinite(r)) return qv::fail(InvalidParameter);
    if (!hasArea(r)) return Ok;
    // The single rectangle is passed as an array of one, so the device can use its faster
    // rectangle path where the result is the same.
    return g.device->fillRects(&r, 1, b, drawContextOf(g));
  });
}

template <class R>
GpStatus fillRects(GpGraphics* graphics, GpBrush* brush, const R* rects, INT count) {
  return withBrushOn(graphics, brush, [&](GraphicsObject& g, BrushObject& b) -> GpStatus {
    // A count of zero is an error here, although a single rectangle without area is Ok.
    if (!rects || count <= 0) return qv::fail(InvalidParameter);
    const RectF* all;
    // Declared outside the branch because `all` may point into it until the device call returns.
    // REAL input is used in place and leaves it untouched.
    BorrowedBuffer<RectF> converted;
    if constexpr (std::is_same_v<R, RectF>) {
      all = rects;
    } else {
      converted->reserve(size_t(count));
      for (INT i = 0; i < count; ++i)
        converted->push_back(boxOf(rects[i].X, rects[i].Y, rects[i].Width, rects[i].Height));
      all = converted->data();
    }
    // The whole array is checked before anything is drawn, so one bad rectangle rejects the call
    // with none of the others painted.
    for (INT i = 0; i < count; ++i)
      if (!rectIsFinite(all[i])) return qv::fail(InvalidParameter);
    // Rectangles with no area are skipped by the device.
    return g.device->fillRects(all, count, b, drawContextOf(g));
  });
}

GpStatus drawRect(GpGraphics* graphics, GpPen* pen, const RectF& r) {
  // The only caller that lets zero sizes through; there are no angles, so that check is passed as
  // true.
  return strokeBox(graphics, pen, r, true, true, [&](PathData& p) { path::addRectangle(p, r); });
}

GpStatus drawEllipse(GpGraphics* graphics, GpPen* pen, const RectF& r) {
  return strokeBox(graphics, pen, r, false, true, [&](PathData& p) { path::addEllipse(p, r); });
}

GpStatus fillEllipse(GpGraphics* graphics, GpBrush* brush, const RectF& r) {
  return fillBox(graphics, brush, r, true, [&](PathData& p) { path::addEllipse(p, r); });
}

GpStatus drawArc(GpGraphics* graphics, GpPen* pen, const RectF& r, REAL start, REAL sweep) {
  // Adjusts this function's own copies of the angles. The lambda captures them by reference, which
  // holds because strokeBox runs it before returning. A failure is only carried along in ok, so
  // that a bad handle is reported ahead of a bad angle.
  bool ok = boundAngles(&start, &sweep);
  return strokeBox(graphics, pen, r, false, ok, [&](PathData& p) { path::addArc(p, r, start, sweep); });
}

GpStatus drawPie(GpGraphics* graphics, GpPen* pen, const RectF& r, REAL start, REAL sweep) {
  bool ok = boundAngles(&start, &sweep);
  return strokeBox(graphics, pen, r, false, ok, [&](PathData& p) { path::addPie(p, r, start, sweep); });
}

GpStatus fillPie(GpGraphics* graphics, GpBrush* brush, const RectF& r, REAL start, REAL sweep) {
  bool ok = boundAngles(&start, &sweep);
  return fillBox(graphics, brush, r, ok, [&](PathData& p) { path::addPie(p, r, start, sweep); });
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  return fillRect(graphics, brush, RectF(x, y, width, height));
}

GpStatus WINGDIPAPI GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  // Floats hold whole numbers exactly only up to 16777216, so larger INT coordinates may be
  // rounded on conversion: 16777217 becomes 16777216.
  return fillRect(graphics, brush, boxOf(x, y, width, height));
}

GpStatus WINGDIPAPI GdipFillRectangles(GpGraphics* graphics, GpBrush* brush, GDIPCONST GpRectF* rects, INT count) {
  return fillRects(graphics, brush, rects, count);
}

GpStatus WINGDIPAPI GdipFillRectanglesI(GpGraphics* graphics, GpBrush* brush, GDIPCONST GpRect* rects, INT count) {
  // The array and count are passed on unchecked; fillRects tests them before it reads any element.
  return fillRects(graphics, brush, rects, count);
}

GpStatus WINGDIPAPI GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return drawRect(graphics, pen, RectF(x, y, width, height));
}

GpStatus WINGDIPAPI GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
  return drawRect(graphics, pen, boxOf(x, y, width, height));
}

GpStatus WINGDIPAPI GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  return fillEllipse(graphics, brush, RectF(x, y, width, height));
}

GpStatus WINGDIPAPI GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  return fillEllipse(graphics, brush, boxOf(x, y, width, height));
}

GpStatus WINGDIPAPI GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return drawEllipse(graphics, pen, RectF(x, y, width, height));
}

GpStatus WINGDIPAPI GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
  return drawEllipse(graphics, pen, boxOf(x, y, width, height));
}

GpStatus WINGDIPAPI GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height,
                                REAL startAngle, REAL sweepAngle) {
  return drawArc(graphics, pen, RectF(x, y, width, height), startAngle, sweepAngle);
}

GpStatus WINGDIPAPI GdipDrawArcI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL startAngle,
                                 REAL sweepAngle) {
  return drawArc(graphics, pen, boxOf(x, y, width, height), startAngle, sweepAngle);
}

GpStatus WINGDIPAPI GdipDrawPie(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height,
                                REAL startAngle, REAL sweepAngle) {
  return drawPie(graphics, pen, RectF(x, y, width, height), startAngle, sweepAngle);
}

GpStatus WINGDIPAPI GdipDrawPieI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL startAngle,
                                 REAL sweepAngle) {
  return drawPie(graphics, pen, boxOf(x, y, width, height), startAngle, sweepAngle);
}

GpStatus WINGDIPAPI GdipFillPie(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height,
                                REAL startAngle, REAL sweepAngle) {
  return fillPie(graphics, brush, RectF(x, y, width, height), startAngle, sweepAngle);
}

GpStatus WINGDIPAPI GdipFillPieI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height,
                                 REAL startAngle, REAL sweepAngle) {
  // Only the box is converted from INT; the angles are REAL in both forms and are bounded in
  // fillPie.
  return fillPie(graphics, brush, boxOf(x, y, width, height), startAngle, sweepAngle);
}

}  // extern "C"
