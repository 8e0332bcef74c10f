// Heap memory of the resource cache: the cache object, its slot tables and
// its entries. Allocation never throws; a failure is a null pointer that the
// caller turns into a null result. A test seam makes a chosen allocation
// fail so that every out-of-memory path can be reached.
#ifndef QV_CACHE_MEMORY_H
#define QV_CACHE_MEMORY_H

#include <stddef.h>
#include <stdint.h>

namespace qvcache {

// Memory from the general heap, or null when it cannot be had.
void* Allocate(size_t bytes) noexcept;
void Free(void* memory) noexcept;

// Test seams. The n-th Allocate from now (n >= 1) answers null, once; 0
// disarms it. LiveAllocations counts the blocks not yet freed.
void FailNthAllocation(uint32_t n) noexcept;
size_t LiveAllocations() noexcept;

}  // namespace qvcache

// Gives a cache class non-throwing new and delete over Allocate and Free: a
// failed new-expression yields null and constructs nothing.
#define QV_CACHE_HEAP_MEMBERS                                                           \
  static void* operator new(size_t bytes) noexcept { return qvcache::Allocate(bytes); } \
  static void operator delete(void* memory) noexcept { qvcache::Free(memory); }

#endif
