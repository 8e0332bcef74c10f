// Fonts from LOGFONTA descriptions.
//
// Not built yet apart from DeleteFont: CreateFont hands out null.
#include "facade/qvgdiplus_impl.h"

Gdiplus::Font* QVGdiPlusImpl::CreateFont(const LOGFONTA*, Gdiplus::Graphics*, Gdiplus::Font** font) {
  if (font) *font = nullptr;
  return nullptr;
}

void QVGdiPlusImpl::DeleteFont(Gdiplus::Font** font) {
  if (!font || !*font) return;
  delete *font;  // GdipDeleteFont, then GdipFree
  *font = nullptr;
}
