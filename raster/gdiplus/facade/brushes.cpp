// Hatch and pattern brushes, the deletion of every brush, and the host's
// fill-pattern numbers as hatch styles.
//
// Not built yet apart from DeleteBrush: the creations hand out null
// (CreateHatchBrush answers NotImplemented) and MapHatchStyle answers -1,
// "no hatch style".
#include "facade/qvgdiplus_impl.h"

Gdiplus::Status QVGdiPlusImpl::CreateHatchBrush(int, const QVColor*, const QVColor*, Gdiplus::Brush** brush) {
  if (brush) *brush = nullptr;
  return Gdiplus::NotImplemented;
}

void QVGdiPlusImpl::CreatePatternBrush(Gdiplus::Bitmap*, const QVColor*, const QVColor*, double, double, int, int,
                                       Gdiplus::Brush** brush) {
  if (brush) *brush = nullptr;
}

void QVGdiPlusImpl::CreatePatternBrushRgb(Gdiplus::Bitmap*, const QVColor*, const QVColor*, BYTE, BYTE, double,
                                          double, int, int, Gdiplus::Brush** brush) {
  if (brush) *brush = nullptr;
}

void QVGdiPlusImpl::DeleteBrush(Gdiplus::Brush** brush) {
  if (!brush || !*brush) return;
  delete *brush;  // virtual: GdipDeleteBrush, then GdipFree, for every kind
  *brush = nullptr;
}

int QVGdiPlusImpl::MapHatchStyle(int) { return -1; }
