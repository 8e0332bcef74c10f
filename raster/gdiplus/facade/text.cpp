// One run of text, drawn directly or as outlines with box, shadow and halo.
//
// Not built yet: DrawText answers false and draws nothing.
#include "facade/qvgdiplus_impl.h"

bool QVGdiPlusImpl::DrawText(int, int, const char*, int, int, Gdiplus::Graphics*, Gdiplus::Font*, Gdiplus::Brush*,
                             BYTE, int, QVColor, BYTE, int, int, QVColor, BYTE, int, QVColor, int) {
  return false;
}
