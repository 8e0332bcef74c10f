// Prepared pixels kept per bitmap: the premultiplied, attribute-adjusted
// pixels of the area last drawn, for the attributes last drawn with. They
// are used again only while the bitmap's pixels of that area are the ones
// they were made from (compared word for word, so writes through any
// route, the caller's own memory included, are seen) and the attributes
// are in the same state (their stamp changes with every change).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "gdiplustypes.h"

namespace qv {

class BitmapObject;
class ImageAttributesObject;

struct PreparedCache {
  std::atomic_flag busy = ATOMIC_FLAG_INIT;  // another thread is drawing the bitmap
  bool valid = false;
  uint64_t attributesStamp = 0;  // 0: no attributes
  Gdiplus::PixelFormat format = 0;
  Gdiplus::Rect area;
  std::vector<uint32_t> source;  // the bitmap's words of area when made
  std::vector<uint32_t> pixels;  // what preparedPixels gave for them
  bool opaque = false;           // every one of them has alpha 255
};

// Areas up to this many pixels are kept (icons, symbols, tiles).
constexpr int64_t kMaxCachedPreparedPixels = 64 * 64;

// *pargb := the prepared pixels of area of the bitmap under attributes (may
// be null), from the bitmap's cache when it still holds them, else made
// and kept. Answers whether every one has alpha 255. Throws bad_alloc.
bool cachedPreparedPixels(const BitmapObject& bitmap, const ImageAttributesObject* attributes,
                          const Gdiplus::Rect& area, std::vector<uint32_t>* pargb);

// Prepared areas made (not taken from a cache) on the calling thread.
uint64_t preparedAreasMade();

}  // namespace qv
