// The colours a brush paints in one drawing call, as a span source in
// device pixels. Each brush kind that has a span source is made here.
#pragma once

#include <cstdint>
#include <memory>

#include "gdiplus/device/device.h"
#include "gdiplus/paint/brush_object.h"
#include "gdiplus/raster/span_source.h"

namespace qv {

// Every pixel the same premultiplied colour.
class SolidSpanSource final : public SpanSource {
 public:
  explicit SolidSpanSource(Gdiplus::ARGB straight);
  bool solidColor(uint32_t* pargb) const override {
    *pargb = premultiplied_;
    return true;
  }
  void spanAt(int x, int y, int len, uint32_t* pargb) const override;

 private:
  uint32_t premultiplied_;
};

// Null for a brush kind without spans. Throws std::bad_alloc.
std::unique_ptr<SpanSource> makeSpanSource(const BrushObject& brush, const DrawContext& ctx);

}  // namespace qv
