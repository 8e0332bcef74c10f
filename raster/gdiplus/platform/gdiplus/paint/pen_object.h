// The native object behind GpPen.
#pragma once

#include <vector>

#include "common/object.h"
#include "gdiplustypes.h"

namespace qv {

class PenObject : public Object {
 public:
  PenObject(Gdiplus::ARGB color, float width, Gdiplus::Unit unit)
      : Object(Kind::Pen), color(color), width(width), unit(unit) {}
  static bool accepts(Kind k) { return k == Kind::Pen; }

  Gdiplus::ARGB color;
  float width;  // in `unit`; UnitWorld: world units
  Gdiplus::Unit unit;
  Gdiplus::LineCap startCap = Gdiplus::LineCapFlat;
  Gdiplus::LineCap endCap = Gdiplus::LineCapFlat;
  Gdiplus::DashCap dashCap = Gdiplus::DashCapFlat;
  Gdiplus::LineJoin lineJoin = Gdiplus::LineJoinMiter;
  float miterLimit = 10.0f;  // below 1 is raised to 1
  Gdiplus::DashStyle dashStyle = Gdiplus::DashStyleSolid;
  // Dash and gap lengths in pen widths, dash first; empty draws solid. A
  // preset style sets its own pattern here.
  std::vector<float> dashPattern;
  float dashOffset = 0;  // in pen widths, into the pattern at each figure's start
  Gdiplus::PenAlignment alignment = Gdiplus::PenAlignmentCenter;
};

}  // namespace qv
