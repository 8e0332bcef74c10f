// The facade's shape operations against the flat calls they make, on the
// same seeded workloads and the same 1024 x 1024 32bppPARGB bitmap surface:
//   - 20,000 polygons of 5 to 20 points, 20 to 80 px across, filled
//     anti-aliased and aliased (and aliased through the fill anti-alias
//     flag, whose switching costs three more calls per fill);
//   - 5,000 polylines of 20 points at widths 1 and 3, round joins;
//   - 10,000 rectangles of 40 x 30.
// Each benchmark draws its workload both ways per iteration and reports
// both times and the facade's excess; the facade should stay within 3 % of
// its flat calls.
//
// Whole drawings are dominated by rasterisation, and a busy machine blurs
// them by more than the facade adds. So the Overhead benchmarks make the
// same calls on a surface whose clip is empty: the platform checks and
// looks up everything and then draws nothing, and the difference is the
// facade's own cost per call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "facade/qvgdiplus_impl.h"

namespace {

using Gdiplus::Point;
using Gdiplus::Rect;
using qvbench::Dice;

constexpr int kSize = 1024;
constexpr uint32_t kSeed = 20240611;

struct Workload {
  std::vector<std::vector<Point>> polygons;
  std::vector<std::vector<Point>> polylines;
  std::vector<Rect> rects;
};

std::vector<Point> randomPolyline(Dice& dice) {
  std::vector<Point> points;
  int x = dice.between(100, kSize - 100), y = dice.between(100, kSize - 100);
  for (int i = 0; i < 20; ++i) {
    points.emplace_back(x, y);
    x = std::min(kSize - 1, std::max(0, x + dice.between(-30, 30)));
    y = std::min(kSize - 1, std::max(0, y + dice.between(-30, 30)));
  }
  return points;
}

const Workload& workload() {
  static const Workload w = [] {
    Workload made;
    Dice dice(kSeed);
    for (int i = 0; i < 20000; ++i) made.polygons.push_back(qvbench::starPolygon(dice, kSize));
    for (int i = 0; i < 5000; ++i) made.polylines.push_back(randomPolyline(dice));
    for (int i = 0; i < 10000; ++i)
      made.rects.emplace_back(dice.between(0, kSize - 40), dice.between(0, kSize - 30), 40, 30);
    return made;
  }();
  return w;
}

// A facade (which starts the platform), the bitmap, a surface on it, a
// translucent brush and the pens of both widths made by the facade.
class Scene {
 public:
  Scene() {
    bitmap_ = new Gdiplus::Bitmap(kSize, kSize, PixelFormat32bppPARGB);
    graphics = Gdiplus::Graphics::FromImage(bitmap_);
    const QVColor fill = 0xC0336699u, ink = 0xFF202020u;
    facade.CreateSolidBrush(&fill, &brush);
    facade.CreatePen(&ink, 1, 1, &pen1);
    facade.CreatePen(&ink, 3, 1, &pen3);
    clipped = qvbench::surfaceWithEmptyClip(bitmap_);
  }
  ~Scene() {
    facade.DeletePen(&pen3);
    facade.DeletePen(&pen1);
    facade.DeleteBrush(&brush);
    facade.DeleteGraphics(&clipped);
    facade.DeleteGraphics(&graphics);
    delete bitmap_;
  }
  // Whether everything was made and draws.
  bool usable() const {
    if (!graphics || !clipped || !brush || !pen1 || !pen3) return false;
    if (graphics->lastResult != Gdiplus::Ok || clipped->lastResult != Gdiplus::Ok) return false;
    const Point p[] = {{1, 1}, {9, 1}, {5, 9}};
    return GdipFillPolygonI(graphics->nativeGraphics, brush->nativeBrush, p, 3, Gdiplus::FillModeAlternate) ==
           Gdiplus::Ok;
  }

  QVGdiPlusImpl facade;
  Gdiplus::Graphics* graphics = nullptr;
  Gdiplus::Graphics* clipped = nullptr;  // same bitmap, empty clip
  Gdiplus::Brush* brush = nullptr;
  Gdiplus::Pen* pen1 = nullptr;
  Gdiplus::Pen* pen3 = nullptr;

