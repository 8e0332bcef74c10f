#include "gdiplus/raster/clip_rows.h"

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
  bandEnd_ = 0;
  isBox_ = true;
  bounds_ = PixelBox{};
  if (width <= 0 || height <= 0) return true;
  if (clip.isInfinite()) {
    bounds_ = PixelBox{0, 0, width, height};
    return true;
  }
  // A clip inside the target is read where it is; only one reaching
  // past the target's edges is cut into a copy.
  pixman_region32_t* own = const_cast<pixman_region32_t*>(clip.pixman());
  const pixman_box32_t* ext = pixman_region32_extents(own);
  pixman_region32_t* area = own;
  if (ext->x1 < 0 || ext->y1 < 0 || ext->x2 > width || ext->y2 > height) {
    if (!clip.clippedTo(width, height, &area_)) return false;
    area = &area_;
  }
  boxes_ = pixman_region32_rectangles(area, &count_);
  if (count_ <= 0) return true;
  band_ = count_;  // no band found yet
  const pixman_box32_t* e = pixman_region32_extents(area);
  bounds_ = PixelBox{e->x1, e->y1, e->x2, e->y2};
  isBox_ = count_ == 1;
  return true;
}

void ClipRows::row(int32_t y, const pixman_box32_t** begin, const pixman_box32_t** end) {
  *begin = *end = boxes_;
  if (count_ <= 0 || y < bounds_.y0 || y >= bounds_.y1) return;
  // Bands are sorted by y and their rectangles share y1 and y2: rows of
  // the band last asked cost a comparison, others two binary searches.
  if (band_ >= count_ || y < boxes_[band_].y1 || y >= boxes_[band_].y2) {
    const pixman_box32_t* b =
        std::upper_bound(boxes_, boxes_ + count_, y, [](int32_t v, const pixman_box32_t& r) { return v < r.y2; });
    band_ = int(b - boxes_);
    if (band_ >= count_) return;
    const pixman_box32_t* e =
        std::upper_bound(b, boxes_ + count_, b->y1, [](int32_t v, const pixman_box32_t& r) { return v < r.y1; });
    bandEnd_ = int(e - boxes_);
  }
  if (boxes_[band_].y1 > y) return;
  *begin = boxes_ + band_;
  *end = boxes_ + bandEnd_;
}

}  // namespace qv::raster
