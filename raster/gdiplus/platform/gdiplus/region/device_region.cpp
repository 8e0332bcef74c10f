/*
 * Keeps a set of device pixels as a pixman region plus a flag that means everything. While the
 * flag is set r_ stays empty, so code tests infinite_ before it reads r_. The finite factories
 * start from empty() and then fill or replace r_. Set arithmetic is settled by the flag alone
 * where it can be, and otherwise runs on temporaries that are copied back at the end. A pixman
 * failure becomes std::bad_alloc, except in clippedTo, which returns it.
 */
#include "gdiplus/region/device_region.h"

#include <algorithm>
#include <new>

namespace qv {
namespace {

// pixman keeps 32-bit coordinates; an infinite operand is stood in for by a
// box that covers every coordinate a drawing can reach.
void infiniteBox(pixman_region32_t* r) {
  // Covers -4194304 up to but not including 4194304 on both axes.
  pixman_region32_init_rect(r, DeviceRegion::kInfiniteMin, DeviceRegion::kInfiniteMin,
                            unsigned(DeviceRegion::kInfiniteSize), unsigned(DeviceRegion::kInfiniteSize));
}

}  // namespace

void DeviceRegion::checked(pixman_bool_t ok) {
  if (!ok) throw std::bad_alloc();
}

DeviceRegion::DeviceRegion(const DeviceRegion& o) : infinite_(o.infinite_) {
  pixman_region32_init(&r_);
  // No destructor runs for an object whose constructor throws, so r_ is released here first.
  if (!pixman_region32_copy(&r_, &o.r_)) {
    pixman_region32_fini(&r_);
    throw std::bad_alloc();
  }
}

DeviceRegion& DeviceRegion::operator=(const DeviceRegion& o) {
  if (this != &o) {
    checked(pixman_region32_copy(&r_, &o.r_));
    infinite_ = o.infinite_;
  }
  return *this;
}

DeviceRegion DeviceRegion::empty() {
  // A default region is infinite with r_ already empty, so clearing the flag is enough.
  DeviceRegion d;
  d.infinite_ = false;
  return d;
}

DeviceRegion DeviceRegion::fromPixman(const pixman_region32_t* src) {
  DeviceRegion d = empty();
  d.checked(pixman_region32_copy(&d.r_, const_cast<pixman_region32_t*>(src)));
  return d;
}

DeviceRegion DeviceRegion::fromRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  DeviceRegion d = empty();
  // Zero or negative sides give the empty region; a negative one would become huge in the casts to
  // unsigned.
  if (w > 0 && h > 0) {
    pixman_region32_fini(&d.r_);
    pixman_region32_init_rect(&d.r_, x, y, unsigned(w), unsigned(h));
  }
  return d;
}

DeviceRegion DeviceRegion::fromRects(const pixman_box32_t* boxes, int count) {
  DeviceRegion d = empty();
  pixman_region32_fini(&d.r_);
  if (!pixman_region32_init_rects(&d.r_, boxes, count)) {
    // d's destructor still runs as the exception unwinds, so r_ must be a valid region again
    // before the throw.
    pixman_region32_fini(&d.r_);
    pixman_region32_init(&d.r_);
    throw std::bad_alloc();
  }
  return d;
}

void DeviceRegion::setInfinite() {
  pixman_region32_clear(&r_);
  infinite_ = true;
}

void DeviceRegion::setEmpty() {
  pixman_region32_clear(&r_);
  infinite_ = false;
}

