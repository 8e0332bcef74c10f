// Flat API: the clip of a surface (device space) and clearing.
#include "device/graphics_access.h"
#include "win32/win32_internal.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

bool validCombine(Gdiplus::CombineMode mode) { return int(mode) >= 0 && int(mode) <= 5; }

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipSetClipHrgn(GpGraphics* graphics, HRGN hRgn, Gdiplus::CombineMode combineMode) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    // A GDI region is in device units and is not transformed; it is copied,
    // so the host keeps and deletes its handle.
    const pixman_region32_t* r = win32::regionOf(hRgn);
    if (!r || !validCombine(combineMode)) return InvalidParameter;
    DeviceRegion other = DeviceRegion::fromPixman(r);
    DeviceRegion clip = g.settings.clip;
    clip.combine(other, combineMode);
    g.settings.clip = std::move(clip);
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipResetClip(GpGraphics* graphics) {
  return withGraphics(graphics, [&](GraphicsObject& g) {
    g.settings.clip.setInfinite();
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
