// Pieces the benchmarks share: seeded dice, the star-shaped polygons that
// stand for map areas, a surface whose clip is empty, and the loop that
// times two ways of drawing the same workload side by side.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "gdiplus.h"

namespace qvbench {

// Uniform integers from the raw generator (the standard distributions are
// not the same in every library).
class Dice {
 public:
  explicit Dice(uint32_t seed) : engine_(seed) {}
  int between(int lo, int hi) { return lo + int(engine_() % uint32_t(hi - lo + 1)); }

 private:
  std::mt19937 engine_;
};

// A star-shaped polygon of 5 to 20 points, 20 to 80 px across, inside a
// square surface of `surface` px: points at growing angles and random radii
// around a centre, so it is simple, like a map area.
inline std::vector<Gdiplus::Point> starPolygon(Dice& dice, int surface) {
  const int count = dice.between(5, 20);
  const int size = dice.between(20, 80);
  const int cx = dice.between(size, surface - size), cy = dice.between(size, surface - size);
  std::vector<Gdiplus::Point> points;
  for (int i = 0; i < count; ++i) {
    const double a = 6.283185307179586 * (i + dice.between(0, 80) / 100.0) / count;
    const double r = size * 0.5 * dice.between(35, 100) / 100.0;
    points.emplace_back(cx + int(r * std::cos(a)), cy + int(r * std::sin(a)));
  }
  return points;
}

// `count` star polygons from a fresh generator seeded with `seed`.
inline std::vector<std::vector<Gdiplus::Point>> starPolygons(uint32_t seed, int count, int surface) {
  std::vector<std::vector<Gdiplus::Point>> all;
  Dice dice(seed);
  for (int i = 0; i < count; ++i) all.push_back(starPolygon(dice, surface));
  return all;
}

// A second surface on `image` whose clip is empty: the platform checks and
// looks up everything it is asked to draw there and then draws nothing.
inline Gdiplus::Graphics* surfaceWithEmptyClip(Gdiplus::Image* image) {
  Gdiplus::Graphics* g = Gdiplus::Graphics::FromImage(image);
  HRGN nothing = CreateRectRgn(0, 0, 0, 0);
  if (g) g->SetClip(nothing, Gdiplus::CombineModeReplace);
  DeleteObject(nothing);
  return g;
}

// How many of the items in [begin, end) failed: `failedAt(i)` is true for a
// failed item.
template <class FailedAt>
int countFailures(int begin, int end, FailedAt failedAt) {
  int failed = 0;
  for (int i = begin; i < end; ++i) failed += failedAt(i) ? 1 : 0;
  return failed;
}

// Milliseconds per whole workload each way.
struct PairedTimes {
  double firstMs = 0;
  double secondMs = 0;
};

// Draws a workload of `items` both ways per iteration: the workload is cut
// into chunks, each chunk is drawn both ways, one right after the other, and
// the order alternates from chunk to chunk, so that drift of the machine and
// warm caches fall on both alike. `draw(firstWay, begin, end)` draws items
// [begin, end) one way and answers how many failed. The iteration time is
// the sum of both ways (for UseManualTime); a failure skips the benchmark
// with "drawing failed". Answers the milliseconds per workload each way and
// counts both ways' items as processed.
template <class Draw>
PairedTimes timeBothWays(benchmark::State& state, int items, int chunk, Draw draw) {
  using Clock = std::chrono::steady_clock;
  Clock::duration firstTime{}, secondTime{};
  int failures = 0;
  bool firstFirst = true;
  for (auto _ : state) {
    Clock::duration pass{};
    for (int begin = 0; begin < items; begin += chunk) {
      const int end = std::min(items, begin + chunk);
      for (int way = 0; way < 2; ++way) {
        const bool firstNow = (way == 0) == firstFirst;
        const Clock::time_point t0 = Clock::now();
        failures += draw(firstNow, begin, end);
        const Clock::duration d = Clock::now() - t0;
        (firstNow ? firstTime : secondTime) += d;
        pass += d;
      }
      firstFirst = !firstFirst;
    }
    state.SetIterationTime(std::chrono::duration<double>(pass).count());
  }
  if (failures) state.SkipWithError("drawing failed");
  const double n = double(state.iterations());
  PairedTimes times;
  times.firstMs = std::chrono::duration<double, std::milli>(firstTime).count() / n;
  times.secondMs = std::chrono::duration<double, std::milli>(secondTime).count() / n;
  state.SetItemsProcessed(int64_t(state.iterations()) * items * 2);
  return times;
}

// How much longer `ms` takes than `baseMs`, in per cent (0 without a base).
inline double excessPercent(double ms, double baseMs) { return baseMs > 0 ? 100.0 * (ms / baseMs - 1.0) : 0.0; }

}  // namespace qvbench
