// HRGN: rectangle regions, their combinations and GetRegionData /
// ExtCreateRegion, over banded pixman regions (bands top to bottom,
// rectangles left to right inside a band, as GDI keeps them).
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "common/handle_table.h"
#include "win32/region_object.h"
#include "win32/win32_internal.h"

namespace qv::win32 {
namespace {

// More rectangles than this in one RGNDATA are refused.
constexpr uint32_t kMaxRegionRects = 1u << 22;

// Counts the rectangles pixman keeps, not those the caller supplied: two that touch and merge into
// one are SIMPLEREGION, while an L shape needs two and is COMPLEXREGION.
int regionType(const pixman_region32_t* r) {
  const int n = pixman_region32_n_rects(r);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN addRegion(std::unique_ptr<Region> r) {
  if (!r) return nullptr;
  return toHandle<HRGN, Region>(handles::add(std::move(r)));
}

// A temporary pixman region that is always finalised.
struct ScratchRegion {
  // Initialised on construction, so the destructor may run on any path, even when no operation
  // ever wrote to the region.
  ScratchRegion() { pixman_region32_init(&rgn); }
  ~ScratchRegion() { pixman_region32_fini(&rgn); }
  // A member-wise copy would share pixman's rectangle storage, and both destructors would then
  // free it.
  ScratchRegion(const ScratchRegion&) = delete;
  ScratchRegion& operator=(const ScratchRegion&) = delete;
  pixman_region32_t rgn;
};

// Returns false for an unknown mode or when pixman fails. RGN_COPY reads only a.
bool combine(pixman_region32_t* out, const pixman_region32_t* a, const pixman_region32_t* b, int mode) {
  switch (mode) {
    case RGN_AND:
      return pixman_region32_intersect(out, a, b);
    case RGN_OR:
      return pixman_region32_union(out, a, b);
    case RGN_DIFF:
      return pixman_region32_subtract(out, a, b);
    case RGN_COPY:
      return pixman_region32_copy(out, a);
    // XOR is the union less the intersection. For x spans 0-10 and 5-15 in one band, the union is
    // 0-15 and the overlap 5-10, which leaves 0-5 and 10-15.
    case RGN_XOR: {
      ScratchRegion both, overlap;
      return pixman_region32_union(&both.rgn, a, b) && pixman_region32_intersect(&overlap.rgn, a, b) &&
             pixman_region32_subtract(out, &both.rgn, &overlap.rgn);
    }
    default:
      return false;
  }
}

RECT toRect(const pixman_box32_t& b) { return RECT{b.x1, b.y1, b.x2, b.y2}; }

}  // namespace

const pixman_region32_t* regionOf(HRGN hrgn) {
  const Region* r = lookup<Region>(hrgn);
  return r ? &r->rgn : nullptr;
}

// Copies the region, so the caller keeps its own. If the copy fails, the unique_ptr frees the
// half-made object before any handle exists.
HRGN createRegion(const pixman_region32_t* region) {
  if (!region) return nullptr;
  std::unique_ptr<Region> r(new (std::nothrow) Region);
  if (!r || !pixman_region32_copy(&r->rgn, region)) return nullptr;
  return addRegion(std::move(r));
}

}  // namespace qv::win32

using qv::win32::Region;

extern "C" {

HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2) {
  std::unique_ptr<Region> r(new (std::nothrow) Region);
  if (!r) return nullptr;
  // Corners may come in any order: (10, 8, 2, 3) becomes the box 2, 3, 10, 8.
  pixman_box32_t box{x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 < y2 ? y2 : y1};
  // With zero width or height the region stays empty as constructed, and the caller still gets a
  // valid handle.
  if (box.x1 < box.x2 && box.y1 < box.y2) pixman_region32_reset(&r->rgn, &box);
  return qv::win32::addRegion(std::move(r));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect) {
  if (!lprect) return nullptr;
  return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

// The destination must already be a live region; its contents are replaced and its handle stays
// the same.
int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
  Region* dst = qv::lookup<Region>(hrgnDst);
  const Region* a = qv::lookup<Region>(hrgnSrc1);
  // RGN_COPY does not look at the second source, so hrgnSrc2 may be null or stale. Using a again
  // keeps the null test below common to all modes.
  const Region* b = iMode == RGN_COPY ? a : qv::lookup<Region>(hrgnSrc2);
  if (!dst || !a || !b || iMode < RGN_AND || iMode > RGN_COPY) return ERROR;
  // Into a scratch region first: the destination may be a source, and a
  // failure leaves it as it was.
  qv::win32::ScratchRegion result;
  if (!qv::win32::combine(&result.rgn, &a->rgn, &b->rgn, iMode)) return ERROR;
  // The swap exchanges the rectangle storage, so the old contents of dst are freed when result
  // goes out of scope.
  std::swap(dst->rgn, result.rgn);
  return qv::win32::regionType(&dst->rgn);
}

int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc) {
  const Region* r = qv::lookup<Region>(hrgn);
  if (!r || !lprc) return ERROR;
  if (!pixman_region32_not_empty(&r->rgn)) {
    *lprc = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  *lprc = qv::win32::toRect(*pixman_region32_extents(&r->rgn));
  return qv::win32::regionType(&r->rgn);
}

BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y) {
  const Region* r = qv::lookup<Region>(hrgn);
  return r && pixman_region32_contains_point(&r->rgn, x, y, nullptr) ? TRUE : FALSE;
}

