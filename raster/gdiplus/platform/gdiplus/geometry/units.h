// Device pixels per unit of length at a resolution. UnitDisplay and
// UnitPixel are one device pixel, and so is UnitWorld where a caller treats
// world units as pixels.
#pragma once

#include "gdiplustypes.h"

namespace qv {

inline double pixelsPerUnit(Gdiplus::Unit unit, double dpi) {
  switch (unit) {
    case Gdiplus::UnitPoint:
      return dpi / 72.0;
    case Gdiplus::UnitInch:
      return dpi;
    case Gdiplus::UnitDocument:
      return dpi / 300.0;
    case Gdiplus::UnitMillimeter:
      return dpi / 25.4;
    default:
      return 1.0;
  }
}

}  // namespace qv
