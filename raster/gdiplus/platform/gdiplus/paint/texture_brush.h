// The native texture brush: a tile of premultiplied pixels (recoloured
// once, when the brush was made) laid through the brush transform, then the
// world transform, and repeated by the wrap mode.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gdiplus/geometry/matrix2d.h"
#include "gdiplus/paint/brush_object.h"

namespace qv {

// Premultiplied pixels, row after row. Clones of a brush share their tile.
struct TextureTile {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pargb;
};

inline bool isWrapMode(int mode) { return mode >= Gdiplus::WrapModeTile && mode <= Gdiplus::WrapModeClamp; }

class TextureBrushObject : public BrushObject {
 public:
  TextureBrushObject(std::shared_ptr<const TextureTile> tile, Gdiplus::WrapMode wrap)
      : BrushObject(Kind::BrushTexture), tile(std::move(tile)), wrapMode(wrap) {}
  static bool accepts(Kind k) { return k == Kind::BrushTexture; }
  Gdiplus::BrushType type() const override { return Gdiplus::BrushTypeTextureFill; }
  std::unique_ptr<BrushObject> clone() const override;

  std::shared_ptr<const TextureTile> tile;  // never null, never empty
  Gdiplus::WrapMode wrapMode;
  Matrix2D transform;  // tile space to world space; elements fit REALs
};

}  // namespace qv
