// Queries of path regions far larger than any surface: 1, 8 and 32 ellipses
// 2^20 pixels across (each shifted by 3,000 px right and 2,000 px down from
// the one before), combined by union, asked once per iteration on a fresh
// region (so no answer a region keeps from an earlier query is reused):
// IsEmpty, IsVisible of a point, GetBounds, GetHRgn, and setting the region
// as the clip of a 256 x 256 surface and filling that surface.
#include <benchmark/benchmark.h>

#include "gdiplus.h"

namespace {

constexpr float kDiameter = float(1 << 20);
constexpr int kSurface = 256;

class Scene {
 public:
  Scene() {
    Gdiplus::GdiplusStartupInput input;
    ok_ = GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    ok_ = ok_ &&
          GdipCreateBitmapFromScan0(kSurface, kSurface, 0, PixelFormat32bppPARGB, nullptr, &bitmap_) == Gdiplus::Ok;
    ok_ = ok_ && GdipGetImageGraphicsContext(bitmap_, &graphics) == Gdiplus::Ok;
    GpSolidFill* b = nullptr;
    ok_ = ok_ && GdipCreateSolidFill(0xFF336699u, &b) == Gdiplus::Ok;
    brush = b;
    for (int i = 0; ok_ && i < 32; ++i) {
      GpPath* p = nullptr;
      ok_ = GdipCreatePath(Gdiplus::FillModeAlternate, &p) == Gdiplus::Ok &&
            GdipAddPathEllipse(p, -kDiameter / 2 + 3000.0f * i, -kDiameter / 2 + 2000.0f * i, kDiameter, kDiameter) ==
                Gdiplus::Ok;
      paths[i] = p;
    }
  }
  ~Scene() {
    for (GpPath* p : paths) GdipDeletePath(p);
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(graphics);
    GdipDisposeImage(bitmap_);
    if (token_) GdiplusShutdown(token_);
  }
  bool usable() const { return ok_; }

  // A new region of the union of the first n ellipses.
  GpRegion* region(int n) const {
    GpRegion* r = nullptr;
    if (GdipCreateRegionPath(paths[0], &r) != Gdiplus::Ok) return nullptr;
    for (int i = 1; i < n; ++i) GdipCombineRegionPath(r, paths[i], Gdiplus::CombineModeUnion);
    return r;
  }

  GpGraphics* graphics = nullptr;
  GpBrush* brush = nullptr;
  GpPath* paths[32] = {};

 private:
  bool ok_ = false;
  ULONG_PTR token_ = 0;
  GpBitmap* bitmap_ = nullptr;
};

Scene& scene() {
  static Scene s;
  return s;
}

enum Query { kIsEmpty, kIsVisible, kGetBounds, kGetHRgn, kClipAndFill };

template <Query q>
void BM_Region(benchmark::State& state) {
  Scene& s = scene();
  if (!s.usable()) {
    state.SkipWithError("the platform cannot draw on the bitmap surface");
    return;
  }
  const int n = int(state.range(0));
  int failures = 0;
  for (auto _ : state) {
    GpRegion* r = s.region(n);
    if (!r) {
      ++failures;
      continue;
    }
    Gdiplus::Status st = Gdiplus::Ok;
    BOOL answer = FALSE;
    switch (q) {
      case kIsEmpty:
        st = GdipIsEmptyRegion(r, s.graphics, &answer);
        break;
      case kIsVisible:
        st = GdipIsVisibleRegionPoint(r, 100.5f, 50.25f, s.graphics, &answer);
        break;
      case kGetBounds: {
        GpRectF bounds;
        st = GdipGetRegionBounds(r, s.graphics, &bounds);
        benchmark::DoNotOptimize(bounds);
        break;
      }
      case kGetHRgn: {
        HRGN h = nullptr;
        st = GdipGetRegionHRgn(r, s.graphics, &h);
        if (h) DeleteObject(h);
        break;
      }
      case kClipAndFill:
        st = GdipSetClipRegion(s.graphics, r, Gdiplus::CombineModeReplace);
        if (st == Gdiplus::Ok) st = GdipFillRectangleI(s.graphics, s.brush, 0, 0, kSurface, kSurface);
        break;
    }
    benchmark::DoNotOptimize(answer);
    if (st != Gdiplus::Ok) ++failures;
    GdipDeleteRegion(r);
  }
  GdipResetClip(s.graphics);
  state.counters["failures"] = failures;
}

BENCHMARK_TEMPLATE(BM_Region, kIsEmpty)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Region, kIsVisible)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Region, kGetBounds)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Region, kGetHRgn)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Region, kClipAndFill)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
