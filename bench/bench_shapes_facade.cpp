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
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "facade/qvgdiplus_impl.h"

namespace {

using Gdiplus::Point;
using Gdiplus::Rect;

constexpr int kSize = 1024;
constexpr uint32_t kSeed = 20240611;

// Uniform integers from the raw generator (the standard distributions are
// not the same in every library).
class Dice {
 public:
  explicit Dice(uint32_t seed) : engine_(seed) {}
  int between(int lo, int hi) { return lo + int(engine_() % uint32_t(hi - lo + 1)); }

 private:
  std::mt19937 engine_;
};

struct Workload {
  std::vector<std::vector<Point>> polygons;
  std::vector<std::vector<Point>> polylines;
  std::vector<Rect> rects;
};

// Star-shaped polygons: points at growing angles and random radii around a
// centre, so they are simple, like map areas.
std::vector<Point> randomPolygon(Dice& dice) {
  const int count = dice.between(5, 20);
  const int size = dice.between(20, 80);
  const int cx = dice.between(size, kSize - size), cy = dice.between(size, kSize - size);
  std::vector<Point> points;
  for (int i = 0; i < count; ++i) {
    const double a = 6.283185307179586 * (i + dice.between(0, 80) / 100.0) / count;
    const double r = size * 0.5 * dice.between(35, 100) / 100.0;
    points.emplace_back(cx + int(r * std::cos(a)), cy + int(r * std::sin(a)));
  }
  return points;
}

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
    for (int i = 0; i < 20000; ++i) made.polygons.push_back(randomPolygon(dice));
    for (int i = 0; i < 5000; ++i) made.polylines.push_back(randomPolyline(dice));
    for (int i = 0; i < 10000; ++i) made.rects.emplace_back(dice.between(0, kSize - 40), dice.between(0, kSize - 30), 40, 30);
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
    clipped = Gdiplus::Graphics::FromImage(bitmap_);
    HRGN nothing = CreateRectRgn(0, 0, 0, 0);
    if (clipped) clipped->SetClip(nothing, Gdiplus::CombineModeReplace);
    DeleteObject(nothing);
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
// side: the workload is cut into chunks, each chunk is drawn both ways, one
// right after the other, and the order alternates from chunk to chunk, so
// that drift of the machine and warm caches fall on both alike. Counters:
// milliseconds per whole workload each way, and the facade's excess over
// the flat calls in per cent.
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
  constexpr int kChunk = 250;
  using Clock = std::chrono::steady_clock;
  Clock::duration flatTime{}, facadeTime{};
  int failures = 0;
  bool flatFirst = true;
  for (auto _ : state) {
    Clock::duration pass{};
    for (int begin = 0; begin < items; begin += kChunk) {
      const int end = std::min(items, begin + kChunk);
      for (int way = 0; way < 2; ++way) {
        const bool flatNow = (way == 0) == flatFirst;
        const Clock::time_point t0 = Clock::now();
        failures += flatNow ? flat(s, begin, end) : facade(s, begin, end);
        const Clock::duration d = Clock::now() - t0;
        (flatNow ? flatTime : facadeTime) += d;
        pass += d;
      }
      flatFirst = !flatFirst;
    }
    state.SetIterationTime(std::chrono::duration<double>(pass).count());
  }
  s.facade.SetFillAntiAlias(1);
  if (failures) state.SkipWithError("drawing failed");
  const double n = double(state.iterations());
  const double flatMs = std::chrono::duration<double, std::milli>(flatTime).count() / n;
  const double facadeMs = std::chrono::duration<double, std::milli>(facadeTime).count() / n;
  state.counters["flat_ms"] = flatMs;
  state.counters["facade_ms"] = facadeMs;
  state.counters["facade_excess_%"] = flatMs > 0 ? 100.0 * (facadeMs / flatMs - 1.0) : 0.0;
  state.SetItemsProcessed(int64_t(state.iterations()) * items * 2);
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
  GdipSetSmoothingMode(g, mode == Gdiplus::SmoothingModeAntiAlias ? Gdiplus::SmoothingModeAntiAlias
                                                                  : Gdiplus::SmoothingModeNone);
  return status;
}

// Polygons filled with the surface's switch on (range 1) or off (range 0).
void BM_FillPolygon(benchmark::State& state) {
  const auto& polygons = workload().polygons;
  compare(
      state, state.range(0) != 0, true, int(polygons.size()),
      [&](Scene& s, int begin, int end) {
        int failed = 0;
        for (int i = begin; i < end; ++i)
          failed += flatFillPolygon(s.graphics->nativeGraphics, s.brush->nativeBrush, polygons[i]) != Gdiplus::Ok;
        return failed;
      },
      [&](Scene& s, int begin, int end) {
        int failed = 0;
        for (int i = begin; i < end; ++i)
          failed += !s.facade.FillPolygon(polygons[i].data(), int(polygons[i].size()), s.graphics, s.brush);
        return failed;
      });
}

