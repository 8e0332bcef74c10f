// Shared part of the flat drawing calls: the look-ups (surface, then pen or
// brush), the one scratch path per call, the last check of the built
// geometry, and the hand-over to the surface's device.
#pragma once

#include <cmath>
#include <vector>

#include "common/thread_scratch.h"
#include "gdiplus/core/failure.h"
#include "gdiplus/device/graphics_access.h"
#include "gdiplus/geometry/units.h"
#include "gdiplus/paint/brush_object.h"
#include "gdiplus/paint/pen_object.h"

namespace qv::gdip {

// Runs body(graphics, pen) for a usable surface and a live pen.
template <class F>
GpStatus withPenOn(const void* graphics, const void* pen, F&& body) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    PenObject* p = lookup<PenObject>(pen);
    return p ? body(g, *p) : qv::fail(Gdiplus::InvalidParameter);
  });
}

// Runs body(graphics, brush) for a usable surface and a live brush.
template <class F>
GpStatus withBrushOn(const void* graphics, const void* brush, F&& body) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    BrushObject* b = lookup<BrushObject>(brush);
    return b ? body(g, *b) : qv::fail(Gdiplus::InvalidParameter);
  });
}

// A per-thread buffer that a drawing call borrows: emptied when borrowed,
// kept for the next call unless it grew large, so that drawing allocates
// nothing once warm and a single huge call does not pin its memory.
template <class T>
class BorrowedBuffer {
 public:
  BorrowedBuffer() : v_(storage()) { v_.clear(); }
  ~BorrowedBuffer() {
    if (v_.capacity() > kKeep) std::vector<T>().swap(v_);
  }
  BorrowedBuffer(const BorrowedBuffer&) = delete;
  BorrowedBuffer& operator=(const BorrowedBuffer&) = delete;
  std::vector<T>& operator*() { return v_; }
  std::vector<T>* operator->() { return &v_; }

 private:
  static constexpr size_t kKeep = size_t(1) << 16;
  static std::vector<T>& storage() {
    struct Storage;
    return threadScratch<std::vector<T>, Storage>();
  }
  std::vector<T>& v_;
};

// The scratch path of this thread, reset to an empty Alternate path.
class ScratchPath {
 public:
  ScratchPath() : p_(storage()) { p_.reset(); }
  ~ScratchPath() {
    if (p_.points.capacity() > kKeep) {
      std::vector<Gdiplus::PointF>().swap(p_.points);
      std::vector<uint8_t>().swap(p_.types);
    }
  }
  ScratchPath(const ScratchPath&) = delete;
  ScratchPath& operator=(const ScratchPath&) = delete;
  PathData& operator*() { return p_; }

 private:
  static constexpr size_t kKeep = size_t(1) << 16;
  static PathData& storage() {
    struct Storage;
    return threadScratch<PathData, Storage>();
  }
  PathData& p_;
};

inline bool pathIsFinite(const PathData& p) {
  for (const Gdiplus::PointF& pt : p.points)
    if (!std::isfinite(pt.X) || !std::isfinite(pt.Y)) return false;
  return true;
}

// A rectangle whose corners are all finite floats (x + width included).
inline bool rectIsFinite(const Gdiplus::RectF& r) {
  return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height) &&
         std::isfinite(r.X + r.Width) && std::isfinite(r.Y + r.Height);
}

inline DrawContext drawContextOf(const GraphicsObject& g) {
  return DrawContext{g.settings, g.worldToDevice(), g.dpiX, g.dpiY};
}

// Strokes a built path with the pen as it was set.
inline GpStatus strokeOn(GraphicsObject& g, const PathData& path, const PenObject& pen) {
  if (!pathIsFinite(path)) return qv::fail(Gdiplus::InvalidParameter);
  DrawContext ctx = drawContextOf(g);
  if (const OutlineRun* run = currentRun(path)) return g.device->strokeRun(*run, path, pen, ctx);
  return g.device->strokePath(path, pen, ctx);
}

// Fills a built path; one that still holds the outlines it was built from
// goes to the device as their run.
inline GpStatus fillOn(GraphicsObject& g, const PathData& path, const BrushObject& brush) {
  if (!pathIsFinite(path)) return qv::fail(Gdiplus::InvalidParameter);
  if (const OutlineRun* run = currentRun(path)) return g.device->fillRun(*run, path, brush, drawContextOf(g));
  return g.device->fillPath(path, brush, drawContextOf(g));
}

// Fills a path that run describes exactly.
inline GpStatus fillRunOn(GraphicsObject& g, const OutlineRun& run, const PathData& path, const BrushObject& brush) {
  if (!pathIsFinite(path)) return qv::fail(Gdiplus::InvalidParameter);
  return g.device->fillRun(run, path, brush, drawContextOf(g));
}

}  // namespace qv::gdip
