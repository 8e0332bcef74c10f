#include "paint/span_source.h"

#include <algorithm>

#include "image/pixel_format.h"
#include "paint/hatch_brush.h"
#include "paint/texture_brush.h"

namespace qv {

SolidSpanSource::SolidSpanSource(Gdiplus::ARGB straight) : premultiplied_(premultiply(straight)) {}

void SolidSpanSource::spanAt(int, int, int len, uint32_t* pargb) const {
  if (len > 0) std::fill(pargb, pargb + len, premultiplied_);
}

namespace {

// Where geometry lands in device pixels: the half-pixel offset modes move
// it as the raster device moves shapes, so that textures stay on them.
Matrix2D geometryToDevice(const DrawContext& ctx) {
  Gdiplus::PixelOffsetMode m = ctx.settings.pixelOffsetMode;
  if (m == Gdiplus::PixelOffsetModeHalf || m == Gdiplus::PixelOffsetModeHighQuality)
    return ctx.worldToDevice.then(Matrix2D::translation(-0.5, -0.5));
  return ctx.worldToDevice;
}

}  // namespace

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
