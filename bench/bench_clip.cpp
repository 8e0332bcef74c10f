// Fills under a clip of many rectangles against the same fills unclipped:
// 2,000 seeded polygons of 5 to 20 points, 20 to 80 px across, on a
// 1024 x 1024 32bppPARGB bitmap; the clip is 500 rectangles (a 25 x 20 grid
// of 30 x 40 cells). Each iteration draws the workload both ways in
// alternating chunks, so that drift of the machine falls on both alike.
// Counters: milliseconds per workload each way and clipped / unclipped;
// the clipped fill should stay within 1.5 times the unclipped one.
//
// A third benchmark times setting that clip from its HRGN and from 500
// rectangle unions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "gdiplus.h"

namespace {

using Gdiplus::Point;

constexpr int kSize = 1024;
constexpr int kPolygons = 2000;
constexpr int kColumns = 25, kRows = 20;  // 500 clip rectangles
constexpr uint32_t kSeed = 20240611;

struct CellRect {
  int x, y, w, h;
};

std::vector<CellRect> clipCells() {
  std::vector<CellRect> cells;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) cells.push_back({c * kSize / kColumns + 5, r * kSize / kRows + 6, 30, 40});
  return cells;
}

HRGN clipRegion() {
  HRGN all = CreateRectRgn(0, 0, 0, 0);
  for (const CellRect& c : clipCells()) {
    HRGN one = CreateRectRgn(c.x, c.y, c.x + c.w, c.y + c.h);
    CombineRgn(all, all, one, RGN_OR);
    DeleteObject(one);
  }
  return all;
}

// The platform, the bitmap, an unclipped and a clipped surface on it, and a
// translucent brush.
class Scene {
 public:
  Scene() {
    Gdiplus::GdiplusStartupInput input;
    ok_ = GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    ok_ = ok_ && GdipCreateBitmapFromScan0(kSize, kSize, 0, PixelFormat32bppPARGB, nullptr, &bitmap_) == Gdiplus::Ok;
    ok_ = ok_ && GdipGetImageGraphicsContext(bitmap_, &plain) == Gdiplus::Ok;
    ok_ = ok_ && GdipGetImageGraphicsContext(bitmap_, &clipped) == Gdiplus::Ok;
    GpSolidFill* b = nullptr;
    ok_ = ok_ && GdipCreateSolidFill(0xC0336699u, &b) == Gdiplus::Ok;
    brush = b;
    HRGN rgn = clipRegion();
    ok_ = ok_ && GdipSetClipHrgn(clipped, rgn, Gdiplus::CombineModeReplace) == Gdiplus::Ok;
    DeleteObject(rgn);
    // The clipped surface must really be clipped to the grid's extent.
    Gdiplus::Rect bounds;
    ok_ = ok_ && GdipGetClipBoundsI(clipped, &bounds) == Gdiplus::Ok && bounds.X == 5 && bounds.Y == 6 &&
          bounds.GetRight() < kSize && bounds.GetBottom() < kSize;
  }
  ~Scene() {
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(clipped);
    GdipDeleteGraphics(plain);
    GdipDisposeImage(bitmap_);
    if (token_) GdiplusShutdown(token_);
  }
  bool usable() const { return ok_; }

  GpGraphics* plain = nullptr;
  GpGraphics* clipped = nullptr;
  GpBrush* brush = nullptr;

 private:
  bool ok_ = false;
  ULONG_PTR token_ = 0;
  GpBitmap* bitmap_ = nullptr;
};

Scene& scene() {
  static Scene s;
  return s;
}

int fill(GpGraphics* g, GpBrush* b, const std::vector<std::vector<Point>>& p, int begin, int end) {
  return qvbench::countFailures(begin, end, [&](int i) {
    return GdipFillPolygonI(g, b, p[i].data(), int(p[i].size()), Gdiplus::FillModeAlternate) != Gdiplus::Ok;
  });
}

// Polygons aliased (range 0) or anti-aliased (range 1), clipped and not.
void BM_FillUnderClip(benchmark::State& state) {
  static const auto shapes = qvbench::starPolygons(kSeed, kPolygons, kSize);
  Scene& s = scene();
  if (!s.usable()) {
    state.SkipWithError("the platform cannot draw on the bitmap surface");
    return;
  }
  const auto mode = state.range(0) ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone;
  GdipSetSmoothingMode(s.plain, mode);
  GdipSetSmoothingMode(s.clipped, mode);
  const qvbench::PairedTimes times =
      qvbench::timeBothWays(state, kPolygons, 100, [&](bool plainNow, int begin, int end) {
        return fill(plainNow ? s.plain : s.clipped, s.brush, shapes, begin, end);
      });
  state.counters["unclipped_ms"] = times.firstMs;
  state.counters["clipped_ms"] = times.secondMs;
  state.counters["clipped_over_unclipped"] = times.firstMs > 0 ? times.secondMs / times.firstMs : 0.0;
}

// Setting the 500-rectangle clip: from its HRGN (range 0) or as 500 unions
// of world rectangles (range 1).
void BM_SetClip(benchmark::State& state) {
  Scene& s = scene();
  if (!s.usable()) {
    state.SkipWithError("the platform cannot draw on the bitmap surface");
    return;
  }
  HRGN rgn = clipRegion();
  const auto cells = clipCells();
  GpGraphics* g = s.plain;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      GdipSetClipHrgn(g, rgn, Gdiplus::CombineModeReplace);
    } else {
      GdipSetClipRectI(g, 0, 0, 0, 0, Gdiplus::CombineModeReplace);
      for (const CellRect& c : cells) GdipSetClipRectI(g, c.x, c.y, c.w, c.h, Gdiplus::CombineModeUnion);
    }
    BOOL empty = TRUE;
    GdipIsClipEmpty(g, &empty);
    benchmark::DoNotOptimize(empty);
  }
  GdipResetClip(g);
  DeleteObject(rgn);
}

BENCHMARK(BM_FillUnderClip)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetClip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
