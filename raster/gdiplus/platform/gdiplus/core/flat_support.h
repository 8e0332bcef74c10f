// Shared rules of every flat function: the platform must be running, the
// handle must be live and of the right kind, nothing throws across the
// boundary, and numbers are checked before any library sees them.
#pragma once

#include <cmath>
#include <new>

#include "common/handle_table.h"
#include "gdiplus/core/failure.h"
#include "gdiplusflat.h"

namespace qv::gdip {

bool isRunning();

// Runs body() under the common guard: GdiplusNotInitialized while the
// platform is stopped, OutOfMemory for bad_alloc, GenericError otherwise.
template <class F>
GpStatus guarded(F&& body) noexcept {
  if (!isRunning()) return qv::fail(Gdiplus::GdiplusNotInitialized);
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return qv::fail(Gdiplus::OutOfMemory);
  } catch (...) {
    return qv::fail(Gdiplus::GenericError);
  }
}

inline bool isFiniteNumber(double v) { return std::isfinite(v); }
template <class... T>
bool allFinite(T... v) {
  return (isFiniteNumber(double(v)) && ...);
}

// Registers a new native object and stores its handle in *out; the object
// is destroyed and OutOfMemory answered when the table cannot take it.
template <class Native, class T>
GpStatus publish(std::unique_ptr<T> obj, Native** out) {
  Handle h = handles::add(std::move(obj));
  if (!h) return qv::fail(Gdiplus::OutOfMemory);
  *out = reinterpret_cast<Native*>(h);
  return Gdiplus::Ok;
}

// Deletes the live object behind a handle when T accepts its kind.
template <class T>
GpStatus destroy(const void* h) {
  return guarded([&] {
    Object* o = handles::find(reinterpret_cast<Handle>(h));
    if (!o || !T::accepts(o->kind())) return qv::fail(Gdiplus::InvalidParameter);
    handles::take(reinterpret_cast<Handle>(h));
    return Gdiplus::Ok;
  });
}

}  // namespace qv::gdip
