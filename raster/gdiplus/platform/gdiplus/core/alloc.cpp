// Memory for the wrapper records. A test seam makes the n-th allocation
// fail, so that every caller's out-of-memory path can be exercised.
#include <atomic>
#include <cstdlib>

#include "gdiplus/core/test_switches.h"

namespace {
// Constructed on first use (constant-initialised, so without a guard).
std::atomic<int>& failCountdown() {
  static std::atomic<int> countdown{0};
  return countdown;
}
}  // namespace

extern "C" void* WINGDIPAPI GdipAlloc(size_t size) {
  std::atomic<int>& countdown = failCountdown();
  int n = countdown.load(std::memory_order_relaxed);
  if (n > 0) {
    // Only the thread that takes the count from 1 to 0 fails.
    while (n > 0 && !countdown.compare_exchange_weak(n, n - 1)) {
    }
    if (n == 1) return nullptr;
  }
  return std::malloc(size ? size : 1);
}

extern "C" void WINGDIPAPI GdipFree(void* ptr) { std::free(ptr); }

extern "C" void WINGDIPAPI QVGdipFailNthAllocation(INT n) { failCountdown().store(n > 0 ? n : 0); }
