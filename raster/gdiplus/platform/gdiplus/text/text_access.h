// Look-ups and unit conversions shared by the text calls.
#pragma once

#include "common/handle_table.h"
#include "gdiplus/device/graphics_object.h"
#include "gdiplus/geometry/units.h"
#include "gdiplus/text/text_objects.h"

namespace qv::text {

using qv::pixelsPerUnit;

// Units a font's size may be given in (UnitDisplay is not one).
inline bool isFontUnit(INT unit) {
  return unit == Gdiplus::UnitWorld || (unit >= Gdiplus::UnitPixel && unit <= Gdiplus::UnitMillimeter);
}

// The font's em size in the surface's world units: a world-unit font is
// taken as it is; any other is converted through the page unit and scale
// (so the world transform still scales the text, as it scales shapes).
inline double emInWorld(const FontObject& f, const GraphicsObject& g) {
  if (f.unit == Gdiplus::UnitWorld) return f.emSize;
  double pagePixels = g.pageToDevice().m22;
  double px = f.emSize * pixelsPerUnit(f.unit, g.dpiY);
  return pagePixels > 0 ? px / pagePixels : px;
}

}  // namespace qv::text
