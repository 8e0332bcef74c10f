#include "raster/clip_rows.h"

#include <algorithm>

namespace qv::raster {

PixelBox PixelBox::intersect(const PixelBox& o) const {
  PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  if (r.empty()) r = PixelBox{};
  return r;
}

bool ClipRows::reset(const DeviceRegion& clip, int32_t width, int32_t height) {
  boxes_ = nullptr;
  count_ = 0;
  band_ = 0;
  isBox_ = true;
  bounds_ = PixelBox{};
  if (width <= 0 || height <= 0) return true;
  if (clip.isInfinite()) {
    bounds_ = PixelBox{0, 0, width, height};
    return true;
  }
  if (!clip.clippedTo(width, height, &area_)) return false;
  boxes_ = pixman_region32_rectangles(&area_, &count_);
  if (count_ <= 0) return true;
  const pixman_box32_t* e = pixman_region32_extents(&area_);
  bounds_ = PixelBox{e->x1, e->y1, e->x2, e->y2};
  isBox_ = count_ == 1;
  return true;
}

void ClipRows::row(int32_t y, const pixman_box32_t** begin, const pixman_box32_t** end) {
  *begin = *end = boxes_;
  if (count_ <= 0 || y < bounds_.y0 || y >= bounds_.y1) return;
  // Bands are sorted by y; step forward from the last band, or search
  // again when the caller went back up.
  if (band_ >= count_ || boxes_[band_].y1 > y) {
    const pixman_box32_t* b =
        std::upper_bound(boxes_, boxes_ + count_, y, [](int32_t v, const pixman_box32_t& r) { return v < r.y2; });
    band_ = int(b - boxes_);
  } else {
    while (band_ < count_ && boxes_[band_].y2 <= y) ++band_;
  }
  if (band_ >= count_ || boxes_[band_].y1 > y) return;
  int last = band_;
  while (last < count_ && boxes_[last].y1 == boxes_[band_].y1) ++last;
  *begin = boxes_ + band_;
  *end = boxes_ + last;
}

}  // namespace qv::raster