BOOL WINAPI EqualRgn(HRGN hrgn1, HRGN hrgn2) {
  const Region* a = qv::lookup<Region>(hrgn1);
  const Region* b = qv::lookup<Region>(hrgn2);
  // ERROR is 0 in GDI, so an unknown handle reads as not equal.
  if (!a || !b) return ERROR;
  return pixman_region32_equal(&a->rgn, &b->rgn) ? TRUE : FALSE;
}

int WINAPI OffsetRgn(HRGN hrgn, int x, int y) {
  Region* r = qv::lookup<Region>(hrgn);
  if (!r) return ERROR;
  // An empty region has nothing to move and succeeds for any offset, so the overflow test is
  // skipped.
  if (!pixman_region32_not_empty(&r->rgn)) return NULLREGION;
  // Every rectangle lies inside the extents: if they move without overflow,
  // so does the rest.
  const pixman_box32_t* e = pixman_region32_extents(&r->rgn);
  const int64_t lo = INT32_MIN, hi = INT32_MAX;
  // The sums are made in 64 bits because the int sum could itself overflow. With x2 at 2147483640,
  // an offset of 7 is accepted and 8 returns ERROR with the region unmoved.
  if (int64_t(e->x1) + x < lo || int64_t(e->x2) + x > hi || int64_t(e->y1) + y < lo || int64_t(e->y2) + y > hi) {
    return ERROR;
  }
  pixman_region32_translate(&r->rgn, x, y);
  return qv::win32::regionType(&r->rgn);
}

// Call with a null lpRgnData to learn the size, then again with a buffer. With a 32-byte header
// and 16-byte rectangles, two rectangles need 64 bytes.
DWORD WINAPI GetRegionData(HRGN hrgn, DWORD nCount, LPRGNDATA lpRgnData) {
  const Region* r = qv::lookup<Region>(hrgn);
  if (!r) return 0;
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&r->rgn, &n);
  const uint64_t rectBytes = uint64_t(n) * sizeof(RECT);
  const uint64_t needed = sizeof(RGNDATAHEADER) + rectBytes;
  // Sizes are kept in 64 bits up to this test, so the DWORD casts below cannot cut them short.
  if (needed > UINT32_MAX) return 0;
  if (!lpRgnData) return DWORD(needed);
  if (nCount < needed) return 0;
  RGNDATAHEADER h;
  h.dwSize = sizeof(RGNDATAHEADER);
  h.iType = RDH_RECTANGLES;
  h.nCount = DWORD(n);
  h.nRgnSize = DWORD(rectBytes);
  h.rcBound = n ? qv::win32::toRect(*pixman_region32_extents(&r->rgn)) : RECT{0, 0, 0, 0};
  auto* out = reinterpret_cast<unsigned char*>(lpRgnData);
  std::memcpy(out, &h, sizeof h);
  for (int i = 0; i < n; ++i) {
    const RECT rc = qv::win32::toRect(boxes[i]);
    // Header and rectangles are built locally and copied as bytes, so the caller's buffer may have
    // any alignment.
    std::memcpy(out + sizeof h + size_t(i) * sizeof rc, &rc, sizeof rc);
  }
  // Success returns the buffer size passed in, not the bytes written: a 100-byte buffer for a
  // 64-byte region gives 100.
  return nCount;
}

// The inverse of GetRegionData. Transforms are not supported, so a non-null lpx is refused. The
// header's nRgnSize and rcBound are not read; the bounds come from the rectangles.
HRGN WINAPI ExtCreateRegion(const void* lpx, DWORD nCount, const RGNDATA* lpData) {
  if (lpx || !lpData || nCount < sizeof(RGNDATAHEADER)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  RGNDATAHEADER h;
  // The header is copied once and only the copy is used, so the count that is checked is also the
  // count the loop runs to.
  std::memcpy(&h, lpData, sizeof h);
  // The count limit also bounds the allocation below. The size test multiplies in 64 bits, so a
  // large count cannot wrap round and seem to fit nCount.
  if (h.dwSize != sizeof(RGNDATAHEADER) || h.iType != RDH_RECTANGLES || h.nCount > qv::win32::kMaxRegionRects ||
      sizeof(RGNDATAHEADER) + uint64_t(h.nCount) * sizeof(RECT) > nCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Sized for the worst case, where every rectangle is kept; a count of 0 still allocates one
  // element.
  std::unique_ptr<pixman_box32_t[]> boxes(new (std::nothrow) pixman_box32_t[h.nCount ? h.nCount : 1]);
  std::unique_ptr<Region> r(new (std::nothrow) Region);
  if (!boxes || !r) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Empty and inverted rectangles add nothing and are skipped.
  const auto* src = reinterpret_cast<const unsigned char*>(lpData) + sizeof h;
  int kept = 0;
  for (DWORD i = 0; i < h.nCount; ++i) {
    RECT rc;
    std::memcpy(&rc, src + size_t(i) * sizeof rc, sizeof rc);
    // kept moves only on a kept rectangle, so the boxes stay packed from index 0. It never passes
    // i, so it stays inside the array.
    if (rc.left < rc.right && rc.top < rc.bottom) boxes[kept++] = pixman_box32_t{rc.left, rc.top, rc.right, rc.bottom};
  }
  if (kept > 0) {
    // The constructor has already initialised this region and init_rects initialises it afresh, so
    // the old state is finalised first. When nothing was kept, the empty region is returned as it
    // is.
    pixman_region32_fini(&r->rgn);
    if (!pixman_region32_init_rects(&r->rgn, boxes.get(), kept)) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
  }
  return qv::win32::addRegion(std::move(r));
}

}  // extern "C"