// Polygons on an anti-aliased surface, drawn aliased through the flag.
void BM_FillPolygonFlagOff(benchmark::State& state) {
  const auto& polygons = workload().polygons;
  compare(
      state, true, false, int(polygons.size()),
      [&](Scene& s, int begin, int end) {
        int failed = 0;
        for (int i = begin; i < end; ++i)
          failed +=
              flatFillPolygonSwitched(s.graphics->nativeGraphics, s.brush->nativeBrush, polygons[i]) != Gdiplus::Ok;
        return failed;
      },
      [&](Scene& s, int begin, int end) {
        int failed = 0;
        for (int i = begin; i < end; ++i)
          failed += !s.facade.FillPolygon(polygons[i].data(), int(polygons[i].size()), s.graphics, s.brush);
        return failed;
      });
}

// Anti-aliased polylines with round joins, of width range(0).
void BM_DrawPolyline(benchmark::State& state) {
  const auto& lines = workload().polylines;
  const bool thin = state.range(0) == 1;
  compare(
      state, true, true, int(lines.size()),
      [&](Scene& s, int begin, int end) {
        GpPen* pen = (thin ? s.pen1 : s.pen3)->nativePen;
        int failed = 0;
        for (int i = begin; i < end; ++i)
          failed += GdipDrawLinesI(s.graphics->nativeGraphics, pen, lines[i].data(), int(lines[i].size())) != Gdiplus::Ok;
        return failed;
      },
      [&](Scene& s, int begin, int end) {
        Gdiplus::Pen* pen = thin ? s.pen1 : s.pen3;
        int failed = 0;
        for (int i = begin; i < end; ++i)
          failed += !s.facade.DrawPolyline(lines[i].data(), int(lines[i].size()), s.graphics, pen, 0);
        return failed;
      });
}

// Anti-aliased 40 x 30 rectangles.
void BM_FillRect(benchmark::State& state) {
  const auto& rects = workload().rects;
  compare(
      state, true, true, int(rects.size()),
      [&](Scene& s, int begin, int end) {
        int failed = 0;
        for (int i = begin; i < end; ++i) {
          const Rect& r = rects[i];
          failed += GdipFillRectangleI(s.graphics->nativeGraphics, s.brush->nativeBrush, r.X, r.Y, r.Width,
                                       r.Height) != Gdiplus::Ok;
        }
        return failed;
      },
      [&](Scene& s, int begin, int end) {
        int failed = 0;
        for (int i = begin; i < end; ++i) failed += !s.facade.FillRect(&rects[i], s.graphics, s.brush);
        return failed;
      });
}

// ---- The facade's own cost: the same calls with nothing to draw ---------------

void BM_OverheadFillRect(benchmark::State& state) {
  const auto& rects = workload().rects;
  compare(
      state, true, true, int(rects.size()),
      [&](Scene& s, int begin, int end) {
        int failed = 0;
        for (int i = begin; i < end; ++i) {
          const Rect& r = rects[i];
          failed += GdipFillRectangleI(s.clipped->nativeGraphics, s.brush->nativeBrush, r.X, r.Y, r.Width,
                                       r.Height) != Gdiplus::Ok;
        }
        return failed;
      },
      [&](Scene& s, int begin, int end) {
        int failed = 0;
        for (int i = begin; i < end; ++i) failed += !s.facade.FillRect(&rects[i], s.clipped, s.brush);
        return failed;
      });
}

void BM_OverheadFillPolygonFlagOff(benchmark::State& state) {
  const auto& polygons = workload().polygons;
  compare(
      state, true, false, int(polygons.size()),
      [&](Scene& s, int begin, int end) {
        int failed = 0;
        for (int i = begin; i < end; ++i)
          failed +=
              flatFillPolygonSwitched(s.clipped->nativeGraphics, s.brush->nativeBrush, polygons[i]) != Gdiplus::Ok;
        return failed;
      },
      [&](Scene& s, int begin, int end) {
        int failed = 0;
        for (int i = begin; i < end; ++i)
          failed += !s.facade.FillPolygon(polygons[i].data(), int(polygons[i].size()), s.clipped, s.brush);
        return failed;
      });
}

BENCHMARK(BM_FillPolygon)->Arg(1)->Arg(0)->ArgName("aa")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPolygonFlagOff)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPolyline)->Arg(1)->Arg(3)->ArgName("width")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillRect)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverheadFillRect)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverheadFillPolygonFlagOff)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
