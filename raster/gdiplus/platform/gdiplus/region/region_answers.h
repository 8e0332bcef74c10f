// What queries ask of a region under one world-to-device matrix, each
// computed with no more work than it needs and kept until the description
// or the matrix changes:
// - emptiness and the tight pixel bounds by searching windows that grow
//   from the geometry's bounds inwards, so they stop at the first pixels;
// - a point test by one pixel's window, which visits one row;
// - every pixel (for HRGNs and clips) inside the geometry's bounds only;
// - the bounds of a union as its operands' bounds united.
// A region object keeps one; platform objects are used by one thread at a
// time, so it needs no lock.
#pragma once

#include <optional>

#include "gdiplus/region/region_shape.h"

namespace qv {

class RegionAnswers {
 public:
  Gdiplus::Status isEmpty(const RegionShape& s, const Matrix2D& m, bool* out);
  Gdiplus::Status isInfinite(const RegionShape& s, const Matrix2D& m, bool* out);
  // The smallest box holding every pixel (empty for an empty region); the
  // infinite square for an infinite one.
  Gdiplus::Status pixelBounds(const RegionShape& s, const Matrix2D& m, raster::PixelBox* out);
  Gdiplus::Status contains(const RegionShape& s, const Matrix2D& m, int32_t x, int32_t y, bool* out);
  // Every pixel; valid until the next call.
  Gdiplus::Status pixels(const RegionShape& s, const Matrix2D& m, const DeviceRegion** out);
  // Every pixel when an earlier query left them, else null; valid until the
  // next call.
  const DeviceRegion* keptPixels(const RegionShape& s, const Matrix2D& m);

 private:
  void keyedTo(const RegionShape& s, const Matrix2D& m);

  bool keyed_ = false;
  RegionShape shape_;
  Matrix2D matrix_;
  std::optional<raster::PixelBox> geometry_;
  std::optional<bool> empty_, infinite_;
  std::optional<raster::PixelBox> bounds_;
  std::optional<DeviceRegion> pixels_;
};

// The first pixels of s under m met when windows of growing size sweep the
// box from one side: `from` 0 top down, 1 bottom up, 2 left to right, 3
// right to left. *found is left empty when box holds none. Exposed for
// tests of its cost.
Gdiplus::Status firstPixels(const RegionShape& s, const Matrix2D& m, const raster::PixelBox& box, int from,
                            DeviceRegion* found);

}  // namespace qv
