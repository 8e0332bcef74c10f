// Cost of a cache hit: GetPen and GetFont on full arrays of 16 and 64
// entries, asking for the key in the last slot (a full scan) or cycling over
// all keys. Global operator new is replaced by a counting one, so the
// allocations made during the hits are reported per request.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "cache/cache_impl.h"
#include "cache/recording_facade.h"
#include "support/dib.h"

namespace {
std::atomic<size_t> allocations{0};

// Out of line, so that the compiler does not pair the inlined malloc and
// free with the new and delete expressions of the code that it inlines them into.
__attribute__((noinline)) void* CountedAllocation(size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
__attribute__((noinline)) void Deallocate(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(size_t size) {
  void* p = CountedAllocation(size);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void operator delete(void* p) noexcept { Deallocate(p); }
void operator delete[](void* p) noexcept { Deallocate(p); }
void operator delete(void* p, size_t) noexcept { Deallocate(p); }
void operator delete[](void* p, size_t) noexcept { Deallocate(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Deallocate(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Deallocate(p); }

namespace {

// The platform, a 32-bit DIB-section DC and a surface on it.
class SurfaceOnDib {
 public:
  SurfaceOnDib() {
    Gdiplus::GdiplusStartupInput input;
    GdiplusStartup(&token_, &input, nullptr);
    dc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap_ = qvtest::createDibSection(16, 16, 32, false, &bits, dc_);
    old_ = SelectObject(dc_, bitmap_);
    graphics_ = new Gdiplus::Graphics(dc_);
  }
  ~SurfaceOnDib() {
    delete graphics_;
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    GdiplusShutdown(token_);
  }
  Gdiplus::Graphics* get() const { return graphics_; }

 private:
  ULONG_PTR token_ = 0;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  Gdiplus::Graphics* graphics_ = nullptr;
};

enum Pattern { kLastSlot = 0, kCycle = 1 };

void ReportAllocations(benchmark::State& state, size_t before) {
  state.counters["allocs_per_hit"] =
      benchmark::Counter(double(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_GetPenHit(benchmark::State& state) {
  const uint32_t entries = uint32_t(state.range(0));
  qvtest::RecordingFacade facade;
  QVGdiPlusCache* cache = CreateGdiPlusCache(&facade, entries, 1, 1, 1, 1, 1);
  std::vector<QVColor> colors;
  for (uint32_t i = 0; i < entries; ++i) colors.push_back(0xFF000000u | (i * 0x010203u));
  for (const QVColor& c : colors) cache->GetPen(&c, 1, 0);
  const int made = facade.Created(qvtest::Kind::Pen);
  size_t next = 0;
  size_t before = allocations.load();
  for (auto _ : state) {
    const QVColor* color = &colors[state.range(1) == kLastSlot ? entries - 1 : next];
    if (++next == entries) next = 0;
    benchmark::DoNotOptimize(cache->GetPen(color, 1, 0));
  }
  ReportAllocations(state, before);
  if (facade.Created(qvtest::Kind::Pen) != made) state.SkipWithError("a request missed");
  DestroyGdiPlusCache(cache);
}

void BM_GetFontHit(benchmark::State& state) {
  const uint32_t entries = uint32_t(state.range(0));
  SurfaceOnDib surface;
  qvtest::RecordingFacade facade;
  QVGdiPlusCache* cache = CreateGdiPlusCache(&facade, 1, 1, 1, 1, 1, entries);
  std::vector<LOGFONTA> fonts(entries);
  for (uint32_t i = 0; i < entries; ++i) {
    std::memset(&fonts[i], 0, sizeof fonts[i]);
    fonts[i].lfHeight = -int(8 + i);
    fonts[i].lfWeight = FW_NORMAL;
    std::strcpy(fonts[i].lfFaceName, "Arial");
    cache->GetFont(&fonts[i], surface.get());
  }
  const int made = facade.Created(qvtest::Kind::Font);
  size_t next = 0;
  size_t before = allocations.load();
  for (auto _ : state) {
    const LOGFONTA* font = &fonts[state.range(1) == kLastSlot ? entries - 1 : next];
    if (++next == entries) next = 0;
    benchmark::DoNotOptimize(cache->GetFont(font, surface.get()));
  }
  ReportAllocations(state, before);
  if (facade.Created(qvtest::Kind::Font) != made) state.SkipWithError("a request missed");
  DestroyGdiPlusCache(cache);
}

// The two resolution reads that every font request makes, on their own: the
// part of a font hit that belongs to the platform.
void BM_SurfaceResolutionReads(benchmark::State& state) {
  SurfaceOnDib surface;
  for (auto _ : state) {
    benchmark::DoNotOptimize(surface.get()->GetDpiX());
    benchmark::DoNotOptimize(surface.get()->GetDpiY());
  }
}

BENCHMARK(BM_GetPenHit)->ArgNames({"entries", "cycle"})->ArgsProduct({{16, 64}, {kLastSlot, kCycle}});
BENCHMARK(BM_GetFontHit)->ArgNames({"entries", "cycle"})->ArgsProduct({{16, 64}, {kLastSlot, kCycle}});
BENCHMARK(BM_SurfaceResolutionReads);

}  // namespace

BENCHMARK_MAIN();
