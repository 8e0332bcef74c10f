// Arcs and pies given by a bounding rectangle and two radial end points, and
// VectorAngle, the direction of a vector on which their angles rest.
//
// The host's curve runs counter-clockwise on the screen from the direction
// of its start point to that of its end point; the platform sweeps clockwise
// from a start angle. So the platform's start is the direction of the
// host's end point, and the sweep runs on to the direction of its start
// point.
#include <cmath>
#include <cstdint>

#include "facade/qvgdiplus_impl.h"
#include "facade/shape_geometry.h"

using Gdiplus::Graphics;
using Gdiplus::Ok;
using Gdiplus::Point;
using Gdiplus::REAL;
using Gdiplus::Rect;

namespace qvfacade {

ArcAngles ConvertArcAngles(QVGdiPlus& facade, const Rect& bounds, const Point& first, const Point& second, bool swap) {
  // The centre in whole pixels (the division truncates, so an odd size puts
  // it half a pixel early); the radii keep their halves. 64-bit sums keep
  // extreme rectangles and points from overflowing.
  const int64_t cx = int64_t(bounds.X) + bounds.Width / 2;
  const int64_t cy = int64_t(bounds.Y) + bounds.Height / 2;
  const double rx = double(int64_t(bounds.X) + bounds.Width - bounds.X) * 0.5;
  const double ry = double(int64_t(bounds.Y) + bounds.Height - bounds.Y) * 0.5;
  // Scaling each component by the other axis's radius turns a point's
  // direction into the angle of the ellipse's parameter.
  const double a1 = facade.VectorAngle(rx * double(first.Y - cy), ry * double(first.X - cx));
  const double a2 = facade.VectorAngle(rx * double(second.Y - cy), ry * double(second.X - cx));
  ArcAngles angles{swap ? a2 : a1, swap ? a1 : a2};
  // Raise the end by whole turns until it lies above the start. For angles
  // in [0, 360) that is one turn exactly; the count is worked out rather
  // than looped so that a derived VectorAngle answering huge or non-finite
  // values cannot stall the call (NaN is left for the platform to refuse).
  const double gap = angles.start - angles.end;
  if (gap >= 0) angles.end += 360.0 * (std::floor(gap / 360.0) + 1.0);
  return angles;
}

}  // namespace qvfacade

namespace {

// The platform's start angle and sweep, each rounded to single precision
// from the 64-bit values.
struct PlatformArc {
  REAL start;
  REAL sweep;
};

PlatformArc platformArc(QVGdiPlus& facade, const Rect& bounds, int startX, int startY, int endX, int endY) {
  const qvfacade::ArcAngles a =
      qvfacade::ConvertArcAngles(facade, bounds, Point(startX, startY), Point(endX, endY), /*swap=*/true);
  return PlatformArc{REAL(a.start), REAL(a.end - a.start)};
}

}  // namespace

bool QVGdiPlusImpl::FillPie(const Rect* bounds, int startX, int startY, int endX, int endY, Graphics* graphics,
                            Gdiplus::Brush* brush) {
  if (!graphics || !brush) return false;
  if (!bounds) return qvfacade::RefuseMissingGeometry(graphics);
  const Rect r = *bounds;
  const PlatformArc arc = platformArc(*this, r, startX, startY, endX, endY);  // before the switching
  const Gdiplus::Status status =
      RunFill(graphics, [&] { return graphics->FillPie(brush, r.X, r.Y, r.Width, r.Height, arc.start, arc.sweep); });
  return status == Ok;
}

bool QVGdiPlusImpl::DrawPie(const Rect* bounds, int startX, int startY, int endX, int endY, Graphics* graphics,
                            Gdiplus::Pen* pen) {
  if (!graphics || !pen) return false;
  if (!bounds) return qvfacade::RefuseMissingGeometry(graphics);
  const PlatformArc arc = platformArc(*this, *bounds, startX, startY, endX, endY);
  return graphics->DrawPie(pen, bounds->X, bounds->Y, bounds->Width, bounds->Height, arc.start, arc.sweep) == Ok;
}

bool QVGdiPlusImpl::DrawArc(const Rect* bounds, int startX, int startY, int endX, int endY, Graphics* graphics,
                            Gdiplus::Pen* pen) {
  if (!graphics || !pen) return false;
  if (!bounds) return qvfacade::RefuseMissingGeometry(graphics);
  const PlatformArc arc = platformArc(*this, *bounds, startX, startY, endX, endY);
  return graphics->DrawArc(pen, bounds->X, bounds->Y, bounds->Width, bounds->Height, arc.start, arc.sweep) == Ok;
}

// Degrees from the positive x axis towards the positive y axis (clockwise on
// a screen whose y grows downwards), in [0, 360). The axes are answered
// exactly, without atan2's rounding; (0, 0) counts as pointing up (270).
double QVGdiPlusImpl::VectorAngle(double y, double x) {
  if (x == 0) return y > 0 ? 90.0 : 270.0;
  if (y == 0) return x > 0 ? 0.0 : 180.0;
  double a = std::atan2(y, x) * 180.0 / 3.141592653589793;
  if (a < 0) a += 360.0;
  return a;
}
