// A pen's width in world units on a surface, a rule every device that
// strokes in world space follows: a pen measured in a real unit (pixels,
// points, inches ...) keeps that device size whatever the transforms, so
// its width is turned into world units at the surface's resolution,
// dividing by the transform's mean scale. A world-unit pen is taken as it
// is. The result is a float, as the pen's width is.
#pragma once

#include <cmath>

#include "gdiplus/device/device.h"
#include "gdiplus/geometry/units.h"
#include "gdiplus/paint/pen_object.h"

namespace qv {

inline float penWidthInWorld(const PenObject& pen, const DrawContext& ctx) {
  if (pen.unit == Gdiplus::UnitWorld) return pen.width;
  double scale = std::sqrt(std::fabs(ctx.worldToDevice.determinant()));
  double w = pen.width * pixelsPerUnit(pen.unit, std::sqrt(double(ctx.dpiX) * double(ctx.dpiY))) / scale;
  return float(std::isfinite(w) && w < 1e30 ? w : 1e30);
}

}  // namespace qv
