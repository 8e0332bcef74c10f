// What an image draw samples: a bitmap with optional attributes (applied to
// its pixels before sampling), or pixels already prepared as premultiplied
// words, as a cached bitmap holds them. A recording device reads the bitmap
// and attributes to write them, or the prepared pixels to write those.
#pragma once

#include <cstdint>
#include <vector>

#include "gdiplustypes.h"

namespace qv {

class BitmapObject;
class ImageAttributesObject;
struct PixelView;

struct ImageSource {
  const BitmapObject* bitmap = nullptr;
  const ImageAttributesObject* attributes = nullptr;
  const PixelView* prepared = nullptr;  // used when bitmap is null
  bool preparedOpaque = false;          // every prepared pixel has alpha 255
};

// The pixels of area (inside the source) as premultiplied rows of
// area.Width, the attributes applied: what every device draws of the
// source. Throws bad_alloc.
void preparedPixels(const ImageSource& src, const Gdiplus::Rect& area, std::vector<uint32_t>* pargb);

}  // namespace qv
