// Drawing of the raster device: shapes go to device space (flattened at a
// quarter pixel), are filled by the raster module with the brush's colours,
// cut by the clip and composited by the surface's mode.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "common/thread_scratch.h"
#include "gdiplus/core/failure.h"
#include "gdiplus/device/pixel_offset.h"
#include "gdiplus/geometry/flatten.h"
#include "gdiplus/paint/brush_object.h"
#include "gdiplus/paint/pen_object.h"
#include "gdiplus/raster/raster.h"
#include "gdiplus/raster/widened_outlines.h"
#include "gdiplus/raster_device/brush_spans.h"
#include "gdiplus/raster_device/outline_masks.h"
#include "gdiplus/raster_device/pen_stroke.h"
#include "gdiplus/raster_device/raster_device.h"

namespace qv {

namespace {

using Gdiplus::Ok;
using Gdiplus::Status;

raster::FillRule ruleOf(Gdiplus::FillMode mode) {
  return mode == Gdiplus::FillModeWinding ? raster::FillRule::Winding : raster::FillRule::Alternate;
}

// The paint of a brush: solid colours directly, other kinds through their
// span source (kept alive by `source`).
Status paintOf(const BrushObject& brush, const DrawContext& ctx, std::unique_ptr<SpanSource>* source,
               raster::Paint* paint) {
  if (brush.type() == Gdiplus::BrushTypeSolidColor) {
    *paint = raster::Paint::solid(static_cast<const SolidBrushObject&>(brush).color);
    return Ok;
  }
  *source = makeSpanSource(brush, ctx);
  if (!*source) return qv::fail(Gdiplus::NotImplemented);
  uint32_t c;
  *paint = (*source)->solidColor(&c) ? raster::Paint::solidPremultiplied(c) : raster::Paint::spans(source->get());
  return Ok;
}

// Memory that cannot be had ends the call as OutOfMemory.
template <class F>
Status orOutOfMemory(F&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return qv::fail(Gdiplus::OutOfMemory);
  }
}

}  // namespace

Status RasterDevice::onFillPath(const PathData& path, const BrushObject& brush, const DrawContext& ctx) {
  return orOutOfMemory([&] {
    std::unique_ptr<SpanSource> source;
    raster::Paint paint;
    Status s = paintOf(brush, ctx, &source, &paint);
    if (s != Ok) return s;
    raster::ScratchContours shape;
    flattenPath(path, geometryToDevice(ctx), kFlatness, &*shape);
    raster::Target target{target_, format_, ctx.settings.clip, ctx.settings.compositingMode};
    return raster::fillContours(*shape, ruleOf(path.fillMode), ctx.antialias(), paint, target);
  });
}

namespace {

// The masks of one run's pieces, and where they land; kept for the thread.
struct RunMasks {
  std::vector<std::shared_ptr<const raster::CoverageMask>> held;
  std::vector<raster::PlacedMask> placed;
};

// Pieces this far from the device origin are filled as paths.
constexpr double kFarthestMask = 1e9;

// Each piece lands on its cached mask at the nearest subpixel phase; false
// when a piece has no mask (too large, too far), and the run is filled as
// its path instead.
bool placeMasks(const OutlineRun& run, const Matrix2D& toDevice, raster::FillRule rule, RunMasks& out) {
  for (const OutlinePiece& piece : run.pieces) {
    const Matrix2D m = piece.place.then(toDevice);
    if (!m.isFinite() || std::fabs(m.dx) > kFarthestMask || std::fabs(m.dy) > kFarthestMask) return false;
    double ix = std::floor(m.dx), iy = std::floor(m.dy);
    int px = int((m.dx - ix) * kMaskPhases + 0.5), py = int((m.dy - iy) * kMaskPhases + 0.5);
    if (px == kMaskPhases) {
      px = 0;
      ix += 1;
    }
    if (py == kMaskPhases) {
      py = 0;
      iy += 1;
    }
    std::shared_ptr<const raster::CoverageMask> mask = outlineMask(piece, m, px, py, rule);
    if (!mask) return false;
    if (!mask->width) continue;
    out.placed.push_back(raster::PlacedMask{mask.get(), int32_t(ix), int32_t(iy)});
    out.held.push_back(std::move(mask));
  }
  return true;
}

// Paints the masks of a run's pieces with the paint; false (nothing done)
// when a piece has no mask, and the caller draws the path instead.
bool paintRunMasks(const OutlineRun& run, const Matrix2D& toDevice, raster::FillRule rule, const raster::Paint& paint,
                   const raster::Target& target, Status* status) {
  RunMasks& masks = threadScratch<RunMasks, RunMasks>();
  struct Emptied {
    RunMasks& m;
    ~Emptied() {
      m.held.clear();
      m.placed.clear();
    }
  } emptied{masks};
  if (!placeMasks(run, toDevice, rule, masks)) return false;
  *status = raster::fillMasks(masks.placed.data(), masks.placed.size(), paint, target);
  return true;
}

}  // namespace

