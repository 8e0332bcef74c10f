// Rectangles, rounded rectangles, ellipses, polygons, polylines and lines.
//
// Each operation is one platform call on the caller's integer geometry,
// unchanged; the rounded rectangle is a path of four arcs. Fills run under
// the fill anti-alias flag (RunFill). A missing surface, brush or pen draws
// nothing and records nothing: fills and outlines answer false, lines true.
// Missing geometry (a null rectangle or point) is refused into the surface's
// last status.
#include <algorithm>
#include <iterator>

#include "facade/qvgdiplus_impl.h"
#include "facade/shape_geometry.h"

using Gdiplus::Brush;
using Gdiplus::Graphics;
using Gdiplus::Ok;
using Gdiplus::Pen;
using Gdiplus::Point;
using Gdiplus::REAL;
using Gdiplus::Rect;
using Gdiplus::Status;

namespace qvfacade {

bool AddRoundRectFigure(Gdiplus::GraphicsPath& path, const Rect& rect, int cornerWidth, int cornerHeight) {
  const REAL rx = 0.5f * static_cast<REAL>(std::min(cornerWidth, rect.Width));
  const REAL ry = 0.5f * static_cast<REAL>(std::min(cornerHeight, rect.Height));
  const REAL x = static_cast<REAL>(rect.X);
  const REAL y = static_cast<REAL>(rect.Y);
  const REAL w = static_cast<REAL>(rect.Width);
  const REAL h = static_cast<REAL>(rect.Height);
  const REAL boxW = 2 * rx;
  const REAL boxH = 2 * ry;
  const REAL right = x + w - boxW;   // left edge of the right-hand corner boxes
  const REAL bottom = y + h - boxH;  // top edge of the lower corner boxes
  // One figure: each arc is joined to the one before by a straight edge
  // (GdipAddPathArc, then GdipClosePathFigure).
  const Status statuses[] = {
      path.AddArc(right, y, boxW, boxH, 270.0f, 90.0f),     // top right
      path.AddArc(right, bottom, boxW, boxH, 0.0f, 90.0f),  // bottom right
      path.AddArc(x, bottom, boxW, boxH, 90.0f, 90.0f),     // bottom left
      path.AddArc(x, y, boxW, boxH, 180.0f, 90.0f),         // top left
      path.CloseFigure(),
  };
  return std::all_of(std::begin(statuses), std::end(statuses), [](Status s) { return s == Ok; });
}

}  // namespace qvfacade

bool QVGdiPlusImpl::FillPolygon(const Point* points, int count, Graphics* graphics, Brush* brush) {
  if (!graphics || !brush) return false;
  // The platform checks the point list and its count.
  const Status status =
      RunFill(graphics, [&] { return graphics->FillPolygon(brush, points, count, Gdiplus::FillModeAlternate); });
  return status == Ok;
}

bool QVGdiPlusImpl::FillRect(const Rect* rect, Graphics* graphics, Brush* brush) {
  if (!graphics || !brush) return false;
  if (!rect) return qvfacade::RefuseMissingGeometry(graphics);
  const Rect r = *rect;
  const Status status = RunFill(graphics, [&] { return graphics->FillRectangle(brush, r.X, r.Y, r.Width, r.Height); });
  return status == Ok;
}

bool QVGdiPlusImpl::DrawRect(const Rect* rect, Graphics* graphics, Pen* pen) {
  if (!graphics || !pen) return false;
  if (!rect) return qvfacade::RefuseMissingGeometry(graphics);
  return graphics->DrawRectangle(pen, rect->X, rect->Y, rect->Width, rect->Height) == Ok;
}

bool QVGdiPlusImpl::DrawRoundRect(const Rect* rect, int cornerWidth, int cornerHeight, Graphics* graphics, Brush* brush,
                                  Pen* pen) {
  if (!graphics || (!brush && !pen)) return false;
  if (!rect) return qvfacade::RefuseMissingGeometry(graphics);
  // GdipCreatePath; null when the record cannot be allocated.
  Gdiplus::GraphicsPath* path = new Gdiplus::GraphicsPath(Gdiplus::FillModeAlternate);
  if (!path) return false;
  bool ok = path->lastResult == Ok;
  ok = qvfacade::AddRoundRectFigure(*path, *rect, cornerWidth, cornerHeight) && ok;
  if (brush) ok = RunFill(graphics, [&] { return graphics->FillPath(brush, path); }) == Ok && ok;
  // The outline lies over the fill's edge, drawn with the surface's own
  // anti-alias switch (the fill has put it back).
  if (pen) ok = graphics->DrawPath(pen, path) == Ok && ok;
  delete path;  // GdipDeletePath, then GdipFree
  return ok;
}

bool QVGdiPlusImpl::FillEllipse(const Rect* bounds, Graphics* graphics, Brush* brush) {
  if (!graphics || !brush) return false;
  if (!bounds) return qvfacade::RefuseMissingGeometry(graphics);
  const Rect r = *bounds;
  const Status status = RunFill(graphics, [&] { return graphics->FillEllipse(brush, r.X, r.Y, r.Width, r.Height); });
  return status == Ok;
}

bool QVGdiPlusImpl::DrawEllipse(const Rect* bounds, Graphics* graphics, Pen* pen) {
  if (!graphics || !pen) return false;
  if (!bounds) return qvfacade::RefuseMissingGeometry(graphics);
  return graphics->DrawEllipse(pen, bounds->X, bounds->Y, bounds->Width, bounds->Height) == Ok;
}

// The flag has no effect: the polyline is always open.
bool QVGdiPlusImpl::DrawPolyline(const Point* points, int count, Graphics* graphics, Pen* pen, BYTE) {
  if (!graphics || !pen) return true;
  return graphics->DrawLines(pen, points, count) == Ok;
}

bool QVGdiPlusImpl::DrawLine(int x1, int y1, int x2, int y2, Graphics* graphics, Pen* pen) {
  if (!graphics || !pen) return true;
  return graphics->DrawLine(pen, x1, y1, x2, y2) == Ok;
}

bool QVGdiPlusImpl::DrawLinePoints(const Point* from, const Point* to, Graphics* graphics, Pen* pen) {
  if (!graphics || !pen) return true;
  if (!from || !to) return qvfacade::RefuseMissingGeometry(graphics);
  return graphics->DrawLine(pen, from->X, from->Y, to->X, to->Y) == Ok;
}
