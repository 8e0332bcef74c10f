// Coverage kept for reuse: a shape's anti-aliased coverage rasterised once
// into an 8-bit mask, and masks composited together at whole-pixel offsets
// as one fill. Text draws this way: a glyph's mask at a size and subpixel
// phase serves every later label that uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdiplus/geometry/flatten.h"
#include "gdiplus/raster/raster.h"

namespace qv::raster {

// Coverage of pixels [x0, x0 + width) x [y0, y0 + height), row by row.
struct CoverageMask {
  int32_t x0 = 0, y0 = 0, width = 0, height = 0;
  std::vector<uint8_t> alpha;
  size_t bytes() const { return alpha.size() + sizeof(*this); }
};

// Rasterises the figures of shape (in the mask's pixel frame) as a fill
// anti-aliased by rule: the coverage fillContours gives the same shape.
// Refuses with ValueOverflow a shape whose mask would be more than maxSide
// pixels wide or high; InvalidParameter for a non-finite point. The points
// of shape are moved. Throws bad_alloc.
Gdiplus::Status rasterizeMask(Contours& shape, FillRule rule, int32_t maxSide, CoverageMask* out);

// A mask placed on the target: its pixel (x0 + i, y0 + j) lands on
// (x + x0 + i, y + y0 + j).
struct PlacedMask {
  const CoverageMask* mask;
  int32_t x, y;
};

// Fills the union of the masks' coverage as one anti-aliased fill: where
// masks overlap their coverage adds up (to at most full), which is exact
// where their shapes do not overlap. Offsets stay within +-2^30.
Gdiplus::Status fillMasks(const PlacedMask* masks, size_t count, const Paint& paint, const Target& target);

// Rows of masks this thread's fillMasks calls have composited so far (for
// tests of how the cost grows).
uint64_t maskRowVisits();

}  // namespace qv::raster
