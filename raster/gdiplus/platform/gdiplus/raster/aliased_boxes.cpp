#include "raster/aliased_boxes.h"

#include <cmath>

#include "raster/aliased_rasterizer.h"
#include "raster/fill_internal.h"
#include "raster/scratch.h"
#include "core/failure.h"

namespace qv::raster {

PixelBox centreBox(double x0, double y0, double x1, double y1, const PixelBox& box) {
  PixelBox r;
  centreSpan(x0, x1, box.x0, box.x1, &r.x0, &r.x1);
  centreSpan(y0, y1, box.y0, box.y1, &r.y0, &r.y1);
  return r.empty() ? PixelBox{} : r;
}

Gdiplus::Status aliasedBoxes(const Contours& shape, FillRule rule, const PixelBox& box, size_t maxBoxes,
                             std::vector<pixman_box32_t>* out) {
  Bounds bounds;
  Gdiplus::Status s = measurePoints(shape.points.data(), shape.points.size(), &bounds);
  if (s != Gdiplus::Ok || bounds.empty || box.empty()) return s;
  const size_t start = out->size();
  // The rectangles of the last row written: a row with the same spans
  // directly below makes them taller instead of adding a band.
  size_t bandBegin = start, bandEnd = start;
  bool overflow = false;
  auto sink = [&](int32_t y, const Span* spans, size_t n) {
    if (overflow) return;
    const size_t bandCount = bandEnd - bandBegin;
    if (bandCount == n && bandCount > 0 && (*out)[bandBegin].y2 == y) {
      bool same = true;
      for (size_t i = 0; i < n && same; ++i) {
        const pixman_box32_t& b = (*out)[bandBegin + i];
        same = b.x1 == spans[i].x && b.x2 == spans[i].x + spans[i].len;
      }
      if (same) {
        for (size_t i = bandBegin; i < bandEnd; ++i) (*out)[i].y2 = y + 1;
        return;
      }
    }
    if (out->size() - start + n > maxBoxes) {
      overflow = true;
      return;
    }
    bandBegin = out->size();
    for (size_t i = 0; i < n; ++i) out->push_back({spans[i].x, y, spans[i].x + spans[i].len, y + 1});
    bandEnd = out->size();
  };
  AliasedRasterizer& r = scratch().aliased;
  r.reset(box);
  r.add(shape);
  r.sweep(rule, sink);
  r.trim();
  if (overflow) {
    out->resize(start);
    return qv::fail(Gdiplus::OutOfMemory);
  }
  return Gdiplus::Ok;
}

}  // namespace qv::raster