// Anti-aliased runs are filled from their pieces' cached masks; aliased
// ones (whose pixels follow the exact position) as their path.
Status RasterDevice::onFillRun(const OutlineRun& run, const PathData& path, const BrushObject& brush,
                               const DrawContext& ctx) {
  if (!ctx.antialias()) return onFillPath(path, brush, ctx);
  return orOutOfMemory([&] {
    std::unique_ptr<SpanSource> source;
    raster::Paint paint;
    Status s = paintOf(brush, ctx, &source, &paint);
    if (s != Ok) return s;
    raster::Target target{target_, format_, ctx.settings.clip, ctx.settings.compositingMode};
    if (!paintRunMasks(run, geometryToDevice(ctx), ruleOf(path.fillMode), paint, target, &s))
      return onFillPath(path, brush, ctx);
    return s;
  });
}

// A pen at least a pixel wide strokes a run as the union of its pieces'
// world widenings (cached), each filled from its mask.
Status RasterDevice::onStrokeRun(const OutlineRun& run, const PathData& path, const PenObject& pen,
                                 const DrawContext& ctx) {
  if (!ctx.antialias()) return onStrokePath(path, pen, ctx);
  return orOutOfMemory([&] {
    const Matrix2D toDevice = geometryToDevice(ctx);
    const raster::StrokeStyle style = strokeStyleFor(pen, ctx);
    double tolerance = 0;
    if (!raster::strokeWidensInWorld(toDevice, style, kFlatness, &tolerance)) return onStrokePath(path, pen, ctx);
    struct Widened;
    OutlineRun& widened = threadScratch<OutlineRun, Widened>();
    struct Emptied {
      OutlineRun& run;
      ~Emptied() { run.pieces.clear(); }
    } emptied{widened};
    if (!raster::widenPieces(run, style, tolerance, widened)) return onStrokePath(path, pen, ctx);
    raster::Target target{target_, format_, ctx.settings.clip, ctx.settings.compositingMode};
    Status s = Ok;
    if (!paintRunMasks(widened, toDevice, raster::FillRule::Winding, raster::Paint::solid(pen.color), target, &s))
      return onStrokePath(path, pen, ctx);
    return s;
  });
}

Status RasterDevice::onStrokePath(const PathData& path, const PenObject& pen, const DrawContext& ctx) {
  return orOutOfMemory([&] {
    raster::ScratchContours outline;
    Status s =
        raster::strokeOutline(path, Matrix2D(), strokeStyleFor(pen, ctx), geometryToDevice(ctx), kFlatness, &*outline);
    if (s != Ok) return s;
    raster::Target target{target_, format_, ctx.settings.clip, ctx.settings.compositingMode};
    return raster::fillContours(*outline, raster::FillRule::Winding, ctx.antialias(), raster::Paint::solid(pen.color),
                                target);
  });
}

Status RasterDevice::onFillRects(const Gdiplus::RectF* rects, int count, const BrushObject& brush,
                                 const DrawContext& ctx) {
  return orOutOfMemory([&] {
    std::unique_ptr<SpanSource> source;
    raster::Paint paint;
    Status s = paintOf(brush, ctx, &source, &paint);
    if (s != Ok) return s;
    const Matrix2D m = geometryToDevice(ctx);
    const bool axisAligned = m.m12 == 0 && m.m21 == 0;
    raster::Target target{target_, format_, ctx.settings.clip, ctx.settings.compositingMode};
    raster::ScratchContours corners;
    // Each rectangle is its own fill, as if filled one call at a time.
    for (int i = 0; i < count && s == Ok; ++i) {
      const Gdiplus::RectF& r = rects[i];
      if (!(r.Width > 0 && r.Height > 0)) continue;
      // Far corners as a rectangle path holds them (rounded to float), so
      // that a rectangle fills as its path does.
      const double x0 = r.X, y0 = r.Y;
      const double x1 = float(double(r.X) + r.Width), y1 = float(double(r.Y) + r.Height);
      if (axisAligned) {
        // No rotation or shear: the rectangle stays one, and its pixels are
        // those the general fill gives its corners.
        double ax0, ay0, ax1, ay1;
        m.apply(x0, y0, &ax0, &ay0);
        m.apply(x1, y1, &ax1, &ay1);
        raster::RectD d{std::min(ax0, ax1), std::min(ay0, ay1), std::max(ax0, ax1), std::max(ay0, ay1)};
        s = raster::fillDeviceRect(d, ctx.antialias(), paint, target);
        continue;
      }
      corners->clear();
      const double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
      for (int k = 0; k < 4; ++k) {
        PointD p;
        m.apply(xs[k], ys[k], &p.x, &p.y);
        corners->points.push_back(p);
      }
      corners->figures.push_back({0, 4, true});
      s = raster::fillContours(*corners, raster::FillRule::Winding, ctx.antialias(), paint, target);
    }
    return s;
  });
}

}  // namespace qv
