// Flat API: the clip of a surface and clearing. The clip is kept in device
// space: rectangles, regions and paths given in world coordinates are taken
// under the surface's world-to-device matrix at the time of the call, so a
// later change of the transform leaves the clip where it is. GDI regions
// and the clips of other surfaces are device pixels already. The surface
// keeps the clip's exact description and its pixels inside the window its
// device shows, so a clip of a huge shape costs what the surface's area
// costs; queries that need more ask the description.
// Beside the pixels the surface keeps each step in the terms it was given
// (clip_steps.h), and its device hears every change.
#include <cmath>
#include <memory>

#include "gdiplus/core/failure.h"
#include "gdiplus/device/graphics_access.h"
#include "gdiplus/geometry/path_object.h"
#include "gdiplus/region/region_object.h"
#include "win32/win32_internal.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

bool validCombine(Gdiplus::CombineMode mode) { return int(mode) >= 0 && int(mode) <= 5; }

bool holds(const raster::PixelBox& a, const raster::PixelBox& b) {
  return a.x0 <= b.x0 && a.y0 <= b.y0 && a.x1 >= b.x1 && a.y1 >= b.y1;
}

// Every pixel of a description under the identity; the work a clip of any
// size once cost, kept for the few uses that need them all.
GpStatus allPixels(const RegionShape& device, DeviceRegion* out) { return device.evaluate(Matrix2D(), out); }

// Every pixel of the surface's clip.
GpStatus wholeClip(const GraphicsObject& g, DeviceRegion* out) {
  if (g.settings.clipWhole) {
    *out = g.settings.clip;
    return Ok;
  }
  return allPixels(g.settings.clipShape, out);
}

// A description of the same pixels with no operands: for descriptions that
// have reached the work bounds of a combination.
GpStatus flattened(const RegionShape& device, RegionShape* out) {
  DeviceRegion all;
  GpStatus s = allPixels(device, &all);
  if (s == Ok) *out = RegionShape::pixels(all, Matrix2D());
  return s;
}

// Takes the step as the surface's latest (after the one before it) and
// tells the device.
GpStatus takeStep(GraphicsObject& g, std::shared_ptr<ClipStep> step) {
  step->worldToDevice = g.worldToDevice();
  step->before = std::move(g.settings.clipSteps);
  g.settings.clipSteps = std::move(step);
  return g.device->clipChanged(g.settings);
}

// Sets the clip to the description and the pixels it has inside the
// device's window (or more); the pixels are then kept whole when the
// description has none beyond the window, else cut to it.
void settle(GraphicsObject& g, RegionShape device, DeviceRegion pixels) {
  const raster::PixelBox window = g.device->pixelWindow();
  bool whole = device.isInfinite() || device.isEmpty() || holds(window, device.deviceBounds(Matrix2D()));
  if (!whole && !pixels.isEmpty()) {
    pixels.combine(DeviceRegion::fromRect(window.x0, window.y0, window.x1 - window.x0, window.y1 - window.y0),
                   Gdiplus::CombineModeIntersect);
    normaliseInfinite(&pixels);
  }
  g.settings.clipShape = std::move(device);
  g.settings.clip = std::move(pixels);
  g.settings.clipWhole = whole;
}

// clip := clip <mode> other, where other is a device-space description
// and `pixels` are its pixels inside the device's window at least; the
// step that said so is kept. The clip is untouched when memory runs out.
GpStatus combineClip(GraphicsObject& g, const RegionShape& other, const DeviceRegion& pixels,
                     std::shared_ptr<ClipStep> step) {
  const auto mode = step->mode;
  RegionShape device = g.settings.clipShape;
  GpStatus s = device.combine(other, mode);
  if (s == Gdiplus::OutOfMemory) {
    // Past the work bounds: both operands as plain pixels, then again.
    RegionShape left, right;
    if ((s = flattened(g.settings.clipShape, &left)) != Ok || (s = flattened(other, &right)) != Ok) return s;
    device = left;
    s = device.combine(right, mode);
  }
  if (s != Ok) return s;
  DeviceRegion clip = g.settings.clip;
  clip.combine(pixels, mode);
  normaliseInfinite(&clip);
  settle(g, std::move(device), std::move(clip));
  return takeStep(g, std::move(step));
}

