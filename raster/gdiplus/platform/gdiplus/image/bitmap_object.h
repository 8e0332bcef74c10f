// The native object behind GpBitmap: 32-bit pixels in caller or platform
// memory, a resolution, and at most one outstanding LockBits.
#pragma once

#include <memory>
#include <vector>

#include "common/object.h"
#include "common/pixels.h"
#include "gdiplus/image/prepared_cache.h"
#include "gdiplustypes.h"

namespace qv {

class BitmapObject : public Object {
 public:
  BitmapObject(PixelView view, Gdiplus::PixelFormat format)
      : Object(Kind::ImageBitmap), view(std::move(view)), format(format) {}
  static bool accepts(Kind k) { return k == Kind::ImageBitmap; }

  // Bitmaps larger than this many pixels are refused as out of memory.
  static constexpr int64_t kMaxPixels = int64_t(1) << 28;

  int width() const { return view.width; }
  int height() const { return view.height; }

  PixelView view;
  Gdiplus::PixelFormat format;
  float dpiX = 96.0f;
  float dpiY = 96.0f;

  struct Lock {
    bool active = false;
    Gdiplus::Rect rect;
    UINT flags = 0;
    Gdiplus::PixelFormat format = 0;
    uint8_t* scan0 = nullptr;  // what the caller was given
    int32_t stride = 0;
    std::vector<uint32_t> buffer;  // converted copy, when needed
  } lock;

  // Pixels prepared for drawing, kept between draws (see prepared_cache.h).
  PreparedCache& preparedCache() const { return prepared_; }

 private:
  mutable PreparedCache prepared_;
};

// Any image kind (only bitmaps have pixels).
struct ImageKinds {
  static bool accepts(Kind k) { return k == Kind::ImageBitmap || k == Kind::ImageMetafile; }
};

}  // namespace qv
