// A device-space region: a banded set of pixel rectangles (pixman) plus an
// "infinite" state that costs nothing. Clips and platform regions use it.
#pragma once

#include <pixman.h>

#include "gdiplustypes.h"

namespace qv {

class DeviceRegion {
 public:
  // Rectangles of an infinite region, as the platform reports its bounds.
  static constexpr int32_t kInfiniteMin = -4194304;
  static constexpr int32_t kInfiniteSize = 8388608;

  DeviceRegion() { pixman_region32_init(&r_); }  // infinite
  DeviceRegion(const DeviceRegion& o);           // throws std::bad_alloc
  DeviceRegion& operator=(const DeviceRegion& o);
  // pixman regions hold no pointers into themselves, so a move is a copy of
  // the record and a fresh empty source.
  DeviceRegion(DeviceRegion&& o) noexcept : r_(o.r_), infinite_(o.infinite_) { pixman_region32_init(&o.r_); }
  DeviceRegion& operator=(DeviceRegion&& o) noexcept {
    if (this != &o) {
      pixman_region32_fini(&r_);
      r_ = o.r_;
      infinite_ = o.infinite_;
      pixman_region32_init(&o.r_);
    }
    return *this;
  }
  ~DeviceRegion() { pixman_region32_fini(&r_); }

  static DeviceRegion empty();
  // Throws std::bad_alloc when pixman runs out of memory.
  static DeviceRegion fromPixman(const pixman_region32_t* src);
  static DeviceRegion fromRect(int32_t x, int32_t y, int32_t w, int32_t h);
  // The union of the rectangles, built in place (no copy of a region made
  // first). Throws std::bad_alloc when pixman runs out of memory.
  static DeviceRegion fromRects(const pixman_box32_t* boxes, int count);

  bool isInfinite() const { return infinite_; }
  bool isEmpty() const { return !infinite_ && !pixman_region32_not_empty(&r_); }
  void setInfinite();
  void setEmpty();

  // this := this <op> other, for the six combine modes. Throws bad_alloc.
  void combine(const DeviceRegion& other, Gdiplus::CombineMode mode);
  void translate(int32_t dx, int32_t dy);

  // The rectangles inside [0, w) x [0, h) into out (which must be
  // initialised); answers false when pixman runs out of memory.
  bool clippedTo(int32_t w, int32_t h, pixman_region32_t* out) const;
  bool contains(int32_t x, int32_t y) const;
  // Bounds; an infinite region answers the platform's huge square.
  void bounds(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const;
  // The rectangles (finite regions only).
  const pixman_region32_t* pixman() const { return &r_; }

 private:
  void checked(pixman_bool_t ok);
  pixman_region32_t r_;
  bool infinite_ = true;
};

}  // namespace qv
