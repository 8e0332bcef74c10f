// The process-wide handle table. A handle is an index into the table plus a
// generation, encoded as a pointer-sized value that is never a real address:
// looking one up costs two atomic loads and never touches freed memory, and
// a handle whose object was deleted no longer matches its slot.
#pragma once

#include <cstdint>
#include <memory>

#include "common/object.h"

namespace qv {

using Handle = uintptr_t;

namespace handles {

// Takes ownership of obj and returns its new handle, or 0 when the table is
// full or memory runs out (obj is then deleted).
Handle add(std::unique_ptr<Object> obj);

// The live object of that handle, or null for 0, unknown or stale handles.
Object* find(Handle h);

// Removes the handle and hands its object back (null if not live).
std::unique_ptr<Object> take(Handle h);

// Removes and deletes every live object for which pred is true.
void removeIf(bool (*pred)(const Object&));

// Number of live objects (for tests and leak checks).
size_t liveCount();

}  // namespace handles

// Typed look-up: T declares `static bool accepts(Kind)`.
template <class T>
T* lookup(const void* h) {
  Object* o = handles::find(reinterpret_cast<Handle>(h));
  return (o && T::accepts(o->kind())) ? static_cast<T*>(o) : nullptr;
}

template <class H, class T>
H toHandle(Handle h) {
  return reinterpret_cast<H>(h);
}

}  // namespace qv
