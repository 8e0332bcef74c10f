// Facade lifetime and the process-wide start-up of the rendering platform.
//
// The count of live facades decides when the platform starts and stops. A
// plain atomic counter alone would let transitions interleave: the last
// destruction takes the count to 0, a new creation takes it to 1 and starts
// the platform, then the destruction stops it under the new facade; or a
// second creation returns before the first has finished starting. So the
// 0 <-> 1 edges and GdiplusStartup / GdiplusShutdown run under one lock, and
// the count only reads 1 or more while the platform runs. Moves between
// other values stay lock-free (compare-and-swap), since they never cross an
// edge.
#include "facade/qvgdiplus_impl.h"

#include <atomic>
#include <mutex>
#include <new>

namespace {

// Constructed on first use, with constant initial values: a facade made
// from a static initializer of the host finds its count and lock ready, and
// loading the library constructs nothing.
struct PlatformUse {
  std::atomic<LONG> liveFacades{0};
  std::mutex edgeLock;          // held only across the 0 <-> 1 edges
  ULONG_PTR platformToken = 0;  // written and read under edgeLock
  std::atomic<int> failAllocationIn{0};
};

PlatformUse& platformUse() {
  static PlatformUse use;
  return use;
}

void acquirePlatform() {
  PlatformUse& use = platformUse();
  LONG n = use.liveFacades.load();
  for (;;) {
    if (n >= 1) {
      // Running already: join without the lock.
      if (use.liveFacades.compare_exchange_weak(n, n + 1)) return;
      continue;
    }
    std::lock_guard<std::mutex> lock(use.edgeLock);
    n = use.liveFacades.load();
    if (n == 0) {
      // Nobody else moves the count off 0 while the lock is held, so the
      // count turns 1 only once the platform is up. The start-up status is
      // not examined: a failed start shows in later operations' statuses.
      const Gdiplus::GdiplusStartupInput input(nullptr, FALSE, FALSE);
      GdiplusStartup(&use.platformToken, &input, nullptr);
      use.liveFacades.store(1);
      return;
    }
    // Another creation started the platform while this one waited.
  }
}

void releasePlatform() {
  PlatformUse& use = platformUse();
  LONG n = use.liveFacades.load();
  for (;;) {
    if (n <= 0) return;  // nothing held: never stop twice
    if (n >= 2) {
      if (use.liveFacades.compare_exchange_weak(n, n - 1)) return;
      continue;
    }
    std::lock_guard<std::mutex> lock(use.edgeLock);
    LONG last = 1;
    if (use.liveFacades.compare_exchange_strong(last, 0)) {
      // The count reads 0, so new creations wait for the lock and start the
      // platform afresh after this shut-down.
      GdiplusShutdown(use.platformToken);
      use.platformToken = 0;
      return;
    }
    n = last;  // another facade joined meanwhile: leave without stopping
  }
}

}  // namespace

QVGdiPlusImpl::QVGdiPlusImpl() { acquirePlatform(); }

QVGdiPlusImpl::~QVGdiPlusImpl() {
  // The facade's own objects go before the platform may stop.
  delete savedTransform_;  // GdipDeleteMatrix, then GdipFree
  savedTransform_ = nullptr;
  delete scratchPath_;  // GdipDeletePath, then GdipFree
  scratchPath_ = nullptr;
  releasePlatform();
}

void* QVGdiPlusImpl::operator new(std::size_t size) noexcept {
  PlatformUse& use = platformUse();
  int n = use.failAllocationIn.load();
  while (n > 0 && !use.failAllocationIn.compare_exchange_weak(n, n - 1)) {
  }
  if (n == 1) return nullptr;
  return ::operator new(size, std::nothrow);
}

void QVGdiPlusImpl::operator delete(void* p) noexcept { ::operator delete(p); }

void QVGdiPlusImpl::FailNthAllocation(int n) { platformUse().failAllocationIn.store(n > 0 ? n : 0); }
