#include "gdiplus/raster_device/nearest_scale.h"

#include <algorithm>
#include <new>
#include <vector>

#include "common/thread_scratch.h"
#include "gdiplus/raster/over_kernels.h"

namespace qv {

namespace {

// Tables of one draw, kept for the thread's next.
struct NearestScratch {
  std::vector<uint32_t> probe, columns, rows, gathered;
};

NearestScratch& nearestScratch() { return threadScratch<NearestScratch, NearestScratch>(); }

// The source index pixman's nearest filter reads for each of n destination
// pixels along one axis: a probe image of `length` pixels holding their own
// index, under the draw's transform, copied into n pixels. The other axis
// of the probe is one pixel, so padding makes it irrelevant.
bool sampledIndices(const pixman_transform* t, bool vertical, int length, int srcX, int srcY, int n,
                    std::vector<uint32_t>* out) {
  std::vector<uint32_t>& probe = nearestScratch().probe;
  probe.resize(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) probe[size_t(i)] = 0xFF000000u | uint32_t(i);
  out->assign(size_t(n), 0);
  const int pw = vertical ? 1 : length, ph = vertical ? length : 1;
  const int ow = vertical ? 1 : n, oh = vertical ? n : 1;
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, pw, ph, probe.data(), pw * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, ow, oh, out->data(), ow * 4);
  bool ok = src && dst && pixman_image_set_transform(src, t);
  if (ok) {
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, srcX, srcY, 0, 0, 0, 0, ow, oh);
    for (uint32_t& v : *out) v &= 0xFFFFFFu;
  }
  if (src) pixman_image_unref(src);
  if (dst) pixman_image_unref(dst);
  return ok;
}

}  // namespace

bool drawNearest(const NearestDraw& d, uint32_t* targetRow0, int32_t targetStride, int x0, int y0, int x1, int y1) {
  try {
    NearestScratch& sc = nearestScratch();
    std::vector<uint32_t>& columns = sc.columns;
    std::vector<uint32_t>& rows = sc.rows;
    std::vector<uint32_t>& gathered = sc.gathered;
    if (!sampledIndices(d.toSource, false, d.width, x0, y0, x1 - x0, &columns) ||
        !sampledIndices(d.toSource, true, d.height, x0, y0, y1 - y0, &rows))
      return false;
    const int n = x1 - x0;
    gathered.resize(size_t(n));
    const raster::OverLoops& loops = raster::bestOverLoops();
    uint32_t gatheredRow = 0xFFFFFFFFu;
    for (int y = y0; y < y1; ++y) {
      const uint32_t sy = rows[size_t(y - y0)];
      if (sy != gatheredRow) {
        const uint32_t* src =
            reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(d.bits) + ptrdiff_t(sy) * d.stride);
        for (int i = 0; i < n; ++i) gathered[size_t(i)] = src[columns[size_t(i)]];
        gatheredRow = sy;
      }
      uint32_t* dst =
          reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(targetRow0) + ptrdiff_t(y) * targetStride) + x0;
      if (d.opaque && d.maskAlpha == 255)
        std::copy(gathered.begin(), gathered.end(), dst);
      else
        loops.sourceUniform(dst, n, gathered.data(), d.maskAlpha);
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace qv
