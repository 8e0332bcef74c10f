// Inside of the fills, shared by the raster files and their tests.
#pragma once

#include <cstddef>

#include "gdiplus/raster/blitter.h"
#include "gdiplus/raster/clip_rows.h"
#include "gdiplus/raster/raster.h"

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

struct RasterScratch;

// What every fill sets up: the loops, the clip, the boxes, the colours.
struct FillSetup {
  Gdiplus::Status status = Gdiplus::Ok;
  const Kernels* kernels = nullptr;
  // Pixels of the target the shape can touch: the anti-aliasing pass clips
  // its geometry to them, whatever the clip, so that the clip never moves
  // coverage.
  PixelBox geometry;
  // The part of those inside the clip's bounds: the pixels worth sweeping.
  PixelBox wanted;
};

// Readies the thread's scratch for a fill of a shape within bounds.
FillSetup setUpFill(const Bounds& bounds, bool antialias, const Paint& paint, const Target& target, RasterScratch& sc);

struct FillOptions {
  // Cell blocks of the anti-aliasing pass; 0 takes the thread's rasterizer
  // (tests set small limits to reach the overflow paths).
  unsigned cellBlockLimit = 0;
};

Gdiplus::Status fillWith(const Contours& shape, FillRule rule, bool antialias, const Paint& paint, const Target& target,
                         const FillOptions& options);

}  // namespace qv::raster
