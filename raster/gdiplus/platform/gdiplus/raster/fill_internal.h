// Inside of the fills, shared by the raster files and their tests.
#pragma once

#include <cstddef>

#include "raster/clip_rows.h"
#include "raster/raster.h"

namespace qv::raster {

// Bounds of a shape's points once they were found drawable.
struct Bounds {
  double x0, y0, x1, y1;
  bool empty;
};

// Ok with the bounds of the points, InvalidParameter for a non-finite
// coordinate, ValueOverflow for one beyond kMaxDeviceCoord.
Gdiplus::Status measurePoints(const PointD* points, size_t count, Bounds* out);

// The pixels a shape within b can touch (anti-aliased, so aliased too).
PixelBox pixelsTouched(const Bounds& b);

struct FillOptions {
  // Cell blocks of the anti-aliasing pass; 0 takes the thread's rasterizer
  // (tests set small limits to reach the overflow paths).
  unsigned cellBlockLimit = 0;
};

Gdiplus::Status fillWith(const Contours& shape, FillRule rule, bool antialias, const Paint& paint, const Target& target,
                         const FillOptions& options);

}  // namespace qv::raster
