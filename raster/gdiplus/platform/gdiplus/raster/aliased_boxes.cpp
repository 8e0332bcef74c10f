/*
 * Turns filled shapes into pixel rectangles by sweeping them through the calling thread's scratch
 * rasterizer. Both public fills go through boxesOf, which checks the points, adds each shape as
 * its own group, and lets a sink turn the swept rows into bands. The box limit is enforced inside
 * the sink, and a failed call restores the output vector.
 */
#include "gdiplus/raster/aliased_boxes.h"

#include <cmath>

#include "gdiplus/core/failure.h"
#include "gdiplus/raster/aliased_rasterizer.h"
#include "gdiplus/raster/fill_internal.h"
#include "gdiplus/raster/scratch.h"

namespace qv::raster {

PixelBox centreBox(double x0, double y0, double x1, double y1, const PixelBox& box) {
  PixelBox r;
  centreSpan(x0, x1, box.x0, box.x1, &r.x0, &r.x1);
  centreSpan(y0, y1, box.y0, box.y1, &r.y0, &r.y1);
  return r.empty() ? PixelBox{} : r;
}

namespace {

thread_local uint64_t rowsConverted = 0;

// Scan-converts the union of the shapes, each by its rule, into boxes.
Gdiplus::Status boxesOf(const std::vector<const Contours*>& shapes, const std::vector<FillRule>& rules,
                        const PixelBox& box, size_t maxBoxes, std::vector<pixman_box32_t>* out) {
  // Every shape is measured before the early return, so bad points are reported even when the box
  // is empty.
  bool any = false;
  for (const Contours* shape : shapes) {
    Bounds bounds;
    Gdiplus::Status s = measurePoints(shape->points.data(), shape->points.size(), &bounds);
    if (s != Gdiplus::Ok) return s;
    any = any || !bounds.empty;
  }
  if (!any || box.empty()) return Gdiplus::Ok;
  const size_t start = out->size();
  // The rectangles of the last row written: a row with the same spans
  // directly below makes them taller instead of adding a band.
  size_t bandBegin = start, bandEnd = start;
  bool overflow = false;
  auto sink = [&](int32_t y, int32_t rows, const Span* spans, size_t n) {
    if (overflow) return;
    const size_t bandCount = bandEnd - bandBegin;
    // Only this call's bands can grow: bandCount starts at 0, so the caller's earlier boxes are
    // never extended. With span [2, 5) on row 3 and again on row 4, {2, 3, 5, 4} becomes {2, 3, 5,
    // 5}.
    if (bandCount == n && bandCount > 0 && (*out)[bandBegin].y2 == y) {
      bool same = true;
      for (size_t i = 0; i < n && same; ++i) {
        const pixman_box32_t& b = (*out)[bandBegin + i];
        same = b.x1 == spans[i].x && b.x2 == spans[i].x + spans[i].len;
      }
      if (same) {
        for (size_t i = bandBegin; i < bandEnd; ++i) (*out)[i].y2 = y + rows;
        return;
      }
    }
    // Tested before pushing, so a row is added whole or not at all; once set, overflow makes the
    // sink ignore later rows.
    if (out->size() - start + n > maxBoxes) {
      overflow = true;
      return;
    }
    bandBegin = out->size();
    for (size_t i = 0; i < n; ++i) out->push_back({spans[i].x, y, spans[i].x + spans[i].len, y + rows});
    bandEnd = out->size();
  };
  AliasedRasterizer& r = scratch().aliased;
  const uint64_t rowsBefore = r.rowsSwept();
  r.reset(box);
  // The group number must equal the shape's index, because the union sweep uses it to look up the
  // rule.
  for (size_t i = 0; i < shapes.size(); ++i) r.add(*shapes[i], uint32_t(i));
  if (shapes.size() == 1)
    r.sweep(rules[0], sink);
  else
    r.sweepUnion(rules, sink);
  rowsConverted += r.rowsSwept() - rowsBefore;
  r.trim();
  if (overflow) {
    out->resize(start);
    return qv::fail(Gdiplus::OutOfMemory);
  }
  return Gdiplus::Ok;
}

}  // namespace

Gdiplus::Status aliasedBoxes(const Contours& shape, FillRule rule, const PixelBox& box, size_t maxBoxes,
                             std::vector<pixman_box32_t>* out) {
  return boxesOf({&shape}, {rule}, box, maxBoxes, out);
}

Gdiplus::Status aliasedUnionBoxes(const std::vector<const Contours*>& shapes, const std::vector<FillRule>& rules,
                                  const PixelBox& box, size_t maxBoxes, std::vector<pixman_box32_t>* out) {
  // Rules pair with shapes by index, so mismatched lists append nothing and return Ok.
  if (shapes.empty() || shapes.size() != rules.size()) return Gdiplus::Ok;
  return boxesOf(shapes, rules, box, maxBoxes, out);
}

uint64_t aliasedBoxRows() { return rowsConverted; }

}  // namespace qv::raster