// Combines the clip with a world-space shape that make() describes in the
// step (its kind, its shape and what the kind keeps), evaluated only inside
// the window the device can show.
template <class F>
GpStatus clipTo(GpGraphics* graphics, Gdiplus::CombineMode mode, F&& make) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    if (!validCombine(mode)) return qv::fail(InvalidParameter);
    auto step = std::make_shared<ClipStep>();
    step->mode = mode;
    GpStatus s = make(step.get());
    if (s != Ok) return s;
    const Matrix2D m = g.worldToDevice();
    DeviceRegion pixels;
    s = step->shape.evaluate(m, g.device->pixelWindow(), &pixels);
    if (s != Ok) return s;
    const RegionShape device = RegionShape::transformed(step->shape, m);
    return combineClip(g, device, pixels, std::move(step));
  });
}

// A step of device pixels, kept as pixels under the identity.
std::shared_ptr<ClipStep> pixelStep(const RegionShape& device, Gdiplus::CombineMode mode) {
  auto step = std::make_shared<ClipStep>();
  step->kind = ClipStep::Kind::Pixels;
  step->mode = mode;
  step->shape = device;
  return step;
}

GpStatus clipToRect(GpGraphics* graphics, double x, double y, double w, double h, Gdiplus::CombineMode mode) {
  return clipTo(graphics, mode, [&](ClipStep* step) -> GpStatus {
    if (!allFinite(x, y, w, h)) return qv::fail(InvalidParameter);
    step->kind = ClipStep::Kind::Rect;
    step->rect = Gdiplus::RectF(float(x), float(y), float(w), float(h));
    step->shape = RegionShape::rect(x, y, w, h);
    return Ok;
  });
}

// A translation in world units moves device pixels by the linear part of
// the world-to-device matrix. Every pixel of the clip moves, so all of
// them are needed once.
GpStatus translateClip(GpGraphics* graphics, double dx, double dy) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    if (!allFinite(dx, dy)) return qv::fail(InvalidParameter);
    const Matrix2D w = g.worldToDevice();
    const Matrix2D t = Matrix2D::translation(dx * w.m11 + dy * w.m21, dx * w.m12 + dy * w.m22);
    DeviceRegion all, moved;
    GpStatus s = wholeClip(g, &all);
    if (s == Ok) s = mapPixels(all, t, &moved);
    if (s != Ok) return s;
    RegionShape device = RegionShape::pixels(moved, Matrix2D());
    settle(g, std::move(device), std::move(moved));
    auto step = std::make_shared<ClipStep>();
    step->kind = ClipStep::Kind::Translate;
    step->dx = dx;
    step->dy = dy;
    return takeStep(g, std::move(step));
  });
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipSetClipHrgn(GpGraphics* graphics, HRGN hRgn, Gdiplus::CombineMode combineMode) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    // A GDI region is in device units and is not transformed; it is copied,
    // so the host keeps and deletes its handle.
    const pixman_region32_t* r = win32::regionOf(hRgn);
    if (!r || !validCombine(combineMode)) return qv::fail(InvalidParameter);
    DeviceRegion other = DeviceRegion::fromPixman(r);
    clampToReach(&other);
    const RegionShape device = RegionShape::pixels(other, Matrix2D());
    return combineClip(g, device, other, pixelStep(device, combineMode));
  });
}

GpStatus WINGDIPAPI GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height,
                                    Gdiplus::CombineMode combineMode) {
  return clipToRect(graphics, x, y, width, height, combineMode);
}

GpStatus WINGDIPAPI GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height,
                                     Gdiplus::CombineMode combineMode) {
  return clipToRect(graphics, x, y, width, height, combineMode);
}

GpStatus WINGDIPAPI GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, Gdiplus::CombineMode combineMode) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    RegionObject* r = lookup<RegionObject>(region);
    if (!r || !validCombine(combineMode)) return qv::fail(InvalidParameter);
    // Pixels the region keeps for this transform cost no evaluation;
    // otherwise only the window the device shows is evaluated.
    const Matrix2D m = g.worldToDevice();
    DeviceRegion windowed;
    const DeviceRegion* pixels = r->answers.keptPixels(r->shape, m);
    if (!pixels) {
      GpStatus s = r->shape.evaluate(m, g.device->pixelWindow(), &windowed);
      if (s != Ok) return s;
      pixels = &windowed;
    }
    auto step = std::make_shared<ClipStep>();
    step->kind = ClipStep::Kind::Region;
    step->mode = combineMode;
    step->shape = r->shape;
    return combineClip(g, RegionShape::transformed(r->shape, m), *pixels, std::move(step));
  });
}

