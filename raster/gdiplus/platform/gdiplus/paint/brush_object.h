// The native objects behind GpBrush: descriptions of what a brush paints
// (its kind and settings), which every device reads; the raster device
// turns them into span sources, a recording device writes them.
#pragma once

#include <cstdint>
#include <memory>

#include "common/object.h"
#include "gdiplustypes.h"

namespace qv {

class BrushObject : public Object {
 public:
  explicit BrushObject(Kind kind) : Object(kind) {}
  static bool accepts(Kind k) { return k == Kind::BrushSolid || k == Kind::BrushHatch || k == Kind::BrushTexture; }
  virtual Gdiplus::BrushType type() const = 0;
  // A new brush with the same settings (may throw std::bad_alloc); null for
  // a kind that cannot be copied.
  virtual std::unique_ptr<BrushObject> clone() const { return nullptr; }
};

class SolidBrushObject : public BrushObject {
 public:
  explicit SolidBrushObject(Gdiplus::ARGB color) : BrushObject(Kind::BrushSolid), color(color) {}
  static bool accepts(Kind k) { return k == Kind::BrushSolid; }
  Gdiplus::BrushType type() const override { return Gdiplus::BrushTypeSolidColor; }
  std::unique_ptr<BrushObject> clone() const override { return std::make_unique<SolidBrushObject>(color); }
  Gdiplus::ARGB color;
};

}  // namespace qv
