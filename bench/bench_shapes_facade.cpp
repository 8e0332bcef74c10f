// The facade's shape operations against the flat calls they make, on the
// same seeded workloads and the same 1024 x 1024 32bppPARGB bitmap surface:
//   - 20,000 polygons of 5 to 20 points, 20 to 80 px across, filled
//     anti-aliased and aliased (and aliased through the fill anti-alias
//     flag, whose switching costs three more calls per fill);
//   - 5,000 polylines of 20 points at widths 1 and 3, round joins;
//   - 10,000 rectangles of 40 x 30.
// One iteration draws the whole workload. Compare the medians of each
// Flat / Facade pair; the facade should stay within 3 % of its flat calls.
#include <benchmark/benchmark.h>

#include <algorithm>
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
  }
  ~Scene() {
    facade.DeletePen(&pen3);
    facade.DeletePen(&pen1);
    facade.DeleteBrush(&brush);
    facade.DeleteGraphics(&graphics);
    delete bitmap_;
  }
  // Whether everything was made and draws.
  bool usable() const {
    if (!graphics || !brush || !pen1 || !pen3 || graphics->lastResult != Gdiplus::Ok) return false;
    const Point p[] = {{1, 1}, {9, 1}, {5, 9}};
    return GdipFillPolygonI(graphics->nativeGraphics, brush->nativeBrush, p, 3, Gdiplus::FillModeAlternate) ==
           Gdiplus::Ok;
  }

  QVGdiPlusImpl facade;
  Gdiplus::Graphics* graphics = nullptr;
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

// Runs draw() once per iteration after the common set-up; the surface's
// switch is on or off as asked, the facade's flag as asked.
template <class Draw>
void run(benchmark::State& state, bool antiAlias, bool fillFlag, int items, Draw draw) {
  Scene& s = scene();
  if (!s.usable()) {
    state.SkipWithError("the platform cannot draw on the bitmap surface");
    return;
  }
  s.graphics->SetSmoothingMode(antiAlias ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone);
  s.facade.SetFillAntiAlias(fillFlag ? 1 : 0);
  int failures = 0;
  for (auto _ : state) failures += draw(s);
  s.facade.SetFillAntiAlias(1);
  if (failures) state.SkipWithError("drawing failed");
  state.SetItemsProcessed(int64_t(state.iterations()) * items);
}

// ---- Polygons ----------------------------------------------------------------

void BM_FillPolygon_Flat(benchmark::State& state) {
  const auto& polygons = workload().polygons;
  run(state, state.range(0) != 0, true, int(polygons.size()), [&](Scene& s) {
    int failed = 0;
    for (const auto& p : polygons)
      failed += GdipFillPolygonI(s.graphics->nativeGraphics, s.brush->nativeBrush, p.data(), int(p.size()),
                                 Gdiplus::FillModeAlternate) != Gdiplus::Ok;
    return failed;
  });
}

void BM_FillPolygon_Facade(benchmark::State& state) {
  const auto& polygons = workload().polygons;
  run(state, state.range(0) != 0, true, int(polygons.size()), [&](Scene& s) {
    int failed = 0;
    for (const auto& p : polygons) failed += !s.facade.FillPolygon(p.data(), int(p.size()), s.graphics, s.brush);
    return failed;
  });
}

// Aliased through the flag on an anti-aliased surface: the flat calls are
// the query, the switch off, the fill and the switch back.
void BM_FillPolygonFlagOff_Flat(benchmark::State& state) {
  const auto& polygons = workload().polygons;
  run(state, true, false, int(polygons.size()), [&](Scene& s) {
    int failed = 0;
    GpGraphics* g = s.graphics->nativeGraphics;
    for (const auto& p : polygons) {
      Gdiplus::SmoothingMode mode = Gdiplus::SmoothingModeInvalid;
      GdipGetSmoothingMode(g, &mode);
      GdipSetSmoothingMode(g, Gdiplus::SmoothingModeNone);
      failed += GdipFillPolygonI(g, s.brush->nativeBrush, p.data(), int(p.size()), Gdiplus::FillModeAlternate) !=
                Gdiplus::Ok;
      GdipSetSmoothingMode(g, mode == Gdiplus::SmoothingModeAntiAlias ? Gdiplus::SmoothingModeAntiAlias
                                                                      : Gdiplus::SmoothingModeNone);
    }
    return failed;
  });
}

