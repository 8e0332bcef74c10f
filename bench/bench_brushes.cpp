// Fills with patterned brushes against the same fills in a solid colour,
// through the facade, on a 1024 x 1024 32bppPARGB bitmap surface:
//   - 2,000 hatched polygons (5 to 20 points, 20 to 80 px across), the six
//     hatch styles the host maps to, translucent colours, aliased and
//     anti-aliased;
//   - the same polygons with an 8 x 8 pattern brush scaled 2 x.
// Each iteration draws the workload with the patterned brushes and with
// solid ones, chunk by chunk in alternating order; the counters are the
// milliseconds per workload each way and the patterned brush's excess in
// per cent (the cost of its span source over the solid fast path).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "facade/qvgdiplus_impl.h"

namespace {

using Gdiplus::Point;

constexpr int kSize = 1024;
constexpr int kPolygons = 2000;
constexpr uint32_t kSeed = 20241222;

// Star-shaped polygons around random centres, like map areas.
const std::vector<std::vector<Point>>& polygons() {
  static const std::vector<std::vector<Point>> made = qvbench::starPolygons(kSeed, kPolygons, kSize);
  return made;
}

// A facade, the bitmap and a surface on it, and one brush of each kind per
// host hatch number 3 to 8.
class Scene {
 public:
  Scene() {
    bitmap_ = new Gdiplus::Bitmap(kSize, kSize, PixelFormat32bppPARGB);
    graphics = Gdiplus::Graphics::FromImage(bitmap_);
    pattern_ = new Gdiplus::Bitmap(8, 8, PixelFormat32bppARGB);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) pattern_->SetPixel(x, y, Gdiplus::Color((x + 2 * y) % 5 ? 0xFFFFFFFFu : 0xFF000000u));
    for (int i = 0; i < 6; ++i) {
      const QVColor fore = 0xC0000000u | (0x336699u * (i + 1) & 0xFFFFFF), back = 0x80FFFFFFu;
      facade.CreateHatchBrush(facade.MapHatchStyle(3 + i), &fore, &back, &hatch[i]);
      facade.CreateSolidBrush(&fore, &solid[i]);
      facade.CreatePatternBrush(pattern_, &fore, &back, 2.0, 2.0, i, i, &texture[i]);
    }
  }
  ~Scene() {
    for (int i = 0; i < 6; ++i) {
      facade.DeleteBrush(&hatch[i]);
      facade.DeleteBrush(&solid[i]);
      facade.DeleteBrush(&texture[i]);
    }
    facade.DeleteGraphics(&graphics);
    delete pattern_;
    delete bitmap_;
  }
  bool usable() const {
    if (!graphics || graphics->lastResult != Gdiplus::Ok) return false;
    for (int i = 0; i < 6; ++i)
      if (!hatch[i] || !solid[i] || !texture[i] || hatch[i]->lastResult != Gdiplus::Ok ||
          texture[i]->lastResult != Gdiplus::Ok)
        return false;
    return true;
  }

  QVGdiPlusImpl facade;
  Gdiplus::Graphics* graphics = nullptr;
  Gdiplus::Brush* hatch[6] = {};
  Gdiplus::Brush* solid[6] = {};
  Gdiplus::Brush* texture[6] = {};

 private:
  Gdiplus::Bitmap* bitmap_ = nullptr;
  Gdiplus::Bitmap* pattern_ = nullptr;
};

Scene& scene() {
  static Scene s;
  return s;
}

void compare(benchmark::State& state, Gdiplus::Brush* const* patterned, bool antiAlias) {
  Scene& s = scene();
  if (!s.usable()) {
    state.SkipWithError("the platform cannot draw these brushes on the bitmap surface");
    return;
  }
  s.graphics->SetSmoothingMode(antiAlias ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone);
  s.facade.SetFillAntiAlias(1);
  const auto& all = polygons();
  const qvbench::PairedTimes times =
      qvbench::timeBothWays(state, kPolygons, 250, [&](bool patternedNow, int begin, int end) {
        Gdiplus::Brush* const* brushes = patternedNow ? patterned : s.solid;
        return qvbench::countFailures(begin, end, [&](int i) {
          return !s.facade.FillPolygon(all[size_t(i)].data(), int(all[size_t(i)].size()), s.graphics, brushes[i % 6]);
        });
      });
  state.counters["patterned_ms"] = times.firstMs;
  state.counters["solid_ms"] = times.secondMs;
  state.counters["patterned_excess_%"] = qvbench::excessPercent(times.firstMs, times.secondMs);
}

void HatchedPolygonsAliased(benchmark::State& state) { compare(state, scene().hatch, false); }
void HatchedPolygonsAntiAliased(benchmark::State& state) { compare(state, scene().hatch, true); }
void PatternPolygonsAliased(benchmark::State& state) { compare(state, scene().texture, false); }
void PatternPolygonsAntiAliased(benchmark::State& state) { compare(state, scene().texture, true); }

BENCHMARK(HatchedPolygonsAliased)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HatchedPolygonsAntiAliased)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PatternPolygonsAliased)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PatternPolygonsAntiAliased)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
