// Clipping, regions and paths: the surface's clip from GDI rectangles and
// regions and back, paths as a way to build regions, and the facade's
// scratch path.
#include "facade/qvgdiplus_impl.h"

using Gdiplus::CombineModeIntersect;
using Gdiplus::CombineModeReplace;
using Gdiplus::Ok;
using Gdiplus::Status;

Gdiplus::GraphicsPath* QVGdiPlusImpl::CreatePath(Gdiplus::Graphics* graphics) {
  if (!graphics) return nullptr;  // tested, not otherwise used
  // GdipCreatePath; its status is the path's last status. Null when the
  // record cannot be had.
  return new Gdiplus::GraphicsPath(Gdiplus::FillModeAlternate);
}

bool QVGdiPlusImpl::DeletePath(Gdiplus::GraphicsPath** path) {
  if (!path || !*path) return false;
  delete *path;  // GdipDeletePath, then GdipFree
  *path = nullptr;
  return true;
}

bool QVGdiPlusImpl::AddPathPolygon(const Gdiplus::Point* points, int count, Gdiplus::GraphicsPath* path) {
  if (!path) return false;
  // One closed figure; a failure stays with the path, not the surface.
  return path->AddPolygon(points, count) == Ok;
}

bool QVGdiPlusImpl::GetPathRegion(Gdiplus::Graphics* graphics, Gdiplus::GraphicsPath* path, HRGN* region) {
  if (!path || !region) return false;
  Gdiplus::Region* temporary = new Gdiplus::Region(path);  // GdipCreateRegionPath
  if (!temporary) return false;
  // In the surface's device pixels; a failure is recorded in the region's
  // last status and leaves no handle.
  *region = temporary->GetHRGN(graphics);
  delete temporary;  // GdipDeleteRegion, then GdipFree
  return true;
}

int QVGdiPlusImpl::GetClipRegion(Gdiplus::Graphics* graphics, HRGN* region) {
  if (!graphics) return -1;
  int result = 1;
  HRGN handle = nullptr;
  Gdiplus::Region* temporary = new Gdiplus::Region();  // GdipCreateRegion
  if (!temporary) {
    graphics->SetStatus(Gdiplus::OutOfMemory);
  } else {
    const Status copied = GdipGetClip(graphics->nativeGraphics, temporary->nativeRegion);
    if (copied != Ok) {
      graphics->SetStatus(copied);
    } else {
      BOOL empty = FALSE;
      GdipIsEmptyRegion(temporary->nativeRegion, graphics->nativeGraphics, &empty);
      result = empty ? 0 : 1;
    }
    // An unlimited clip has no handle: the platform answers null for it.
    // The conversion's status is deliberately not recorded.
    GdipGetRegionHRgn(temporary->nativeRegion, graphics->nativeGraphics, &handle);
    delete temporary;  // GdipDeleteRegion, then GdipFree
  }
  if (region)
    *region = handle;
  else if (handle)
    DeleteObject(handle);  // nowhere to hand it to
  return result;
}

void QVGdiPlusImpl::SetClipRect(Gdiplus::Graphics* graphics, const Gdiplus::Rect* rect, HRGN region, int32_t) {
  if (!graphics || !rect) return;
  graphics->SetClip(*rect, CombineModeReplace);                 // GdipSetClipRectI; failures land in the last status
  if (region) graphics->SetClip(region, CombineModeIntersect);  // GdipSetClipHrgn
}

bool QVGdiPlusImpl::SetClipRegion(Gdiplus::Graphics* graphics, HRGN region) {
  if (!graphics) return false;
  if (!region) return graphics->ResetClip() == Ok;  // GdipResetClip
  // The host's region is only read: the temporary region copies it.
  Gdiplus::Region* temporary = new Gdiplus::Region(region);  // GdipCreateRegionHrgn
  if (!temporary) {
    graphics->SetStatus(Gdiplus::OutOfMemory);
    return false;
  }
  const Status replaced = graphics->SetClip(temporary, CombineModeReplace);  // GdipSetClipRegion
  delete temporary;                                                          // GdipDeleteRegion, then GdipFree
  return replaced == Ok;
}

void QVGdiPlusImpl::ResetClip(Gdiplus::Graphics* graphics) {
  if (graphics) graphics->ResetClip();
}

Gdiplus::GraphicsPath* QVGdiPlusImpl::GetScratchPath(Gdiplus::Graphics* graphics) {
  // Made once, through the interface; later calls do not look at the surface.
  if (!scratchPath_) scratchPath_ = CreatePath(graphics);
  return scratchPath_;
}
