#include "gdiplus/raster/coverage_mask.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "common/thread_scratch.h"
#include "gdiplus/core/failure.h"
#include "gdiplus/raster/blitter.h"
#include "gdiplus/raster/fill_internal.h"
#include "gdiplus/raster/scratch.h"

namespace qv::raster {

using Gdiplus::Ok;
using Gdiplus::Status;

Status rasterizeMask(Contours& shape, FillRule rule, int32_t maxSide, CoverageMask* out) {
  *out = CoverageMask();
  Bounds bounds;
  Status s = measurePoints(shape.points.data(), shape.points.size(), &bounds);
  if (s != Ok) return s;
  if (bounds.empty) return Ok;
  if (bounds.x1 - bounds.x0 > maxSide || bounds.y1 - bounds.y0 > maxSide) return qv::fail(Gdiplus::ValueOverflow);
  const PixelBox box = pixelsTouched(bounds);
  const int32_t w = box.x1 - box.x0, h = box.y1 - box.y0;
  if (w > maxSide + 2 || h > maxSide + 2) return qv::fail(Gdiplus::ValueOverflow);
  // Whole pixels only: the subpixel position, and with it the coverage, is
  // that of the shape where it was.
  for (PointD& p : shape.points) {
    p.x -= box.x0;
    p.y -= box.y0;
  }
  out->x0 = box.x0;
  out->y0 = box.y0;
  out->width = w;
  out->height = h;
  out->alpha.assign(size_t(w) * size_t(h), 0);
  AaRasterizer& r = scratch().antialiased;
  const PixelBox frame{0, 0, w, h};
  r.reset(frame, frame);
  r.add(shape);
  if (!r.finish()) {
    r.trim();
    *out = CoverageMask();
    return qv::fail(Gdiplus::OutOfMemory);
  }
  uint8_t* alpha = out->alpha.data();
  r.sweep(rule, [&](int32_t y, const Span* spans, size_t n) {
    uint8_t* row = alpha + size_t(y) * size_t(w);
    for (size_t i = 0; i < n; ++i) {
      const Span& sp = spans[i];
      if (sp.covers)
        std::memcpy(row + sp.x, sp.covers, size_t(sp.len));
      else
        std::memset(row + sp.x, int(sp.cover), size_t(sp.len));
    }
  });
  r.trim();
  return Ok;
}

namespace {

// The row being composited, and the masks by first row and those on the
// current row; kept grown for the thread.
struct MaskRows {
  std::vector<uint8_t> row;
  std::vector<uint32_t> byTop, active;
  uint64_t visits = 0;
};

MaskRows& maskRows() { return threadScratch<MaskRows, MaskRows>(); }

}  // namespace

uint64_t maskRowVisits() { return maskRows().visits; }

Status fillMasks(const PlacedMask* masks, size_t count, const Paint& paint, const Target& target) {
  // The masks' pixels, as bounds a fill of their shapes would have had.
  Bounds bounds{0, 0, 0, 0, true};
  for (size_t i = 0; i < count; ++i) {
    const CoverageMask& m = *masks[i].mask;
    if (!m.width || !m.height) continue;
    const double x0 = double(masks[i].x) + m.x0, y0 = double(masks[i].y) + m.y0;
    const double x1 = x0 + m.width - 1, y1 = y0 + m.height - 1;
    if (bounds.empty) {
      bounds = {x0, y0, x1, y1, false};
    } else {
      bounds.x0 = std::min(bounds.x0, x0);
      bounds.y0 = std::min(bounds.y0, y0);
      bounds.x1 = std::max(bounds.x1, x1);
      bounds.y1 = std::max(bounds.y1, y1);
    }
  }
  RasterScratch& sc = scratch();
  FillSetup f = setUpFill(bounds, true, paint, target, sc);
  if (f.status != Ok || f.wanted.empty()) return f.status;

  const PixelBox& box = f.wanted;
  MaskRows& mr = maskRows();
  const size_t width = size_t(box.x1 - box.x0);
  if (mr.row.size() < width) mr.row.assign(width, 0);
  uint8_t* row = mr.row.data();  // zero outside the part in use
  Blitter blitter(target, *f.kernels, paint, sc.clip, sc.colors.data());

  // Masks join the rows from their first one on and leave after their
  // last, so a row visits only the masks on it: a long run turned off the
  // horizontal costs its glyphs' rows, not its rows times its glyphs.
  std::vector<uint32_t>& byTop = mr.byTop;
  std::vector<uint32_t>& active = mr.active;
  byTop.clear();
  active.clear();
  for (size_t i = 0; i < count; ++i)
    if (masks[i].mask->width && masks[i].mask->height) byTop.push_back(uint32_t(i));
  auto topOf = [masks](uint32_t i) { return masks[i].y + masks[i].mask->y0; };
  std::sort(byTop.begin(), byTop.end(), [&](uint32_t a, uint32_t b) { return topOf(a) < topOf(b); });
  size_t next = 0;
  for (int32_t y = box.y0; y < box.y1; ++y) {
    if (active.empty()) {
      if (next == byTop.size()) break;
      y = std::max(y, topOf(byTop[next]));
      if (y >= box.y1) break;
    }
    for (; next < byTop.size() && topOf(byTop[next]) <= y; ++next) active.push_back(byTop[next]);
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    size_t keep = 0;
    for (uint32_t i : active) {
      const CoverageMask& m = *masks[i].mask;
      const int32_t my = masks[i].y + m.y0;
      ++mr.visits;
      if (y >= my + m.height) continue;  // past its last row: leaves
      active[keep++] = i;
      const int32_t mx = masks[i].x + m.x0;
      const int32_t a = std::max(mx, box.x0), b = std::min(mx + m.width, box.x1);
      if (a >= b) continue;
      const uint8_t* src = m.alpha.data() + size_t(y - my) * size_t(m.width) + size_t(a - mx);
      // Only [lo, hi) of the row holds coverage yet: the rest is copied.
      const int32_t addFrom = std::max(a, lo), addTo = std::min(b, hi);
      if (addFrom >= addTo) {
        std::memcpy(row + (a - box.x0), src, size_t(b - a));
      } else {
        if (a < addFrom) std::memcpy(row + (a - box.x0), src, size_t(addFrom - a));
        uint8_t* dst = row + (addFrom - box.x0);
        const uint8_t* from = src + (addFrom - a);
        for (int32_t k = 0, n = addTo - addFrom; k < n; ++k) {
          const unsigned v = unsigned(dst[k]) + from[k];
          dst[k] = uint8_t(v > 255 ? 255 : v);
        }
        if (addTo < b) std::memcpy(row + (addTo - box.x0), src + (addTo - a), size_t(b - addTo));
      }
      lo = std::min(lo, a);
      hi = std::max(hi, b);
    }
    active.resize(keep);
    if (lo >= hi) continue;
    // One span over the row's part in use: the loops skip pixels without
    // coverage.
    const Span span{lo, hi - lo, row + (lo - box.x0), 0};
    blitter.row(y, &span, 1);
    std::memset(row + (lo - box.x0), 0, size_t(hi - lo));
  }
  return Ok;
}

}  // namespace qv::raster
