// Arcs and pies given by a bounding rectangle and two radial end points, and
// VectorAngle, the direction of a vector on which their angles rest.
//
// The drawing operations are not built yet: they answer false and draw
// nothing.
#include <cmath>

#include "facade/qvgdiplus_impl.h"

bool QVGdiPlusImpl::FillPie(const Gdiplus::Rect*, int, int, int, int, Gdiplus::Graphics*, Gdiplus::Brush*) {
  return false;
}

bool QVGdiPlusImpl::DrawPie(const Gdiplus::Rect*, int, int, int, int, Gdiplus::Graphics*, Gdiplus::Pen*) {
  return false;
}

bool QVGdiPlusImpl::DrawArc(const Gdiplus::Rect*, int, int, int, int, Gdiplus::Graphics*, Gdiplus::Pen*) {
  return false;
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
