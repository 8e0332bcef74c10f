// Look-up of a Graphics handle for a flat call: InvalidParameter for dead or
// foreign handles, ObjectBusy while its DC is lent out.
#pragma once

#include "common/handle_table.h"
#include "gdiplus/device/graphics_object.h"
#include "gdiplustypes.h"

namespace qv::gdip {

inline GpStatus usableGraphics(const void* h, GraphicsObject** out) {
  GraphicsObject* g = lookup<GraphicsObject>(h);
  if (!g) return qv::fail(Gdiplus::InvalidParameter);
  if (g->lentDc) return qv::fail(Gdiplus::ObjectBusy);
  *out = g;
  return Gdiplus::Ok;
}

}  // namespace qv::gdip

#include "gdiplus/core/failure.h"
#include "gdiplus/core/flat_support.h"

namespace qv::gdip {

// Runs body(graphics) under the common guard once the handle is usable.
template <class F>
GpStatus withGraphics(const void* h, F&& body) {
  return guarded([&]() -> GpStatus {
    GraphicsObject* g = nullptr;
    GpStatus s = usableGraphics(h, &g);
    return s != Gdiplus::Ok ? s : body(*g);
  });
}

// Reads one setting into a caller's variable.
template <class T, class F>
GpStatus readSetting(const void* h, T* out, F&& get) {
  return withGraphics(h, [&](GraphicsObject& g) -> GpStatus {
    if (!out) return qv::fail(Gdiplus::InvalidParameter);
    *out = get(g);
    return Gdiplus::Ok;
  });
}

}  // namespace qv::gdip
