// The raster module against AGG used directly, on the same seeded work on a
// 1024 x 1024 32bppPARGB bitmap:
//   - 20,000 random polygons (5 to 20 points, 20 to 80 pixels across),
//     translucent colours, non-zero rule, anti-aliased and aliased;
//   - 5,000 polylines of 20 points, widths 1 and 3, round joins, AA.
// "Ours" is the raster module (contours already in device space) and the
// raster device (paths in world space, flattened and stroked there); the
// baseline is AGG's stock pipeline: rasterizer_scanline_aa with the
// double-precision clipper, scanline_p8 (scanline_bin and a 0.5 threshold
// when aliased), the solid renderers, pixfmt_bgra32_pre, conv_stroke.
// Report the medians and their ratios.
#include <benchmark/benchmark.h>

#include <agg_conv_stroke.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_bin.h>
#include <agg_scanline_p.h>

#include <random>
#include <vector>

#include "gdiplus/geometry/path_builder.h"
#include "gdiplus/paint/brush_object.h"
#include "gdiplus/paint/pen_object.h"
#include "gdiplus/raster/raster.h"
#include "gdiplus/raster_device/raster_device.h"

namespace {

// Times filling and stroking of one shared, seeded set of shapes through three routes: the raster
// module, the raster device and plain AGG. Each benchmark fetches the shapes through work(),
// builds its own white bitmap and then loops over the shapes, so generating them stays out of the
// timed loop. The fill routes pair up by index: polygon i, its path form and its colour sit at the
// same position in separate vectors. Bitmaps are not cleared between iterations, so later passes
// blend over the colours of earlier ones.
constexpr int kSize = 1024;

struct Work {
  std::vector<qv::Contours> polygons;
  std::vector<qv::PathData> polygonPaths;
  std::vector<uint32_t> fillColors;
  std::vector<qv::PathData> polylines;
  std::vector<uint32_t> strokeColors;
};

const Work& work() {
  // Built on the first call and kept for the whole process, so repetitions and all benchmarks see
  // identical shapes.
  static const Work w = [] {
    Work w;
    std::mt19937 rng(20240601);
    std::uniform_real_distribution<double> at(0, kSize), unit(-0.5, 0.5), size(20, 80), step(-25, 25);
    std::uniform_int_distribution<int> points(5, 20);
    std::uniform_int_distribution<uint32_t> color(0, 0xFFFFFF), alpha(128, 255);
    for (int i = 0; i < 20000; ++i) {
      double cx = at(rng), cy = at(rng), s = size(rng);
      int n = points(rng);
      qv::Contours c;
      qv::PathData p;
      std::vector<Gdiplus::PointF> pts;
      for (int k = 0; k < n; ++k) {
        // unit lies in [-0.5, 0.5), so with cx = 100 and s = 40 x falls in [80, 120). The points
        // are independent, so outlines may cross themselves and the fill rule matters; centres
        // near an edge push points off the bitmap, which brings clipping into play.
        double x = cx + s * unit(rng), y = cy + s * unit(rng);
        c.points.push_back({x, y});
        pts.push_back(Gdiplus::PointF(float(x), float(y)));
      }
      c.figures.push_back({0, uint32_t(n), true});
      qv::path::addPolygon(p, pts.data(), n);
      // Must agree with FillRule::Winding in OursFill and fill_non_zero in AggFill, or the routes
      // would cover different pixels.
      p.fillMode = Gdiplus::FillModeWinding;
      w.polygons.push_back(std::move(c));
      w.polygonPaths.push_back(std::move(p));
      // Packed as ARGB without premultiplying: alpha 128 with colour 0x336699 gives 0x80336699.
      w.fillColors.push_back((alpha(rng) << 24) | color(rng));
    }
    for (int i = 0; i < 5000; ++i) {
      std::vector<Gdiplus::PointF> pts;
      double x = at(rng), y = at(rng);
      for (int k = 0; k < 20; ++k) {
        pts.push_back(Gdiplus::PointF(float(x), float(y)));
        // A random walk with no clamping, so a polyline can leave the bitmap.
        x += step(rng);
        y += step(rng);
      }
      qv::PathData p;
      qv::path::addLines(p, pts.data(), 20);
      w.polylines.push_back(std::move(p));
      w.strokeColors.push_back((alpha(rng) << 24) | color(rng));
    }
    return w;
  }();
  return w;
}

struct Bitmap {
  Bitmap() {
    view.store = qv::PixelStore::allocate(size_t(kSize) * kSize * 4);
    view.scan0 = view.store->data();
    view.stride = kSize * 4;
    view.width = view.height = kSize;
    // One fill from row 0 reaches all 1,048,576 pixels only because the stride is exactly kSize *
    // 4 bytes, with no padding between rows.
    std::fill(view.row(0), view.row(0) + size_t(kSize) * kSize, 0xFFFFFFFFu);
  }
  qv::PixelView view;
};

// ---- Ours --------------------------------------------------------------

void OursFill(benchmark::State& state, bool aa) {
  const Work& w = work();
  Bitmap bmp;
  qv::DeviceRegion clip;
  qv::raster::Target target{bmp.view, PixelFormat32bppPARGB, clip, Gdiplus::CompositingModeSourceOver};
  for (auto _ : state) {
    for (size_t i = 0; i < w.polygons.size(); ++i)
      qv::raster::fillContours(w.polygons[i], qv::raster::FillRule::Winding, aa,
                               qv::raster::Paint::solid(w.fillColors[i]), target);
    // Makes the compiler treat the pixels as observed, so the drawing cannot be optimised away.
    benchmark::ClobberMemory();
  }
}

// The raster device on a fresh bitmap, identity transform, smoothing on or off.
struct DeviceScene {
  explicit DeviceScene(bool aa) : device(bmp.view, PixelFormat32bppPARGB) {
    settings.smoothingMode = aa ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone;
  }
  // Members are constructed in declaration order: bmp must precede device, which takes its view,
  // and settings must precede ctx, whose initialiser reads it.
  Bitmap bmp;
  qv::RasterDevice device;
  qv::GraphicsSettings settings;
  qv::DrawContext ctx{settings, qv::Matrix2D()};
};

void OursDeviceFill(benchmark::State& state, bool aa) {
  const Work& w = work();
  DeviceScene scene(aa);
  for (auto _ : state) {
    for (size_t i = 0; i < w.polygonPaths.size(); ++i) {
      // Made inside the loop, so the cost of constructing a brush per polygon is part of the
      // measured time.
      qv::SolidBrushObject brush(w.fillColors[i]);
      scene.device.fillPath(w.polygonPaths[i], brush, scene.ctx);
    }
    benchmark::ClobberMemory();
  }
}

void OursStroke(benchmark::State& state, float width) {
  const Work& w = work();
  DeviceScene scene(true);
  for (auto _ : state) {
    for (size_t i = 0; i < w.polylines.size(); ++i) {
      // Under the identity transform a world unit is one pixel, so this width matches the one
      // AggStroke passes to its stroker.
      qv::PenObject pen(w.strokeColors[i], width, Gdiplus::UnitWorld);
      pen.lineJoin = Gdiplus::LineJoinRound;
      scene.device.strokePath(w.polylines[i], pen, scene.ctx);
    }
    benchmark::ClobberMemory();
  }
}

// ---- AGG directly --------------------------------------------------------

using PixFmt = agg::pixfmt_bgra32_pre;
using Base = agg::renderer_base<PixFmt>;
using Rasterizer = agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_dbl>;

// Unpacks ARGB, each cast keeping only the low 8 bits, then premultiplies because PixFmt blends
// premultiplied colours: 0x80FF0000 becomes red 128, alpha 128.
agg::rgba8 aggColor(uint32_t argb) {
  agg::rgba8 c(agg::int8u(argb >> 16), agg::int8u(argb >> 8), agg::int8u(argb), agg::int8u(argb >> 24));
  return c.premultiply();
}

// AGG's pixel format and base renderer on a fresh bitmap, and a rasterizer
// clipped to it.
struct AggScene {
  // Each AGG layer refers to the one before it, so the declaration order of bmp, rbuf, pf and base
  // must stay as it is, and a copied scene would still point into the original.
  AggScene() : rbuf(bmp.view.scan0, kSize, kSize, bmp.view.stride), pf(rbuf), base(pf) {
    ras.clip_box(0, 0, kSize, kSize);
  }
  Bitmap bmp;
  agg::rendering_buffer rbuf;
  PixFmt pf;
  Base base;
  Rasterizer ras;
};

void AggFill(benchmark::State& state, bool aa) {
  const Work& w = work();
  AggScene scene;
  Rasterizer& ras = scene.ras;
  ras.filling_rule(agg::fill_non_zero);
  agg::renderer_scanline_aa_solid<Base> renAa(scene.base);
  agg::renderer_scanline_bin_solid<Base> renBin(scene.base);
  agg::scanline_p8 slAa;
  agg::scanline_bin slBin;
  // Maps coverage below one half to zero and the rest to full. The binary scanline keeps no
  // coverage values, so without this every pixel touched even slightly would be painted solid.
  if (!aa) ras.gamma(agg::gamma_threshold(0.5));
  for (auto _ : state) {
    for (size_t i = 0; i < w.polygons.size(); ++i) {
      const qv::Contours& c = w.polygons[i];
      // Drops the previous polygon's cells but keeps the clip box, filling rule and gamma, which
      // is why those are set once outside the loop.
      ras.reset();
      // AGG puts pixel centres at half coordinates, whereas the shapes treat whole coordinates as
      // centres; the shift takes 10 to 10.5, the middle of pixel 10.
      ras.move_to_d(c.points[0].x + 0.5, c.points[0].y + 0.5);
      for (size_t k = 1; k < c.points.size(); ++k) ras.line_to_d(c.points[k].x + 0.5, c.points[k].y + 0.5);
      ras.close_polygon();
      if (aa) {
        renAa.color(aggColor(w.fillColors[i]));
        agg::render_scanlines(ras, slAa, renAa);
      } else {
        renBin.color(aggColor(w.fillColors[i]));
        agg::render_scanlines(ras, slBin, renBin);
      }
    }
    benchmark::ClobberMemory();
  }
}

void AggStroke(benchmark::State& state, double width) {
  const Work& w = work();
  AggScene scene;
  Rasterizer& ras = scene.ras;
  agg::renderer_scanline_aa_solid<Base> ren(scene.base);
  agg::scanline_p8 sl;
  agg::path_storage path;
  // Refers to path rather than copying it, so refilling path is enough to stroke the next
  // polyline. The rasterizer keeps its default non-zero rule, which fills overlapping parts of an
  // outline.
  agg::conv_stroke<agg::path_storage> stroke(path);
  stroke.width(width);
  stroke.line_join(agg::round_join);
  stroke.line_cap(agg::butt_cap);
  for (auto _ : state) {
    for (size_t i = 0; i < w.polylines.size(); ++i) {
      const qv::PathData& p = w.polylines[i];
      path.remove_all();
      path.move_to(p.points[0].X + 0.5, p.points[0].Y + 0.5);
      for (size_t k = 1; k < p.points.size(); ++k) path.line_to(p.points[k].X + 0.5, p.points[k].Y + 0.5);
      ras.reset();
      // The stroke outline is generated here, as the rasterizer pulls vertices, so stroking is
      // timed along with rendering.
      ras.add_path(stroke);
      ren.color(aggColor(w.strokeColors[i]));
      agg::render_scanlines(ras, sl, ren);
    }
    benchmark::ClobberMemory();
  }
}

void configure(benchmark::internal::Benchmark* b) {
  // Seven repetitions of at least half a second each, with only the aggregates printed, the median
  // among them.
  b->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true)->MinTime(0.5);
}

}  // namespace

// Registrations sharing a capture name are the ones to compare.
BENCHMARK_CAPTURE(OursFill, aa, true)->Apply(configure);
BENCHMARK_CAPTURE(OursDeviceFill, aa, true)->Apply(configure);
BENCHMARK_CAPTURE(AggFill, aa, true)->Apply(configure);
BENCHMARK_CAPTURE(OursFill, aliased, false)->Apply(configure);
BENCHMARK_CAPTURE(OursDeviceFill, aliased, false)->Apply(configure);
BENCHMARK_CAPTURE(AggFill, aliased, false)->Apply(configure);
BENCHMARK_CAPTURE(OursStroke, width1, 1.0f)->Apply(configure);
BENCHMARK_CAPTURE(AggStroke, width1, 1.0)->Apply(configure);
BENCHMARK_CAPTURE(OursStroke, width3, 3.0f)->Apply(configure);
BENCHMARK_CAPTURE(AggStroke, width3, 3.0)->Apply(configure);

BENCHMARK_MAIN();
