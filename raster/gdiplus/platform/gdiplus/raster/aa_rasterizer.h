// Anti-aliased coverage: AGG's cell rasterizer behind its double-precision
// clipper, swept here into spans. The coverage of pixel (i, j) is the area
// of the unit square centred on (i, j) inside the shape, at AGG's 1/256
// subpixel precision, rounded to 0..255 with no gamma.
//
// The sweep is ours rather than AGG's rasterizer_scanline_aa: that class
// hides how many cells a shape took, so coverage dropped at its cell limit
// cannot be noticed; here the count is checked and an overflowing shape is
// refused instead of drawn with holes. Sums of coverage are 64-bit.
#pragma once

#include <agg_rasterizer_cells_aa.h>
#include <agg_rasterizer_scanline_aa_nogamma.h>
#include <agg_rasterizer_sl_clip.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gdiplus/raster/blitter.h"
#include "gdiplus/raster/clip_rows.h"
#include "gdiplus/raster/raster.h"

namespace qv::raster {

class AaRasterizer {
 public:
  // AGG stores cells in blocks of this many.
  static constexpr unsigned kCellsPerBlock = 4096;
  // 256 blocks: about a million cells (16 MB) per pass.
  static constexpr unsigned kDefaultBlockLimit = 256;

  explicit AaRasterizer(unsigned blockLimit = kDefaultBlockLimit);

  // Starts a shape clipped to the pixels of `geometry` (device pixels,
  // within [0, kMaxAntialiasedExtent)), whose coverage is wanted inside
  // `wanted` (a part of it). Clipping moves the ends of edges, and AGG
  // derives an edge's cells from its ends: coverage inside a box is the
  // same for every `wanted` box, not for every `geometry` box.
  void reset(const PixelBox& geometry, const PixelBox& wanted);
  // Adds the figures of shape (device space, finite and bounded), each
  // closed by a straight line.
  void add(const Contours& shape);
  // Ends the shape; false when it needed more cells than the limit holds
  // (its coverage is incomplete and must not be swept).
  bool finish();
  // Calls sink(y, spans, count) for every row of the box with coverage.
  template <class Sink>
  void sweep(FillRule rule, Sink&& sink);
  // Gives back the memory of a large shape.
  void trim();

 private:
  using Cells = agg::rasterizer_cells_aa<agg::cell_aa>;

  static uint32_t alphaOf(int64_t area2, bool evenOdd) {
    uint64_t v = (uint64_t(area2 < 0 ? -area2 : area2) + 256) >> 9;  // 1/256ths of a pixel
    if (evenOdd) {
      v &= 511;
      if (v > 256) v = 512 - v;
    }
    return v > 255 ? 255u : uint32_t(v);
  }
  // What the clipper hands its clipped edges to. AGG's cells split an edge
  // of 16384 pixels or more across in two, then draw it whole as well (the
  // `return` is missing in this AGG), counting its coverage twice: long
  // edges are split here, at the same midpoints, before they reach it.
  struct CellLines {
    Cells* cells;
    void line(int x1, int y1, int x2, int y2) {
      constexpr long long kLimit = 16384LL << agg::poly_subpixel_shift;
      long long dx = (long long)x2 - x1;
      if (dx >= kLimit || dx <= -kLimit) {
        int cx = int(((long long)x1 + x2) >> 1), cy = int(((long long)y1 + y2) >> 1);
        line(x1, y1, cx, cy);
        line(cx, cy, x2, y2);
        return;
      }
      cells->line(x1, y1, x2, y2);
    }
  };

  void addCell(int32_t x, uint32_t alpha);
  void addRun(int32_t x0, int32_t x1, uint32_t alpha);

  unsigned blockLimit_;
  std::unique_ptr<Cells> cells_;
  agg::rasterizer_sl_clip_dbl clipper_;
  PixelBox wanted_;
  // AGG decides at its block limit by the blocks it ever allocated, not by
  // those in use: once a shape reached the limit, a reused rasterizer would
  // drop the cells of every later shape. It is rebuilt instead.
  bool rebuild_ = false;
  unsigned largest_ = 0;  // most cells since the last trim
  std::vector<uint8_t> covers_;
  size_t usedCovers_ = 0;
  std::vector<Span> spans_;
};

template <class Sink>
void AaRasterizer::sweep(FillRule rule, Sink&& sink) {
  if (cells_->total_cells() == 0) return;
  const bool evenOdd = rule == FillRule::Alternate;
  const int32_t y0 = std::max(cells_->min_y(), wanted_.y0);
  const int32_t y1 = std::min(cells_->max_y(), wanted_.y1 - 1);
  for (int32_t y = y0; y <= y1; ++y) {
    unsigned n = cells_->scanline_num_cells(unsigned(y));
    if (!n) continue;
    const agg::cell_aa* const* cells = cells_->scanline_cells(unsigned(y));
    spans_.clear();
    usedCovers_ = 0;
    int64_t cover = 0;
    while (n) {
      const agg::cell_aa* c = *cells;
      int32_t x = c->x;
      int64_t area = c->area;
      cover += c->cover;
      // Cells of the same pixel from different edges add up.
      while (--n) {
        c = *++cells;
        if (c->x != x) break;
        area += c->area;
        cover += c->cover;
      }
      if (area) {
        uint32_t a = alphaOf(cover * 512 - area, evenOdd);
        if (a && x >= wanted_.x0 && x < wanted_.x1) addCell(x, a);
        ++x;
      }
      if (n && c->x > x) {
        uint32_t a = alphaOf(cover * 512, evenOdd);
        if (a) addRun(std::max(x, wanted_.x0), std::min(c->x, wanted_.x1), a);
      }
    }
    if (!spans_.empty()) sink(y, spans_.data(), spans_.size());
  }
}

}  // namespace qv::raster
