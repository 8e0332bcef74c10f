/*
 * Wraps non-throwing global new and delete with two atomics shared by all threads: a countdown
 * that makes one chosen allocation fail, and a count of live blocks.
 */
#include "cache/cache_memory.h"

#include <atomic>
#include <new>

namespace qvcache {

namespace {
// Allocations left before the armed failure; 0 when disarmed. Constant
// initialised, so loading the library constructs nothing.
std::atomic<uint32_t> allocationsBeforeFailure{0};
std::atomic<size_t> liveAllocations{0};

bool ArmedFailureDue() noexcept {
  uint32_t left = allocationsBeforeFailure.load(std::memory_order_relaxed);
  while (left != 0) {
    // A failed exchange reloads left, so racing callers each use up their own step. Armed with 2,
    // the first call moves 2 to 1 and allocates; the second moves 1 to 0 and fails.
    if (allocationsBeforeFailure.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
      return left == 1;
    }
  }
  return false;
}
}  // namespace

void* Allocate(size_t bytes) noexcept {
  if (ArmedFailureDue()) return nullptr;
  void* memory = ::operator new(bytes, std::nothrow);
  if (memory) liveAllocations.fetch_add(1, std::memory_order_relaxed);
  return memory;
}

void Free(void* memory) noexcept {
  if (!memory) return;
  liveAllocations.fetch_sub(1, std::memory_order_relaxed);
  ::operator delete(memory);
}

void FailNthAllocation(uint32_t n) noexcept { allocationsBeforeFailure.store(n, std::memory_order_relaxed); }

size_t LiveAllocations() noexcept { return liveAllocations.load(std::memory_order_relaxed); }

}  // namespace qvcache
