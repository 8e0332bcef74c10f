// Off-screen layers, their scrolling, and cached bitmaps.
//
// Not built yet apart from the two deletions: the creations answer false
// (a layer image or cached bitmap variable is left null), ScrollLayer and
// DrawCachedBitmap answer false and change nothing.
#include "facade/qvgdiplus_impl.h"

bool QVGdiPlusImpl::CreateLayer(int, int, BYTE, Gdiplus::Bitmap** image, Gdiplus::Graphics**) {
  if (image) *image = nullptr;
  return false;
}

bool QVGdiPlusImpl::CreateLayerForRect(const Gdiplus::Rect*, BYTE, Gdiplus::Bitmap** image, Gdiplus::Graphics**) {
  if (image) *image = nullptr;
  return false;
}

bool QVGdiPlusImpl::DeleteLayer(Gdiplus::Bitmap** image, Gdiplus::Graphics** graphics) {
  // The bitmap goes first, then the surface that drew on it.
  if (image && *image) {
    delete *image;  // virtual: GdipDisposeImage, then GdipFree
    *image = nullptr;
  }
  if (graphics && *graphics) {
    delete *graphics;  // GdipDeleteGraphics, then GdipFree
    *graphics = nullptr;
  }
  return true;
}

bool QVGdiPlusImpl::ScrollLayer(Gdiplus::Graphics*, Gdiplus::Bitmap**, Gdiplus::Graphics**, int32_t, int, int, BYTE) {
  return false;
}

bool QVGdiPlusImpl::CreateCachedBitmap(Gdiplus::Bitmap* image, Gdiplus::Graphics* graphics,
                                       Gdiplus::CachedBitmap** cached) {
  if (image && graphics && cached) *cached = nullptr;
  return false;
}

bool QVGdiPlusImpl::DrawCachedBitmap(Gdiplus::CachedBitmap*, Gdiplus::Graphics*, int, int) { return false; }

bool QVGdiPlusImpl::DeleteCachedBitmap(Gdiplus::CachedBitmap** cached) {
  if (!cached || !*cached) return false;
  delete *cached;  // virtual: GdipDeleteCachedBitmap, then GdipFree
  *cached = nullptr;
  return true;
}
