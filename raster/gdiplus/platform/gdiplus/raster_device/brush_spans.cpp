#include "gdiplus/raster_device/brush_spans.h"

#include <algorithm>

#include "gdiplus/device/pixel_offset.h"
#include "gdiplus/image/pixel_format.h"
#include "gdiplus/raster_device/hatch_spans.h"
#include "gdiplus/raster_device/texture_spans.h"

namespace qv {

SolidSpanSource::SolidSpanSource(Gdiplus::ARGB straight) : premultiplied_(premultiply(straight)) {}

void SolidSpanSource::spanAt(int, int, int len, uint32_t* pargb) const {
  if (len > 0) std::fill(pargb, pargb + len, premultiplied_);
}

// The brush's own class decides, not its type(): a brush that only says it
// is a hatch or texture has no pattern or tile to paint with.
std::unique_ptr<SpanSource> makeSpanSource(const BrushObject& brush, const DrawContext& ctx) {
  if (auto* solid = dynamic_cast<const SolidBrushObject*>(&brush))
    return std::make_unique<SolidSpanSource>(solid->color);
  if (auto* hatch = dynamic_cast<const HatchBrushObject*>(&brush))
    return std::make_unique<HatchSpanSource>(*hatch, ctx.settings.originX, ctx.settings.originY);
  if (auto* texture = dynamic_cast<const TextureBrushObject*>(&brush))
    return std::make_unique<TextureSpanSource>(*texture, texture->transform.then(geometryToDevice(ctx)));
  return nullptr;
}

}  // namespace qv
