// The clip of one drawing call, cut to the target, read row by row: the
// rectangles of the band that holds a row, left to right. An infinite clip
// or a single rectangle is only a box and costs nothing per span.
#pragma once

#include <pixman.h>

#include <cstdint>

#include "gdiplus/region/device_region.h"

namespace qv::raster {

// Pixels [x0, x1) x [y0, y1).
struct PixelBox {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  PixelBox intersect(const PixelBox& o) const;
};

class ClipRows {
 public:
  ClipRows() { pixman_region32_init(&area_); }
  ~ClipRows() { pixman_region32_fini(&area_); }
  ClipRows(const ClipRows&) = delete;
  ClipRows& operator=(const ClipRows&) = delete;

  // The clip inside a width x height target; false when memory ran out.
  // clip is read in place when it lies inside the target: it must outlive
  // the rows asked of it and stay unchanged.
  bool reset(const DeviceRegion& clip, int32_t width, int32_t height);

  const PixelBox& bounds() const { return bounds_; }
  bool empty() const { return bounds_.empty(); }
  // One rectangle: clipping to bounds() is all there is.
  bool isBox() const { return isBox_; }

  // The rectangles of row y, sorted by x (none when y is outside). Rows
  // of one band cost a comparison, a new band a binary search.
  void row(int32_t y, const pixman_box32_t** begin, const pixman_box32_t** end);

 private:
  pixman_region32_t area_;
  PixelBox bounds_;
  bool isBox_ = true;
  const pixman_box32_t* boxes_ = nullptr;
  int count_ = 0;
  int band_ = 0;     // index of the first rectangle of the band last asked
  int bandEnd_ = 0;  // one past its last
};

}  // namespace qv::raster
