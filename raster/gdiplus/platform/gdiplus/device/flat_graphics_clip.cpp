// Flat API: the clip of a surface and clearing. The clip is kept in device
// pixels: rectangles, regions and paths given in world coordinates are
// evaluated under the surface's world-to-device matrix at the time of the
// call, so a later change of the transform leaves the clip where it is.
// GDI regions and the clips of other surfaces are device pixels already.
// Beside the pixels the surface keeps each step in the terms it was given
// (clip_steps.h), and its device hears every change.
#include <cmath>
#include <memory>

#include "device/graphics_access.h"
#include "geometry/path_object.h"
#include "region/region_object.h"
#include "win32/win32_internal.h"
#include "core/failure.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

bool validCombine(Gdiplus::CombineMode mode) { return int(mode) >= 0 && int(mode) <= 5; }

// Takes the step as the surface's latest (after the one before it) and
// tells the device.
GpStatus takeStep(GraphicsObject& g, std::shared_ptr<ClipStep> step) {
  step->worldToDevice = g.worldToDevice();
  step->before = std::move(g.settings.clipSteps);
  g.settings.clipSteps = std::move(step);
  return g.device->clipChanged(g.settings);
}

// clip := clip <mode> other, and the step that said so is kept; the clip is
// untouched when memory runs out.
GpStatus combineClip(GraphicsObject& g, const DeviceRegion& other, std::shared_ptr<ClipStep> step) {
  auto mode = step->mode;
  DeviceRegion clip = g.settings.clip;
  clip.combine(other, mode);
  normaliseInfinite(&clip);
  g.settings.clip = std::move(clip);
  return takeStep(g, std::move(step));
}

// Combines the clip with a world-space shape that make() describes in the
// step (its kind, its shape and what the kind keeps).
template <class F>
GpStatus clipTo(GpGraphics* graphics, Gdiplus::CombineMode mode, F&& make) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    if (!validCombine(mode)) return qv::fail(InvalidParameter);
    auto step = std::make_shared<ClipStep>();
    step->mode = mode;
    GpStatus s = make(step.get());
    if (s != Ok) return s;
    DeviceRegion pixels;
    s = step->shape.evaluate(g.worldToDevice(), &pixels);
    return s != Ok ? s : combineClip(g, pixels, std::move(step));
  });
}

// A step of device pixels, kept as pixels under the identity.
std::shared_ptr<ClipStep> pixelStep(const DeviceRegion& pixels, Gdiplus::CombineMode mode) {
  auto step = std::make_shared<ClipStep>();
  step->kind = ClipStep::Kind::Pixels;
  step->mode = mode;
  step->shape = RegionShape::pixels(pixels, Matrix2D());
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
// the world-to-device matrix.
GpStatus translateClip(GpGraphics* graphics, double dx, double dy) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    if (!allFinite(dx, dy)) return qv::fail(InvalidParameter);
    const Matrix2D w = g.worldToDevice();
    const Matrix2D t = Matrix2D::translation(dx * w.m11 + dy * w.m21, dx * w.m12 + dy * w.m22);
    DeviceRegion moved;
    GpStatus s = mapPixels(g.settings.clip, t, &moved);
    if (s != Ok) return s;
    g.settings.clip = std::move(moved);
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
    return combineClip(g, other, pixelStep(other, combineMode));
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
    // The region keeps its pixels for this transform: setting it again, or
    // asking it about this surface, costs no second evaluation.
    const DeviceRegion* pixels = nullptr;
    GpStatus s = r->answers.pixels(r->shape, g.worldToDevice(), &pixels);
    if (s != Ok) return s;
    auto step = std::make_shared<ClipStep>();
    step->kind = ClipStep::Kind::Region;
    step->mode = combineMode;
    step->shape = r->shape;
    return combineClip(g, *pixels, std::move(step));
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
    // Both clips are device pixels; a copy, since src may be this surface.
    const DeviceRegion other = src->settings.clip;
    return combineClip(g, other, pixelStep(other, combineMode));
  });
}

GpStatus WINGDIPAPI GdipResetClip(GpGraphics* graphics) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    g.settings.clip.setInfinite();
    g.settings.clipSteps.reset();
    return g.device->clipChanged(g.settings);
  });
}

GpStatus WINGDIPAPI GdipTranslateClip(GpGraphics* graphics, REAL dx, REAL dy) { return translateClip(graphics, dx, dy); }

GpStatus WINGDIPAPI GdipTranslateClipI(GpGraphics* graphics, INT dx, INT dy) { return translateClip(graphics, dx, dy); }

GpStatus WINGDIPAPI GdipGetClip(GpGraphics* graphics, GpRegion* region) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    RegionObject* r = lookup<RegionObject>(region);
    if (!r) return qv::fail(InvalidParameter);
    // The pixels together with the transform they are valid under: read
    // back on this surface they are the clip exactly.
    r->shape = RegionShape::pixels(g.settings.clip, g.worldToDevice());
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetClipBounds(GpGraphics* graphics, GpRectF* rect) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    if (!rect) return qv::fail(InvalidParameter);
    *rect = worldBounds(g.settings.clip, g.worldToDevice());
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetClipBoundsI(GpGraphics* graphics, GpRect* rect) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    if (!rect) return qv::fail(InvalidParameter);
    *rect = enclosingRect(worldBounds(g.settings.clip, g.worldToDevice()));
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipIsClipEmpty(GpGraphics* graphics, BOOL* result) {
  return readSetting(graphics, result, [](GraphicsObject& g) { return g.settings.clip.isEmpty() ? TRUE : FALSE; });
}

GpStatus WINGDIPAPI GdipGraphicsClear(GpGraphics* graphics, ARGB color) {
  return withGraphics(graphics, [&](GraphicsObject& g) { return g.device->clear(color, g.settings); });
}

}  // extern "C"
