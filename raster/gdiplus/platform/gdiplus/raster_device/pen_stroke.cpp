#include "gdiplus/raster_device/pen_stroke.h"

#include <cmath>

#include "gdiplus/device/pen_width.h"

namespace qv {

raster::StrokeStyle strokeStyleOf(const PenObject& pen) {
  raster::StrokeStyle s;
  // Pens keep negative widths as given; a stroke is as wide as their size.
  s.width = std::fabs(pen.width);
  s.startCap = pen.startCap;
  s.endCap = pen.endCap;
  s.join = pen.lineJoin;
  s.miterLimit = pen.miterLimit;
  if (pen.dashStyle != Gdiplus::DashStyleSolid && !pen.dashPattern.empty()) {
    s.dashes = pen.dashPattern.data();
    s.dashCount = pen.dashPattern.size();
    s.dashOffset = pen.dashOffset;
    s.dashCap = pen.dashCap;
  }
  return s;
}

raster::StrokeStyle strokeStyleFor(const PenObject& pen, const DrawContext& ctx) {
  raster::StrokeStyle s = strokeStyleOf(pen);
  s.width = std::fabs(penWidthInWorld(pen, ctx));
  return s;
}

}  // namespace qv
