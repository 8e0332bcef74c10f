// The native object behind GpCachedBitmap: a copy of a bitmap's pixels made
// once, premultiplied as the raster device composites them, so that each
// draw is a plain unscaled transfer (a copy when every pixel is opaque).
// It owns its pixels and outlives the bitmap it was made from.
#pragma once

#include "common/object.h"
#include "common/pixels.h"

namespace qv {

class CachedBitmapObject : public Object {
 public:
  CachedBitmapObject() : Object(Kind::CachedBitmap) {}
  static bool accepts(Kind k) { return k == Kind::CachedBitmap; }

  PixelView pixels;     // premultiplied ARGB, top row first
  bool opaque = false;  // every pixel has alpha 255
};

}  // namespace qv
