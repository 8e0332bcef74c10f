/*
 * Serves the prepared pixels of a small bitmap area from the one cache slot the bitmap carries.
 * Oversized areas, non-positive strides and a slot already in use go straight to make(). Otherwise
 * the key fields and then a word compare with the kept source decide between copying the kept
 * pixels and remaking them. The busy flag is taken before any other slot field is read.
 */
#include "gdiplus/image/prepared_cache.h"

#include <algorithm>
#include <cstring>

#include "gdiplus/device/image_source.h"
#include "gdiplus/image/bitmap_object.h"
#include "gdiplus/image/image_attributes.h"
#include "gdiplus/image/premultiply.h"

namespace qv {

namespace {

thread_local uint64_t areasMade = 0;

// Rows of area follow each other in memory: the whole width of a bitmap
// without padding.
bool contiguous(const BitmapObject& b, const Gdiplus::Rect& area) {
  return area.X == 0 && area.Width == b.width() && b.view.stride == b.width() * 4;
}

bool sameWords(const BitmapObject& b, const Gdiplus::Rect& area, const uint32_t* kept) {
  const size_t w = size_t(area.Width);
  if (contiguous(b, area)) return std::memcmp(b.view.row(area.Y), kept, w * size_t(area.Height) * 4) == 0;
  for (int y = 0; y < area.Height; ++y)
    if (std::memcmp(b.view.row(area.Y + y) + area.X, kept + size_t(y) * w, w * 4) != 0) return false;
  return true;
}

bool make(const BitmapObject& b, const ImageAttributesObject* a, const Gdiplus::Rect& area,
          std::vector<uint32_t>* pargb) {
  ++areasMade;
  preparedPixels(ImageSource{&b, a}, area, pargb);
  return rowIsOpaque(pargb->data(), pargb->size());
}

}  // namespace

bool cachedPreparedPixels(const BitmapObject& b, const ImageAttributesObject* a, const Gdiplus::Rect& area,
                          std::vector<uint32_t>* pargb) {
  // The product is taken in 64 bits so that a huge area cannot wrap below the limit. 64 x 64 =
  // 4096 pixels still use the cache, 65 x 64 = 4160 do not.
  if (int64_t(area.Width) * area.Height > kMaxCachedPreparedPixels || b.view.stride <= 0)
    return make(b, a, area, pargb);
  PreparedCache& c = b.preparedCache();
  // Drawn on another thread just now: made without the cache.
  if (c.busy.test_and_set(std::memory_order_acquire)) return make(b, a, area, pargb);
  // Clears the flag on every way out, a bad_alloc from the vectors included.
  struct Release {
    std::atomic_flag& f;
    ~Release() { f.clear(std::memory_order_release); }
  } release{c.busy};
  const uint64_t stamp = a ? a->stamp() : 0;
  const size_t n = size_t(area.Width) * size_t(area.Height);
  if (c.valid && c.attributesStamp == stamp && c.format == b.format && c.area.X == area.X && c.area.Y == area.Y &&
      c.area.Width == area.Width && c.area.Height == area.Height && sameWords(b, area, c.source.data())) {
    pargb->assign(c.pixels.begin(), c.pixels.end());
    return c.opaque;
  }
  // Marked empty before the rebuild: if make() or resize() throws, the next call must not pair the
  // old key with half-replaced pixels.
  c.valid = false;
  c.opaque = make(b, a, area, &c.pixels);
  c.source.resize(n);
  for (int y = 0; y < area.Height; ++y) {
    const uint32_t* row = b.view.row(area.Y + y) + area.X;
    std::copy(row, row + area.Width, c.source.data() + size_t(y) * size_t(area.Width));
  }
  c.attributesStamp = stamp;
  c.format = b.format;
  c.area = area;
  c.valid = true;
  pargb->assign(c.pixels.begin(), c.pixels.end());
  return c.opaque;
}

uint64_t preparedAreasMade() { return areasMade; }

}  // namespace qv