 private:
  Gdiplus::Bitmap* bitmap_ = nullptr;
};

Scene& scene() {
  static Scene s;
  return s;
}

// One benchmark per workload times the flat calls and the facade side by
// side, chunk by chunk in alternating order (qvbench::timeBothWays).
// Counters: milliseconds per whole workload each way, and the facade's
// excess over the flat calls in per cent.
template <class Flat, class Facade>
void compare(benchmark::State& state, bool antiAlias, bool fillFlag, int items, Flat flat, Facade facade) {
  Scene& s = scene();
  if (!s.usable()) {
    state.SkipWithError("the platform cannot draw on the bitmap surface");
    return;
  }
  const Gdiplus::SmoothingMode mode = antiAlias ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone;
  s.graphics->SetSmoothingMode(mode);
  s.clipped->SetSmoothingMode(mode);
  s.facade.SetFillAntiAlias(fillFlag ? 1 : 0);
  const qvbench::PairedTimes times = qvbench::timeBothWays(state, items, 250, [&](bool flatNow, int begin, int end) {
    return flatNow ? flat(s, begin, end) : facade(s, begin, end);
  });
  s.facade.SetFillAntiAlias(1);
  state.counters["flat_ms"] = times.firstMs;
  state.counters["facade_ms"] = times.secondMs;
  state.counters["facade_excess_%"] = qvbench::excessPercent(times.secondMs, times.firstMs);
}

GpStatus flatFillPolygon(GpGraphics* g, GpBrush* b, const std::vector<Point>& p) {
  return GdipFillPolygonI(g, b, p.data(), int(p.size()), Gdiplus::FillModeAlternate);
}

// The flat calls of a fill under the fill anti-alias flag set false: the
// query, the switch off, the fill and the switch back.
GpStatus flatFillPolygonSwitched(GpGraphics* g, GpBrush* b, const std::vector<Point>& p) {
  Gdiplus::SmoothingMode mode = Gdiplus::SmoothingModeInvalid;
  GdipGetSmoothingMode(g, &mode);
  GdipSetSmoothingMode(g, Gdiplus::SmoothingModeNone);
  const GpStatus status = flatFillPolygon(g, b, p);
  GdipSetSmoothingMode(
      g, mode == Gdiplus::SmoothingModeAntiAlias ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone);
  return status;
}

// The surface a benchmark draws on: the bitmap surface, or the one with the
// empty clip for the facade's own cost.
using Surface = Gdiplus::Graphics* Scene::*;

// Polygons on `surface`, filled with the surface's switch at `antiAlias`
// and the fill anti-alias flag at `fillFlag`; with the flag off, the flat
// side makes the same switching calls as the facade.
void fillPolygons(benchmark::State& state, Surface surface, bool antiAlias, bool fillFlag) {
  const auto& polygons = workload().polygons;
  compare(
      state, antiAlias, fillFlag, int(polygons.size()),
      [&](Scene& s, int begin, int end) {
        GpGraphics* g = (s.*surface)->nativeGraphics;
        return qvbench::countFailures(begin, end, [&](int i) {
          const GpStatus status = fillFlag ? flatFillPolygon(g, s.brush->nativeBrush, polygons[i])
                                           : flatFillPolygonSwitched(g, s.brush->nativeBrush, polygons[i]);
          return status != Gdiplus::Ok;
        });
      },
      [&](Scene& s, int begin, int end) {
        return qvbench::countFailures(begin, end, [&](int i) {
          return !s.facade.FillPolygon(polygons[i].data(), int(polygons[i].size()), s.*surface, s.brush);
        });
      });
}

// Rectangles on `surface`, anti-aliased.
void fillRects(benchmark::State& state, Surface surface) {
  const auto& rects = workload().rects;
  compare(
      state, true, true, int(rects.size()),
      [&](Scene& s, int begin, int end) {
        GpGraphics* g = (s.*surface)->nativeGraphics;
        return qvbench::countFailures(begin, end, [&](int i) {
          const Rect& r = rects[i];
          return GdipFillRectangleI(g, s.brush->nativeBrush, r.X, r.Y, r.Width, r.Height) != Gdiplus::Ok;
        });
      },
      [&](Scene& s, int begin, int end) {
        return qvbench::countFailures(begin, end,
                                      [&](int i) { return !s.facade.FillRect(&rects[i], s.*surface, s.brush); });
      });
}

// Polygons filled with the surface's switch on (range 1) or off (range 0).
void BM_FillPolygon(benchmark::State& state) { fillPolygons(state, &Scene::graphics, state.range(0) != 0, true); }

// Polygons on an anti-aliased surface, drawn aliased through the flag.
void BM_FillPolygonFlagOff(benchmark::State& state) { fillPolygons(state, &Scene::graphics, true, false); }

// Anti-aliased polylines with round joins, of width range(0).
void BM_DrawPolyline(benchmark::State& state) {
  const auto& lines = workload().polylines;
  const bool thin = state.range(0) == 1;
  compare(
      state, true, true, int(lines.size()),
      [&](Scene& s, int begin, int end) {
        GpPen* pen = (thin ? s.pen1 : s.pen3)->nativePen;
        return qvbench::countFailures(begin, end, [&](int i) {
          return GdipDrawLinesI(s.graphics->nativeGraphics, pen, lines[i].data(), int(lines[i].size())) != Gdiplus::Ok;
        });
      },
      [&](Scene& s, int begin, int end) {
        Gdiplus::Pen* pen = thin ? s.pen1 : s.pen3;
        return qvbench::countFailures(begin, end, [&](int i) {
          return !s.facade.DrawPolyline(lines[i].data(), int(lines[i].size()), s.graphics, pen, 0);
        });
      });
}

// Anti-aliased 40 x 30 rectangles.
void BM_FillRect(benchmark::State& state) { fillRects(state, &Scene::graphics); }

// ---- The facade's own cost: the same calls with nothing to draw ---------------

void BM_OverheadFillRect(benchmark::State& state) { fillRects(state, &Scene::clipped); }

void BM_OverheadFillPolygonFlagOff(benchmark::State& state) { fillPolygons(state, &Scene::clipped, true, false); }

BENCHMARK(BM_FillPolygon)->Arg(1)->Arg(0)->ArgName("aa")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPolygonFlagOff)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPolyline)->Arg(1)->Arg(3)->ArgName("width")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillRect)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverheadFillRect)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverheadFillPolygonFlagOff)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
