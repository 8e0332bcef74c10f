// Drawing surfaces: Graphics records over the host's device contexts, the
// lending of a surface's DC, flushing, the rendering origin and saved states.
#include "facade/qvgdiplus_impl.h"

namespace {

// Steps shared by both creations once the record exists: hand it out, put it
// in pixel units with source-over compositing, and clip it to the host's
// region when one is given. The native creation's status stays in the last
// status (Ok included); later failures are recorded there too, and none of
// them makes the creation fail.
bool finishSurface(Gdiplus::Graphics* surface, Gdiplus::Graphics** out, HRGN clip) {
  *out = surface;
  surface->SetCompositingMode(Gdiplus::CompositingModeSourceOver);
  surface->SetPageUnit(Gdiplus::UnitPixel);
  // The host's region is only read; the surface neither keeps nor deletes it.
  if (clip) surface->SetClip(clip, Gdiplus::CombineModeReplace);
  return true;
}

}  // namespace

bool QVGdiPlusImpl::CreateGraphics(HDC dc, Gdiplus::Graphics** graphics, HRGN clip) {
  if (!graphics) return false;                             // nowhere to hand the surface to
  Gdiplus::Graphics* surface = new Gdiplus::Graphics(dc);  // GdipCreateFromHDC
  if (!surface) {
    *graphics = nullptr;
    return false;
  }
  return finishSurface(surface, graphics, clip);
}

bool QVGdiPlusImpl::CreateGraphicsForDevice(HDC dc, HANDLE device, Gdiplus::Graphics** graphics, HRGN clip) {
  if (!graphics) return false;
  Gdiplus::Graphics* surface = new Gdiplus::Graphics(dc, device);  // GdipCreateFromHDC2
  if (!surface) {
    *graphics = nullptr;
    return false;
  }
  return finishSurface(surface, graphics, clip);
}

bool QVGdiPlusImpl::DeleteGraphics(Gdiplus::Graphics** graphics) {
  if (!graphics) return true;
  delete *graphics;  // GdipDeleteGraphics, then GdipFree; nothing for null
  *graphics = nullptr;
  return true;
}

void QVGdiPlusImpl::Flush(Gdiplus::Graphics* graphics) {
  // The flush's status is deliberately not recorded.
  if (graphics) GdipFlush(graphics->nativeGraphics, Gdiplus::FlushIntentionSync);
}

bool QVGdiPlusImpl::SetRenderingOrigin(int x, int y, Gdiplus::Graphics* graphics) {
  if (!graphics) return false;
  return graphics->SetRenderingOrigin(x, y) == Gdiplus::Ok;
}

HDC QVGdiPlusImpl::GetGraphicsDC(Gdiplus::Graphics* graphics) {
  if (!graphics) return nullptr;
  HDC dc = nullptr;
  const Gdiplus::Status status = GdipGetDC(graphics->nativeGraphics, &dc);
  if (status != Gdiplus::Ok) {
    graphics->SetStatus(status);
    return nullptr;
  }
  return dc;
}

void QVGdiPlusImpl::ReleaseGraphicsDC(Gdiplus::Graphics* graphics, HDC* dc) {
  if (!graphics || !dc) return;
  graphics->ReleaseHDC(*dc);  // a refusal lands in the last status
  *dc = nullptr;              // the handle is spent either way
}

uint32_t QVGdiPlusImpl::SaveState(Gdiplus::Graphics* graphics) {
  if (!graphics) return 0;
  Gdiplus::GraphicsState state = 0;
  const Gdiplus::Status status = GdipSaveGraphics(graphics->nativeGraphics, &state);
  if (status != Gdiplus::Ok) {
    graphics->SetStatus(status);
    return 0;  // no state was saved: no token names one
  }
  return state;
}

bool QVGdiPlusImpl::RestoreState(Gdiplus::Graphics* graphics, uint32_t state) {
  if (!graphics) return false;
  return graphics->Restore(state) == Gdiplus::Ok;
}
