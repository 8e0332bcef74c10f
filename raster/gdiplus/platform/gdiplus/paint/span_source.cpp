#include "paint/span_source.h"

#include <algorithm>

#include "image/pixel_format.h"

namespace qv {

SolidSpanSource::SolidSpanSource(Gdiplus::ARGB straight) : premultiplied_(premultiply(straight)) {}

void SolidSpanSource::spanAt(int, int, int len, uint32_t* pargb) const {
  if (len > 0) std::fill(pargb, pargb + len, premultiplied_);
}

std::unique_ptr<SpanSource> makeSpanSource(const BrushObject& brush, const DrawContext&) {
  switch (brush.type()) {
    case Gdiplus::BrushTypeSolidColor:
      return std::make_unique<SolidSpanSource>(static_cast<const SolidBrushObject&>(brush).color);
    default:
      return nullptr;
  }
}

}  // namespace qv
