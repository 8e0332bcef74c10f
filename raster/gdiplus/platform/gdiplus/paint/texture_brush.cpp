/*
 * Clones a texture brush by sharing its tile pointer and copying the transform separately.
 */
#include "gdiplus/paint/texture_brush.h"

namespace qv {

std::unique_ptr<BrushObject> TextureBrushObject::clone() const {
  auto copy = std::make_unique<TextureBrushObject>(tile, wrapMode);
  copy->transform = transform;
  return copy;
}

}  // namespace qv
