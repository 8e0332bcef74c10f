// The per-thread working memory of the raster module, kept between
// drawing calls so that drawing allocates nothing once warm. Platform
// objects are used by one thread at a time; a thread's calls never nest
// inside a fill.
#pragma once

#include <cstdint>
#include <vector>

#include "gdiplus/raster/aa_rasterizer.h"
#include "gdiplus/raster/aliased_rasterizer.h"
#include "gdiplus/raster/clip_rows.h"

namespace qv::raster {

struct RasterScratch {
  AaRasterizer antialiased;
  AliasedRasterizer aliased;
  ClipRows clip;
  std::vector<uint32_t> colors;  // one span of span-source colours
  // Contour buffers lent by ScratchContours (a stroke needs two at once).
  static constexpr int kContourSlots = 3;
  Contours contours[kContourSlots];
  int contoursLent = 0;
};

RasterScratch& scratch();

}  // namespace qv::raster
