// The spans a hatch brush paints.
#pragma once

#include <cstdint>

#include "gdiplus/paint/hatch_brush.h"
#include "gdiplus/raster/span_source.h"

namespace qv {

// Pixel (x, y) takes bit ((x - originX) mod 8, (y - originY) mod 8) of the
// pattern: the fore colour where it is set, the back colour elsewhere.
class HatchSpanSource final : public SpanSource {
 public:
  HatchSpanSource(const HatchBrushObject& brush, int originX, int originY);
  bool solidColor(uint32_t* pargb) const override;
  void spanAt(int x, int y, int len, uint32_t* pargb) const override;

 private:
  uint8_t rows_[8];
  uint32_t fore_, back_;  // premultiplied
  int originX_, originY_;
};

}  // namespace qv
