// Clipping, regions and paths.
//
// Not built yet apart from DeletePath: the other operations answer their
// failure result (false, null, -1 or nothing) and touch nothing.
#include "facade/qvgdiplus_impl.h"

Gdiplus::GraphicsPath* QVGdiPlusImpl::CreatePath(Gdiplus::Graphics*) { return nullptr; }

bool QVGdiPlusImpl::DeletePath(Gdiplus::GraphicsPath** path) {
  if (!path || !*path) return false;
  delete *path;  // GdipDeletePath, then GdipFree
  *path = nullptr;
  return true;
}

bool QVGdiPlusImpl::GetPathRegion(Gdiplus::Graphics*, Gdiplus::GraphicsPath*, HRGN*) { return false; }

int QVGdiPlusImpl::GetClipRegion(Gdiplus::Graphics*, HRGN*) { return -1; }

void QVGdiPlusImpl::SetClipRect(Gdiplus::Graphics*, const Gdiplus::Rect*, HRGN, int32_t) {}

bool QVGdiPlusImpl::SetClipRegion(Gdiplus::Graphics*, HRGN) { return false; }

void QVGdiPlusImpl::ResetClip(Gdiplus::Graphics*) {}

bool QVGdiPlusImpl::AddPathPolygon(const Gdiplus::Point*, int, Gdiplus::GraphicsPath*) { return false; }

Gdiplus::GraphicsPath* QVGdiPlusImpl::GetScratchPath(Gdiplus::Graphics*) { return nullptr; }