void BM_FillPolygonFlagOff_Facade(benchmark::State& state) {
  const auto& polygons = workload().polygons;
  run(state, true, false, int(polygons.size()), [&](Scene& s) {
    int failed = 0;
    for (const auto& p : polygons) failed += !s.facade.FillPolygon(p.data(), int(p.size()), s.graphics, s.brush);
    return failed;
  });
}

// ---- Polylines ---------------------------------------------------------------

void BM_DrawPolyline_Flat(benchmark::State& state) {
  const auto& lines = workload().polylines;
  run(state, true, true, int(lines.size()), [&](Scene& s) {
    GpPen* pen = (state.range(0) == 1 ? s.pen1 : s.pen3)->nativePen;
    int failed = 0;
    for (const auto& l : lines)
      failed += GdipDrawLinesI(s.graphics->nativeGraphics, pen, l.data(), int(l.size())) != Gdiplus::Ok;
    return failed;
  });
}

void BM_DrawPolyline_Facade(benchmark::State& state) {
  const auto& lines = workload().polylines;
  run(state, true, true, int(lines.size()), [&](Scene& s) {
    Gdiplus::Pen* pen = state.range(0) == 1 ? s.pen1 : s.pen3;
    int failed = 0;
    for (const auto& l : lines) failed += !s.facade.DrawPolyline(l.data(), int(l.size()), s.graphics, pen, 0);
    return failed;
  });
}

// ---- Rectangles --------------------------------------------------------------

void BM_FillRect_Flat(benchmark::State& state) {
  const auto& rects = workload().rects;
  run(state, state.range(0) != 0, true, int(rects.size()), [&](Scene& s) {
    int failed = 0;
    for (const Rect& r : rects)
      failed += GdipFillRectangleI(s.graphics->nativeGraphics, s.brush->nativeBrush, r.X, r.Y, r.Width, r.Height) !=
                Gdiplus::Ok;
    return failed;
  });
}

void BM_FillRect_Facade(benchmark::State& state) {
  const auto& rects = workload().rects;
  run(state, state.range(0) != 0, true, int(rects.size()), [&](Scene& s) {
    int failed = 0;
    for (const Rect& r : rects) failed += !s.facade.FillRect(&r, s.graphics, s.brush);
    return failed;
  });
}

// Pairs run next to each other; repetitions give medians.
#define QV_PAIR(flat, facade, arg, label)                                                                  \
  BENCHMARK(flat)->Arg(arg)->ArgName(label)->Unit(benchmark::kMillisecond)->Repetitions(7);            \
  BENCHMARK(facade)->Arg(arg)->ArgName(label)->Unit(benchmark::kMillisecond)->Repetitions(7)

QV_PAIR(BM_FillPolygon_Flat, BM_FillPolygon_Facade, 1, "aa");
QV_PAIR(BM_FillPolygon_Flat, BM_FillPolygon_Facade, 0, "aa");
QV_PAIR(BM_FillPolygonFlagOff_Flat, BM_FillPolygonFlagOff_Facade, 1, "aa");
QV_PAIR(BM_DrawPolyline_Flat, BM_DrawPolyline_Facade, 1, "width");
QV_PAIR(BM_DrawPolyline_Flat, BM_DrawPolyline_Facade, 3, "width");
QV_PAIR(BM_FillRect_Flat, BM_FillRect_Facade, 1, "aa");

}  // namespace

BENCHMARK_MAIN();
