// The spans a texture brush paints.
#pragma once

#include <cstdint>
#include <memory>

#include "gdiplus/geometry/matrix2d.h"
#include "gdiplus/paint/texture_brush.h"
#include "gdiplus/raster/span_source.h"

namespace qv {

// Each device pixel's centre goes back through the inverse of brush
// transform x device transform into tile space, and takes the tile pixel
// it falls in (nearest sampling): wrapped by the mode, or transparent
// outside the tile under WrapModeClamp.
class TextureSpanSource final : public SpanSource {
 public:
  // tileToDevice: the brush transform followed by world to device.
  TextureSpanSource(const TextureBrushObject& brush, const Matrix2D& tileToDevice);
  bool solidColor(uint32_t* pargb) const override;
  void spanAt(int x, int y, int len, uint32_t* pargb) const override;

 private:
  std::shared_ptr<const TextureTile> tile_;
  Gdiplus::WrapMode wrap_;
  Matrix2D deviceToTile_;
  bool invertible_;
};

}  // namespace qv
