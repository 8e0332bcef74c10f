// Solid brushes and pens.
//
// Not built yet apart from DeletePen: the creations hand out null (and
// CreatePen answers NotImplemented).
#include "facade/qvgdiplus_impl.h"

void QVGdiPlusImpl::CreateSolidBrushArgb(BYTE, BYTE, BYTE, BYTE, Gdiplus::Brush** brush) {
  if (brush) *brush = nullptr;
}

void QVGdiPlusImpl::CreateSolidBrush(const QVColor*, Gdiplus::Brush** brush) {
  if (brush) *brush = nullptr;
}

Gdiplus::Status QVGdiPlusImpl::CreatePen(const QVColor*, short, BYTE, Gdiplus::Pen** pen) {
  if (pen) *pen = nullptr;
  return Gdiplus::NotImplemented;
}

void QVGdiPlusImpl::DeletePen(Gdiplus::Pen** pen) {
  if (!pen || !*pen) return;
  delete *pen;  // GdipDeletePen, then GdipFree
  *pen = nullptr;
}
