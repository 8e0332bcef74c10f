// Flat API: making and deleting surfaces, lending their DC, resolution.
#include "gdiplus/core/failure.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/device/devices.h"
#include "gdiplus/device/graphics_access.h"
#include "gdiplus/image/bitmap_object.h"
#include "gdiplus/image/pixel_format.h"
#include "gdiplus/metafile/metafile_object.h"
#include "win32/win32_internal.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

GpStatus createOnDc(HDC hdc, GpGraphics** graphics) {
  return guarded([&]() -> GpStatus {
    if (!graphics) return qv::fail(InvalidParameter);
    *graphics = nullptr;
    float dpiX, dpiY;
    if (!hdc || !win32::dcResolution(hdc, &dpiX, &dpiY)) return qv::fail(InvalidParameter);
    PixelView view;
    // Only 32-bit bitmaps can be drawn on here; a DC with its default
    // monochrome bitmap (or another depth) selected is refused.
    if (!win32::dcPixels(hdc, &view)) return qv::fail(Gdiplus::NotImplemented);
    auto device = makeDevice(PixelTarget{std::move(view), PixelFormat32bppRGB});
    return publish(std::make_unique<GraphicsObject>(std::move(device), dpiX, dpiY, hdc), graphics);
  });
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipCreateFromHDC(HDC hdc, GpGraphics** graphics) { return createOnDc(hdc, graphics); }

// The device handle names a printer on Windows; surfaces here always draw on
// the DC's bitmap, so it is not needed.
GpStatus WINGDIPAPI GdipCreateFromHDC2(HDC hdc, HANDLE, GpGraphics** graphics) { return createOnDc(hdc, graphics); }

GpStatus WINGDIPAPI GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics) {
  return guarded([&]() -> GpStatus {
    if (!graphics) return qv::fail(InvalidParameter);
    *graphics = nullptr;
    if (MetafileObject* m = lookup<MetafileObject>(image)) return recordingGraphics(*m, graphics);
    BitmapObject* b = lookup<BitmapObject>(image);
    if (!b) return qv::fail(InvalidParameter);
    if (b->lock.active) return qv::fail(Gdiplus::WrongState);
    if (!isDrawableFormat(b->format)) return qv::fail(Gdiplus::OutOfMemory);
    auto device = makeDevice(PixelTarget{b->view, b->format});
    return publish(std::make_unique<GraphicsObject>(std::move(device), b->dpiX, b->dpiY, nullptr), graphics);
  });
}

GpStatus WINGDIPAPI GdipDeleteGraphics(GpGraphics* graphics) { return destroy<GraphicsObject>(graphics); }

GpStatus WINGDIPAPI GdipFlush(GpGraphics* graphics, GpFlushIntention intention) {
  return guarded([&] {
    GraphicsObject* g = nullptr;
    GpStatus s = usableGraphics(graphics, &g);
    if (s != Ok) return s;
    if (intention != Gdiplus::FlushIntentionFlush && intention != Gdiplus::FlushIntentionSync)
      return qv::fail(InvalidParameter);
    return g->device->flush();
  });
}

GpStatus WINGDIPAPI GdipGetDC(GpGraphics* graphics, HDC* hdc) {
  return guarded([&]() -> GpStatus {
    GraphicsObject* g = nullptr;
    GpStatus s = usableGraphics(graphics, &g);
    if (s != Ok) return s;
    if (!hdc) return qv::fail(InvalidParameter);
    if (g->sourceDc) {
      g->lentDc = g->sourceDc;
      g->ownsLentDc = false;
    } else {
      // Other surfaces lend what their device can make: a bitmap's raster
      // device a DC over the bitmap's own pixels.
      HDC dc = nullptr;
      s = g->device->makeDc(g->dpiX, g->dpiY, &dc);
      if (s != Ok) return s;
      g->lentDc = dc;
      g->ownsLentDc = true;
    }
    *hdc = g->lentDc;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipReleaseDC(GpGraphics* graphics, HDC hdc) {
  return guarded([&] {
    GraphicsObject* g = lookup<GraphicsObject>(graphics);
    if (!g || !g->lentDc || hdc != g->lentDc) return qv::fail(InvalidParameter);
    if (g->ownsLentDc) DeleteDC(g->lentDc);
    g->lentDc = nullptr;
    g->ownsLentDc = false;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetDpiX(GpGraphics* graphics, REAL* dpi) {
  return readSetting(graphics, dpi, [](GraphicsObject& g) { return g.dpiX; });
}

GpStatus WINGDIPAPI GdipGetDpiY(GpGraphics* graphics, REAL* dpi) {
  return readSetting(graphics, dpi, [](GraphicsObject& g) { return g.dpiY; });
}

}  // extern "C"
