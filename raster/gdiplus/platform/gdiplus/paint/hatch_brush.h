// The native hatch brush: a style's 8 x 8 pattern in two colours, laid in
// device pixels from the rendering origin, so that the world transform
// never turns or scales it.
#pragma once

#include <cstdint>
#include <memory>

#include "gdiplus/paint/brush_object.h"

namespace qv {

class HatchBrushObject : public BrushObject {
 public:
  HatchBrushObject(Gdiplus::HatchStyle style, Gdiplus::ARGB fore, Gdiplus::ARGB back)
      : BrushObject(Kind::BrushHatch), style(style), fore(fore), back(back) {}
  static bool accepts(Kind k) { return k == Kind::BrushHatch; }
  Gdiplus::BrushType type() const override { return Gdiplus::BrushTypeHatchFill; }
  std::unique_ptr<BrushObject> clone() const override { return std::make_unique<HatchBrushObject>(style, fore, back); }

  Gdiplus::HatchStyle style;  // always a valid style
  Gdiplus::ARGB fore;
  Gdiplus::ARGB back;
};

}  // namespace qv