GpStatus WINGDIPAPI GdipSetClipPath(GpGraphics* graphics, GpPath* path, Gdiplus::CombineMode combineMode) {
  return clipTo(graphics, combineMode, [&](ClipStep* step) -> GpStatus {
    const PathObject* p = lookup<PathObject>(path);
    if (!p) return qv::fail(InvalidParameter);
    step->kind = ClipStep::Kind::Path;
    step->path = p->data;
    step->shape = RegionShape::path(p->data);
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipSetClipGraphics(GpGraphics* graphics, GpGraphics* srcgraphics,
                                        Gdiplus::CombineMode combineMode) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    if (!validCombine(combineMode)) return qv::fail(InvalidParameter);
    GraphicsObject* src = nullptr;
    GpStatus s = usableGraphics(srcgraphics, &src);
    if (s != Ok) return s;
    // Both clips are device pixels. The source's pixels serve when they are
    // all of its clip or cover this device's window; copies, since src may
    // be this surface.
    const RegionShape device = src->settings.clipShape;
    DeviceRegion other;
    if (src->settings.clipWhole || holds(src->device->pixelWindow(), g.device->pixelWindow()))
      other = src->settings.clip;
    else if ((s = device.evaluate(Matrix2D(), g.device->pixelWindow(), &other)) != Ok)
      return s;
    return combineClip(g, device, other, pixelStep(device, combineMode));
  });
}

GpStatus WINGDIPAPI GdipResetClip(GpGraphics* graphics) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    g.settings.clipShape = RegionShape::infinite();
    g.settings.clip.setInfinite();
    g.settings.clipWhole = true;
    g.settings.clipSteps.reset();
    return g.device->clipChanged(g.settings);
  });
}

GpStatus WINGDIPAPI GdipTranslateClip(GpGraphics* graphics, REAL dx, REAL dy) {
  return translateClip(graphics, dx, dy);
}

GpStatus WINGDIPAPI GdipTranslateClipI(GpGraphics* graphics, INT dx, INT dy) { return translateClip(graphics, dx, dy); }

GpStatus WINGDIPAPI GdipGetClip(GpGraphics* graphics, GpRegion* region) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    RegionObject* r = lookup<RegionObject>(region);
    if (!r) return qv::fail(InvalidParameter);
    // The pixels together with the transform they are valid under: read
    // back on this surface they are the clip exactly. Pixels beyond the
    // window are left to the description, for the queries that need them.
    const Matrix2D m = g.worldToDevice();
    r->shape =
        g.settings.clipWhole ? RegionShape::pixels(g.settings.clip, m) : RegionShape::pixels(g.settings.clipShape, m);
    return Ok;
  });
}

namespace {

// The world bounds of every pixel of the clip.
GpStatus clipBounds(GraphicsObject& g, Gdiplus::RectF* out) {
  if (g.settings.clipWhole) {
    *out = worldBounds(g.settings.clip, g.worldToDevice());
    return Ok;
  }
  raster::PixelBox b;
  GpStatus s = g.clipAnswers.pixelBounds(g.settings.clipShape, Matrix2D(), &b);
  if (s != Ok) return s;
  DeviceRegion d = DeviceRegion::fromRect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
  normaliseInfinite(&d);
  *out = worldBounds(d, g.worldToDevice());
  return Ok;
}

}  // namespace

GpStatus WINGDIPAPI GdipGetClipBounds(GpGraphics* graphics, GpRectF* rect) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    if (!rect) return qv::fail(InvalidParameter);
    return clipBounds(g, rect);
  });
}

GpStatus WINGDIPAPI GdipGetClipBoundsI(GpGraphics* graphics, GpRect* rect) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    if (!rect) return qv::fail(InvalidParameter);
    Gdiplus::RectF f;
    GpStatus s = clipBounds(g, &f);
    if (s == Ok) *rect = enclosingRect(f);
    return s;
  });
}

GpStatus WINGDIPAPI GdipIsClipEmpty(GpGraphics* graphics, BOOL* result) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    if (!result) return qv::fail(InvalidParameter);
    // Pixels in the window answer at once; an empty window asks the
    // description whether any lie beyond it.
    bool empty = g.settings.clip.isEmpty();
    if (empty && !g.settings.clipWhole) {
      GpStatus s = g.clipAnswers.isEmpty(g.settings.clipShape, Matrix2D(), &empty);
      if (s != Ok) return s;
    }
    *result = empty ? TRUE : FALSE;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGraphicsClear(GpGraphics* graphics, ARGB color) {
  return withGraphics(graphics, [&](GraphicsObject& g) { return g.device->clear(color, g.settings); });
}

}  // extern "C"
