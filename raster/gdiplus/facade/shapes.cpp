// Rectangles, rounded rectangles, ellipses, polygons, polylines and lines.
//
// Not built yet: every operation answers false and draws nothing.
#include "facade/qvgdiplus_impl.h"

bool QVGdiPlusImpl::FillPolygon(const Gdiplus::Point*, int, Gdiplus::Graphics*, Gdiplus::Brush*) { return false; }

bool QVGdiPlusImpl::FillRect(const Gdiplus::Rect*, Gdiplus::Graphics*, Gdiplus::Brush*) { return false; }

bool QVGdiPlusImpl::DrawRect(const Gdiplus::Rect*, Gdiplus::Graphics*, Gdiplus::Pen*) { return false; }

bool QVGdiPlusImpl::DrawRoundRect(const Gdiplus::Rect*, int, int, Gdiplus::Graphics*, Gdiplus::Brush*,
                                  Gdiplus::Pen*) {
  return false;
}

bool QVGdiPlusImpl::FillEllipse(const Gdiplus::Rect*, Gdiplus::Graphics*, Gdiplus::Brush*) { return false; }

bool QVGdiPlusImpl::DrawEllipse(const Gdiplus::Rect*, Gdiplus::Graphics*, Gdiplus::Pen*) { return false; }

bool QVGdiPlusImpl::DrawPolyline(const Gdiplus::Point*, int, Gdiplus::Graphics*, Gdiplus::Pen*, BYTE) {
  return false;
}

bool QVGdiPlusImpl::DrawLine(int, int, int, int, Gdiplus::Graphics*, Gdiplus::Pen*) { return false; }

bool QVGdiPlusImpl::DrawLinePoints(const Gdiplus::Point*, const Gdiplus::Point*, Gdiplus::Graphics*,
                                   Gdiplus::Pen*) {
  return false;
}
