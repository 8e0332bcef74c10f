// Aliased scan conversion into pixel rectangles: the pixels that an aliased
// fill of a shape sets, as banded rectangles (rows with the same spans share
// one band). Regions are built from it, so that a region of a path holds
// exactly the pixels an aliased fill of that path paints.
#pragma once

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdiplus/geometry/flatten.h"
#include "gdiplus/raster/clip_rows.h"
#include "gdiplus/raster/raster.h"
#include "gdiplustypes.h"

namespace qv::raster {

// The pixels whose centre lies in [x0, x1) x [y0, y1), inside box; the same
// pixels an aliased fill of that rectangle sets. Any finite input is safe.
PixelBox centreBox(double x0, double y0, double x1, double y1, const PixelBox& box);

// Appends the rectangles of an aliased fill of shape (device space) inside
// box to out, in band order. InvalidParameter for a non-finite point,
// ValueOverflow for one beyond kMaxDeviceCoord, OutOfMemory when out would
// hold more than maxBoxes rectangles (out is then left as it was).
Gdiplus::Status aliasedBoxes(const Contours& shape, FillRule rule, const PixelBox& box, size_t maxBoxes,
                             std::vector<pixman_box32_t>* out);

// The same for the union of shapes[i] filled by rules[i], in one sweep:
// the cost grows with the rows of box the shapes reach and their edges,
// not with the number of rectangles combined.
Gdiplus::Status aliasedUnionBoxes(const std::vector<const Contours*>& shapes, const std::vector<FillRule>& rules,
                                  const PixelBox& box, size_t maxBoxes, std::vector<pixman_box32_t>* out);

// Rows these two functions have scan-converted on the calling thread: the
// work of building regions, for callers (and tests) that bound it.
uint64_t aliasedBoxRows();

}  // namespace qv::raster
