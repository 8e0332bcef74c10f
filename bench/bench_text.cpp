// Text on a 1024 x 1024 32bppPARGB bitmap: 1,000 labels of 12 characters
// in 11-pixel Arial, drawn (anti-aliased, as labels are) and measured with
// a typographic format and zero-size layout rectangles. The measuring
// benchmark also counts heap allocations: once the font's glyphs are
// cached, measuring a label allocates nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

// Every heap allocation of the process, C++ and C libraries alike, goes
// through these (glibc's own entry points do the work).
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* malloc(size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
}

namespace {

using qvbench::Dice;

constexpr int kSize = 1024;
constexpr int kLabels = 1000;

struct Labels {
  std::vector<std::u16string> text;
  std::vector<Gdiplus::RectF> at;
};

Labels makeLabels() {
  Labels l;
  Dice dice(20240612);
  for (int i = 0; i < kLabels; ++i) {
    std::u16string s;
    for (int k = 0; k < 12; ++k) s.push_back(char16_t(dice.between(0, 3) == 0 ? ' ' : 'a' + dice.between(0, 25)));
    l.text.push_back(s);
    l.at.emplace_back(float(dice.between(0, kSize - 80)), float(dice.between(0, kSize - 20)), 0.f, 0.f);
  }
  return l;
}

struct Scene {
  ULONG_PTR token = 0;
  GpBitmap* bitmap = nullptr;
  GpGraphics* g = nullptr;
  GpFontFamily* family = nullptr;
  GpFont* font = nullptr;
  GpStringFormat* format = nullptr;
  GpSolidFill* brush = nullptr;
  Scene() {
    Gdiplus::GdiplusStartupInput input;
    GdiplusStartup(&token, &input, nullptr);
    GdipCreateBitmapFromScan0(kSize, kSize, 0, PixelFormat32bppPARGB, nullptr, &bitmap);
    GdipGetImageGraphicsContext(bitmap, &g);
    GdipSetPageUnit(g, Gdiplus::UnitPixel);
    GdipCreateFontFamilyFromName(reinterpret_cast<const WCHAR*>(u"Arial"), nullptr, &family);
    GdipCreateFont(family, 11, 0, Gdiplus::UnitPixel, &font);
    GpStringFormat* generic = nullptr;
    GdipStringFormatGetGenericTypographic(&generic);
    GdipCloneStringFormat(generic, &format);
    GdipCreateSolidFill(0xFF202020u, &brush);
  }
  ~Scene() {
    GdipDeleteBrush(brush);
    GdipDeleteStringFormat(format);
    GdipDeleteFont(font);
    GdipDeleteFontFamily(family);
    GdipDeleteGraphics(g);
    GdipDisposeImage(bitmap);
    GdiplusShutdown(token);
  }
};

void drawLabel(Scene& s, const Labels& l, int i) {
  GdipDrawString(s.g, reinterpret_cast<const WCHAR*>(l.text[i].c_str()), -1, s.font, &l.at[i], s.format, s.brush);
}

// Once the glyphs' coverage is cached, drawing a label allocates nothing.
void BM_DrawLabels(benchmark::State& state) {
  Scene s;
  Labels l = makeLabels();
  for (int i = 0; i < kLabels; ++i) drawLabel(s, l, i);
  long allocations = 0;
  for (auto _ : state) {
    long before = gAllocations.load();
    for (int i = 0; i < kLabels; ++i) drawLabel(s, l, i);
    allocations += gAllocations.load() - before;
  }
  state.counters["allocs_per_iteration"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_DrawLabels)->Unit(benchmark::kMillisecond);

// The worst case for the coverage cache: every label turned by an angle
// never used before, so that none of its glyphs' coverage can be reused.
void BM_DrawLabelsEachAtANewAngle(benchmark::State& state) {
  Scene s;
  Labels l = makeLabels();
  static long turn = 0;  // across repetitions too: no angle comes back
  for (auto _ : state) {
    for (int i = 0; i < kLabels; ++i) {
      const Gdiplus::RectF& at = l.at[i];
      GdipResetWorldTransform(s.g);
      GdipTranslateWorldTransform(s.g, at.X, at.Y, Gdiplus::MatrixOrderPrepend);
      GdipRotateWorldTransform(s.g, float(double(++turn) * 1e-5), Gdiplus::MatrixOrderPrepend);
      GdipTranslateWorldTransform(s.g, -at.X, -at.Y, Gdiplus::MatrixOrderPrepend);
      drawLabel(s, l, i);
    }
  }
  GdipResetWorldTransform(s.g);
  state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_DrawLabelsEachAtANewAngle)->Unit(benchmark::kMillisecond);

void BM_MeasureLabels(benchmark::State& state) {
  Scene s;
  Labels l = makeLabels();
  Gdiplus::RectF box;
  auto measureAll = [&] {
    for (int i = 0; i < kLabels; ++i)
      GdipMeasureString(s.g, reinterpret_cast<const WCHAR*>(l.text[i].c_str()), -1, s.font, &l.at[i], s.format, &box,
                        nullptr, nullptr);
  };
  measureAll();  // the first pass caches the glyphs
  long allocations = 0;
  for (auto _ : state) {
    long before = gAllocations.load();
    measureAll();
    allocations += gAllocations.load() - before;
    benchmark::DoNotOptimize(box);
  }
  state.counters["allocs_per_iteration"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * kLabels);
  if (allocations != 0) state.SkipWithError("measuring allocated after the glyphs were cached");
}
BENCHMARK(BM_MeasureLabels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
