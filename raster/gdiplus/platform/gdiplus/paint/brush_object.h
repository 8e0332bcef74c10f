// The native objects behind GpBrush. Each brush paints premultiplied spans
// in device space; the solid brush also says it is solid so that fills can
// take the fast path.
#pragma once

#include <cstdint>
#include <memory>

#include "common/object.h"
#include "gdiplustypes.h"

namespace qv {

// What a fill paints with, in device pixels: premultiplied 0xAARRGGBB.
class SpanSource {
 public:
  virtual ~SpanSource() = default;
  // True with the premultiplied colour when every pixel gets the same one.
  virtual bool solidColor(uint32_t* pargb) const = 0;
  // Colours of pixels (x .. x+len-1, y).
  virtual void spanAt(int x, int y, int len, uint32_t* pargb) const = 0;
};

class BrushObject : public Object {
 public:
  explicit BrushObject(Kind kind) : Object(kind) {}
  static bool accepts(Kind k) { return k == Kind::BrushSolid || k == Kind::BrushHatch || k == Kind::BrushTexture; }
  virtual Gdiplus::BrushType type() const = 0;
  // A new brush with the same settings (may throw std::bad_alloc); null for
  // a kind that cannot be copied yet.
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
