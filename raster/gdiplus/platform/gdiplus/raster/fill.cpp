// Fills of device-space contours and rectangles: the checks every fill
// makes, the box the work is confined to, and the hand-over of coverage to
// the blitter.
#include <algorithm>
#include <cmath>
#include <memory>

#include "gdiplus/core/failure.h"
#include "gdiplus/image/pixel_format.h"
#include "gdiplus/raster/aa_rasterizer.h"
#include "gdiplus/raster/aliased_rasterizer.h"
#include "gdiplus/raster/blitter.h"
#include "gdiplus/raster/fill_internal.h"
#include "gdiplus/raster/scratch.h"

namespace qv::raster {

using Gdiplus::Ok;
using Gdiplus::Status;

Paint Paint::solid(Gdiplus::ARGB straightColor) {
  Paint p;
  p.premultiplied = premultiply(straightColor);
  p.straight = straightColor;
  return p;
}

Paint Paint::solidPremultiplied(uint32_t pargb) {
  Paint p;
  p.premultiplied = pargb;
  p.straight = unpremultiply(pargb);
  return p;
}

Status measurePoints(const PointD* points, size_t count, Bounds* out) {
  Bounds b{0, 0, 0, 0, true};
  bool tooFar = false;
  for (size_t i = 0; i < count; ++i) {
    const PointD& p = points[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return qv::fail(Gdiplus::InvalidParameter);
    if (std::fabs(p.x) > kMaxDeviceCoord || std::fabs(p.y) > kMaxDeviceCoord) tooFar = true;
    if (b.empty) {
      b = {p.x, p.y, p.x, p.y, false};
    } else {
      b.x0 = std::min(b.x0, p.x);
      b.y0 = std::min(b.y0, p.y);
      b.x1 = std::max(b.x1, p.x);
      b.y1 = std::max(b.y1, p.y);
    }
  }
  if (tooFar) return qv::fail(Gdiplus::ValueOverflow);
  *out = b;
  return Ok;
}

PixelBox pixelsTouched(const Bounds& b) {
  if (b.empty) return PixelBox{};
  // Pixel i spans [i - 0.5, i + 0.5); bounds are at most 1e15, so the
  // clamp keeps the conversion in range.
  auto clamp = [](double v) { return int32_t(std::min(std::max(v, -2e9), 2e9)); };
  return PixelBox{clamp(std::floor(b.x0 + 0.5)), clamp(std::floor(b.y0 + 0.5)), clamp(std::floor(b.x1 + 0.5) + 1),
                  clamp(std::floor(b.y1 + 0.5) + 1)};
}

FillSetup setUpFill(const Bounds& bounds, bool antialias, const Paint& paint, const Target& target, RasterScratch& sc) {
  FillSetup f;
  f.kernels = kernelsFor(target.format, target.mode);
  if (!f.kernels) {
    f.status = qv::fail(Gdiplus::InvalidParameter);
    return f;
  }
  if (bounds.empty || !target.pixels.valid()) return f;
  if (!sc.clip.reset(target.clip, target.pixels.width, target.pixels.height)) {
    f.status = qv::fail(Gdiplus::OutOfMemory);
    return f;
  }
  f.geometry = PixelBox{0, 0, target.pixels.width, target.pixels.height}.intersect(pixelsTouched(bounds));
  f.wanted = sc.clip.bounds().intersect(f.geometry);
  if (f.wanted.empty()) return f;
  if (antialias) {
    if (f.wanted.x1 > kMaxAntialiasedExtent || f.wanted.y1 > kMaxAntialiasedExtent) {
      f.status = qv::fail(Gdiplus::ValueOverflow);
      f.wanted = PixelBox{};
      return f;
    }
    f.geometry = f.geometry.intersect(PixelBox{0, 0, kMaxAntialiasedExtent, kMaxAntialiasedExtent});
  }
  if (paint.source && sc.colors.size() < size_t(f.wanted.x1 - f.wanted.x0))
    sc.colors.resize(size_t(f.wanted.x1 - f.wanted.x0));
  return f;
}

namespace {

// A shape too complex for one pass is cut into bands of rows, each swept
// on its own; only a single row too complex for the cell limit fails (the
// rows above it are drawn by then). Bands clip the edges at their borders,
// which moves coverage by a level here and there.
template <class Sink>
Status sweepAntialiased(AaRasterizer& r, const Contours& shape, FillRule rule, const PixelBox& geometry,
                        const PixelBox& wanted, Sink& sink) {
  r.reset(geometry, wanted);
  r.add(shape);
  if (r.finish()) {
    r.sweep(rule, sink);
    return Ok;
  }
  if (wanted.y1 - wanted.y0 < 2) return qv::fail(Gdiplus::OutOfMemory);
  int32_t mid = wanted.y0 + (wanted.y1 - wanted.y0) / 2;
  PixelBox top{geometry.x0, wanted.y0, geometry.x1, mid}, bottom{geometry.x0, mid, geometry.x1, wanted.y1};
  Status s = sweepAntialiased(r, shape, rule, top, top.intersect(wanted), sink);
  if (s != Ok) return s;
  return sweepAntialiased(r, shape, rule, bottom, bottom.intersect(wanted), sink);
}

}  // namespace

Status fillWith(const Contours& shape, FillRule rule, bool antialias, const Paint& paint, const Target& target,
                const FillOptions& options) {
  Bounds bounds;
  Status s = measurePoints(shape.points.data(), shape.points.size(), &bounds);
  if (s != Ok) return s;
  RasterScratch& sc = scratch();
  FillSetup f = setUpFill(bounds, antialias, paint, target, sc);
  if (f.status != Ok || f.wanted.empty()) return f.status;

  Blitter blitter(target, *f.kernels, paint, sc.clip, sc.colors.data());
  auto sink = [&](int32_t y, const Span* spans, size_t n) { blitter.row(y, spans, n); };
  if (!antialias) {
    sc.aliased.reset(f.wanted);
    sc.aliased.add(shape);
    sc.aliased.sweep(rule, [&](int32_t y, int32_t rows, const Span* spans, size_t n) {
      for (int32_t r = 0; r < rows; ++r) blitter.row(y + r, spans, n);
    });
    sc.aliased.trim();
    return Ok;
  }
  if (options.cellBlockLimit) {
    AaRasterizer own(options.cellBlockLimit);
    return sweepAntialiased(own, shape, rule, f.geometry, f.wanted, sink);
  }
  s = sweepAntialiased(sc.antialiased, shape, rule, f.geometry, f.wanted, sink);
  sc.antialiased.trim();
  return s;
}

Status fillContours(const Contours& shape, FillRule rule, bool antialias, const Paint& paint, const Target& target) {
  return fillWith(shape, rule, antialias, paint, target, FillOptions());
}

namespace {

// AGG's subpixel position of a device coordinate inside [lo, hi) pixels,
// computed as the clipper and AGG's conversion do: half a pixel on, then
// rounded to 1/256.
int32_t subpixel(double v, int32_t lo, int32_t hi) {
  double a = v + 0.5;
  if (!(a > lo)) return lo * 256;
  if (!(a < hi)) return hi * 256;
  double s = a * 256;
  return int32_t(s < 0 ? s - 0.5 : s + 0.5);
}

uint32_t rectAlpha(int32_t ox, int32_t oy) {
  uint32_t a = uint32_t(ox * oy + 128) >> 8;
  return a > 255 ? 255u : a;
}

}  // namespace

Status fillDeviceRect(const RectD& r, bool antialias, const Paint& paint, const Target& target) {
  const PointD corners[2] = {{r.x0, r.y0}, {r.x1, r.y1}};
  Bounds bounds;
  Status s = measurePoints(corners, 2, &bounds);
  if (s != Ok) return s;
  if (!(r.x0 < r.x1) || !(r.y0 < r.y1)) bounds.empty = true;
  RasterScratch& sc = scratch();
  FillSetup f = setUpFill(bounds, antialias, paint, target, sc);
  if (f.status != Ok || f.wanted.empty()) return f.status;
  Blitter blitter(target, *f.kernels, paint, sc.clip, sc.colors.data());
  const PixelBox& box = f.wanted;
  // A solid colour inside a one-box clip (box is inside it) needs neither
  // clipping nor spans: rows go straight to the compositing loops.
  const bool direct = !paint.source && sc.clip.isBox();
  const Kernels& k = *f.kernels;
  const SolidColor solid{paint.premultiplied, paint.straight};
  const PixelView& px = target.pixels;

  if (!antialias) {
    int32_t x0, x1, y0, y1;
    centreSpan(r.x0, r.x1, box.x0, box.x1, &x0, &x1);
    centreSpan(r.y0, r.y1, box.y0, box.y1, &y0, &y1);
    if (x0 >= x1 || y0 >= y1) return Ok;
    if (direct) {
      k.solidBlock(px.row(y0) + x0, px.stride, y1 - y0, x1 - x0, solid, 255);
      return Ok;
    }
    Span span{x0, x1 - x0, nullptr, 255};
    for (int32_t y = y0; y < y1; ++y) blitter.row(y, &span, 1);
    return Ok;
  }

  // The coverage AGG gives a rectangle: the area of each pixel inside it,
  // in 1/256ths of the pixel's side, rounded as the sweep rounds it. The
  // sides are clipped as the anti-aliasing pass clips them.
  const PixelBox& g = f.geometry;
  const int32_t sx0 = subpixel(r.x0, g.x0, g.x1), sx1 = subpixel(r.x1, g.x0, g.x1);
  const int32_t sy0 = subpixel(r.y0, g.y0, g.y1), sy1 = subpixel(r.y1, g.y0, g.y1);
  if (sx0 >= sx1 || sy0 >= sy1) return Ok;
  auto cover = [](int32_t s0, int32_t s1, int32_t i) { return std::min(s1, (i + 1) * 256) - std::max(s0, i * 256); };
  // Columns and rows touched, within the wanted pixels.
  const int32_t i0 = std::max(sx0 >> 8, box.x0), i1 = std::min((sx1 - 1) >> 8, box.x1 - 1);
  const int32_t j0 = std::max(sy0 >> 8, box.y0), j1 = std::min((sy1 - 1) >> 8, box.y1 - 1);
  if (i0 > i1) return Ok;
  const int32_t leftCover = cover(sx0, sx1, i0), rightCover = cover(sx0, sx1, i1);
  if (direct && j0 <= j1) {
    // Rows wholly inside vertically share their edge coverage: the edges
    // are columns of one cover each, the inside one span a row. Only the
    // first and last rows can be partly covered.
    const int32_t m0 = cover(sy0, sy1, j0) == 256 ? j0 : j0 + 1;
    const int32_t m1 = cover(sy0, sy1, j1) == 256 ? j1 + 1 : j1;
    auto partialRow = [&](int32_t j) {
      const int32_t oy = cover(sy0, sy1, j);
      uint32_t* line = px.row(j);
      if (i0 == i1) {
        if (uint32_t a = rectAlpha(leftCover, oy)) k.solidUniform(line + i0, 1, solid, a);
        return;
      }
      if (uint32_t a = rectAlpha(leftCover, oy)) k.solidUniform(line + i0, 1, solid, a);
      if (i1 - i0 > 1)
        if (uint32_t a = rectAlpha(256, oy)) k.solidUniform(line + i0 + 1, i1 - i0 - 1, solid, a);
      if (uint32_t a = rectAlpha(rightCover, oy)) k.solidUniform(line + i1, 1, solid, a);
    };
    if (j0 < m0) partialRow(j0);
    if (m0 < m1) {
      const int rows = m1 - m0;
      if (i0 == i1) {
        if (uint32_t a = rectAlpha(leftCover, 256)) k.solidBlock(px.row(m0) + i0, px.stride, rows, 1, solid, a);
      } else {
        int32_t fullFrom = i0 + 1, fullTo = i1;  // full columns [fullFrom, fullTo)
        if (leftCover == 256)
          fullFrom = i0;
        else if (uint32_t a = rectAlpha(leftCover, 256))
          k.solidBlock(px.row(m0) + i0, px.stride, rows, 1, solid, a);
        if (rightCover == 256)
          fullTo = i1 + 1;
        else if (uint32_t a = rectAlpha(rightCover, 256))
          k.solidBlock(px.row(m0) + i1, px.stride, rows, 1, solid, a);
        if (fullFrom < fullTo) k.solidBlock(px.row(m0) + fullFrom, px.stride, rows, fullTo - fullFrom, solid, 255);
      }
    }
    if (m1 == j1 && j1 != j0) partialRow(j1);
    return Ok;
  }
  uint8_t covers[2];
  Span spans[3];
  for (int32_t j = j0; j <= j1; ++j) {
    const int32_t oy = cover(sy0, sy1, j);
    size_t n = 0;
    auto single = [&](int32_t x, int32_t ox, int slot) {
      covers[slot] = uint8_t(rectAlpha(ox, oy));
      if (covers[slot]) spans[n++] = Span{x, 1, &covers[slot], 0};
    };
    if (i0 == i1) {
      single(i0, leftCover, 0);
    } else {
      int32_t fullFrom = i0 + 1, fullTo = i1;  // full columns [fullFrom, fullTo)
      if (leftCover < 256)
        single(i0, leftCover, 0);
      else
        fullFrom = i0;
      if (rightCover == 256) fullTo = i1 + 1;
      uint32_t a = rectAlpha(256, oy);
      if (fullFrom < fullTo && a) spans[n++] = Span{fullFrom, fullTo - fullFrom, nullptr, a};
      if (rightCover < 256) single(i1, rightCover, 1);
    }
    if (n) blitter.row(j, spans, n);
  }
  return Ok;
}

}  // namespace qv::raster
