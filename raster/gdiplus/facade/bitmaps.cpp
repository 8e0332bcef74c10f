// Bitmaps and bitmap handles drawn with recolouring, a transparent
// background colour and opacity; handles turned into bitmaps.
//
// Not built yet: the draws answer false, CreateBitmapFromHandle clears its
// out flag and answers null (the handle is left alone).
#include "facade/qvgdiplus_impl.h"

bool QVGdiPlusImpl::DrawBitmapHandle(HBITMAP, const Gdiplus::Rect*, const Gdiplus::Rect*, BYTE, const QVColor*,
                                     BYTE, const QVColor*, Gdiplus::Graphics*, short) {
  return false;
}

bool QVGdiPlusImpl::DrawBitmap(Gdiplus::Bitmap*, const Gdiplus::Rect*, const Gdiplus::Rect*, BYTE, const QVColor*,
                               BYTE, const QVColor*, Gdiplus::Graphics*, short) {
  return false;
}

bool QVGdiPlusImpl::DrawBitmapAt(Gdiplus::Bitmap*, const Gdiplus::Point*, int, int, const Gdiplus::Point*, int, int,
                                 BYTE, const QVColor*, BYTE, const QVColor*, Gdiplus::Graphics*, short) {
  return false;
}

bool QVGdiPlusImpl::DrawBitmapHandleAt(HBITMAP, const Gdiplus::Point*, int, int, const Gdiplus::Point*, int, int,
                                       BYTE, const QVColor*, BYTE, const QVColor*, Gdiplus::Graphics*, short) {
  return false;
}

bool QVGdiPlusImpl::CopyImageRect(Gdiplus::Bitmap*, Gdiplus::Graphics*, const Gdiplus::Rect*) { return false; }

Gdiplus::Bitmap* QVGdiPlusImpl::CreateBitmapFromHandle(HBITMAP, BYTE* converted, BYTE) {
  if (converted) *converted = 0;
  return nullptr;
}