void DeviceRegion::combine(const DeviceRegion& other, Gdiplus::CombineMode mode) {
  using namespace Gdiplus;
  if (mode == CombineModeReplace) {
    *this = other;
    return;
  }
  // Shortcuts that keep the infinite state exact.
  if (mode == CombineModeIntersect) {
    // Everything intersected with a region is that region, whichever side is infinite.
    if (other.infinite_) return;
    if (infinite_) {
      *this = other;
      return;
    }
    checked(pixman_region32_intersect(&r_, &r_, const_cast<pixman_region32_t*>(&other.r_)));
    return;
  }
  if (mode == CombineModeUnion) {
    if (infinite_) return;
    if (other.infinite_) {
      setInfinite();
      return;
    }
    checked(pixman_region32_union(&r_, &r_, const_cast<pixman_region32_t*>(&other.r_)));
    return;
  }
  // The other modes work on a and b, where an infinite operand becomes the big box. Infinite minus
  // a 10 x 10 rectangle is thus that box with a hole.
  pixman_region32_t a, b, t;
  pixman_bool_t ok = 1;
  if (infinite_) {
    infiniteBox(&a);
  } else {
    pixman_region32_init(&a);
    ok = pixman_region32_copy(&a, &r_);
  }
  if (other.infinite_) {
    infiniteBox(&b);
  } else {
    pixman_region32_init(&b);
    ok = ok && pixman_region32_copy(&b, const_cast<pixman_region32_t*>(&other.r_));
  }
  pixman_region32_init(&t);
  // After a failed copy the mode becomes Replace, which has no case here, so t stays empty and ok
  // stays zero.
  switch (ok ? mode : CombineModeReplace) {
    case CombineModeXor: {
      pixman_region32_t u;
      pixman_region32_init(&u);
      // Xor is the union less the overlap: [0, 10) and [5, 15) unite to [0, 15), overlap in [5,
      // 10), and leave [0, 5) and [10, 15).
      ok = pixman_region32_union(&u, &a, &b) && pixman_region32_intersect(&t, &a, &b) &&
           pixman_region32_subtract(&t, &u, &t);
      pixman_region32_fini(&u);
      break;
    }
    case CombineModeExclude:  // existing minus new
      ok = pixman_region32_subtract(&t, &a, &b);
      break;
    case CombineModeComplement:  // new minus existing
      ok = pixman_region32_subtract(&t, &b, &a);
      break;
    default:
      break;
  }
  if (ok) ok = pixman_region32_copy(&r_, &t);
  pixman_region32_fini(&a);
  pixman_region32_fini(&b);
  pixman_region32_fini(&t);
  // This may throw, so it comes after the temporaries are released.
  checked(ok);
  // The result counts as finite even when it fills the whole box, as infinite minus empty does.
  infinite_ = false;
}

void DeviceRegion::translate(int32_t dx, int32_t dy) {
  if (!infinite_) pixman_region32_translate(&r_, dx, dy);
}

bool DeviceRegion::clippedTo(int32_t w, int32_t h, pixman_region32_t* out) const {
  if (w <= 0 || h <= 0) {
    pixman_region32_clear(out);
    return true;
  }
  if (infinite_) {
    // init_rect overwrites the record without freeing it, so the caller's old rectangles go first.
    pixman_region32_fini(out);
    pixman_region32_init_rect(out, 0, 0, unsigned(w), unsigned(h));
    return true;
  }
  return pixman_region32_intersect_rect(out, const_cast<pixman_region32_t*>(&r_), 0, 0, unsigned(w), unsigned(h));
}

bool DeviceRegion::contains(int32_t x, int32_t y) const {
  return infinite_ || pixman_region32_contains_point(const_cast<pixman_region32_t*>(&r_), x, y, nullptr);
}

void DeviceRegion::bounds(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const {
  if (infinite_) {
    *x = *y = kInfiniteMin;
    *w = *h = kInfiniteSize;
    return;
  }
  const pixman_box32_t* e = pixman_region32_extents(const_cast<pixman_region32_t*>(&r_));
  // Empty regions answer four zeros, whatever position the extents still hold.
  if (!pixman_region32_not_empty(const_cast<pixman_region32_t*>(&r_))) {
    *x = *y = *w = *h = 0;
    return;
  }
  *x = e->x1;
  *y = e->y1;
  *w = e->x2 - e->x1;
  *h = e->y2 - e->y1;
}

}  // namespace qv
