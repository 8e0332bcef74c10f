// Images drawn scaled or shifted with nearest-neighbour sampling and opacity.
//
// Not built yet: DrawImageScaled answers false and draws nothing.
#include "facade/qvgdiplus_impl.h"

bool QVGdiPlusImpl::DrawImageScaled(Gdiplus::Bitmap*, Gdiplus::Graphics*, short, int, int, const Gdiplus::Rect*,
                                    const Gdiplus::Rect*) {
  return false;
}
