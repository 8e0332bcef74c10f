// Fonts from LOGFONTA descriptions: the named family (the generic sans-serif
// when that name cannot be used), an em size in points for the surface's
// vertical resolution, and the style bits of the description.
#include <cstring>

#include "facade/qvgdiplus_impl.h"
#include "facade/text_support.h"

using Gdiplus::Ok;
using Gdiplus::REAL;
using Gdiplus::Status;

namespace {

// The resolution used when the surface cannot tell its own: the one that
// DCs and bitmaps report unless told otherwise.
constexpr REAL kFallbackDpi = 96.0f;

}  // namespace

namespace qvfacade {

REAL EmSizeInPoints(LONG height, REAL dpiY) {
  return static_cast<REAL>(-((static_cast<double>(height) - 0.5) * 72.0 / static_cast<double>(dpiY)));
}

INT FontStyleOf(const LOGFONTA& description) {
  INT style = Gdiplus::FontStyleRegular;
  if (description.lfWeight >= FW_BOLD) style |= Gdiplus::FontStyleBold;
  if (description.lfItalic) style |= Gdiplus::FontStyleItalic;
  if (description.lfUnderline) style |= Gdiplus::FontStyleUnderline;
  if (description.lfStrikeOut) style |= Gdiplus::FontStyleStrikeout;
  return style;
}

}  // namespace qvfacade

Gdiplus::Font* QVGdiPlusImpl::CreateFont(const LOGFONTA* description, Gdiplus::Graphics* graphics,
                                         Gdiplus::Font** font) {
  if (!font) return nullptr;
  *font = nullptr;
  // Without a description or a surface to size it for there is no font.
  if (!description || !graphics) return nullptr;

  REAL dpiY = 0;
  const Status dpiStatus = graphics->SetStatus(GdipGetDpiY(graphics->nativeGraphics, &dpiY));
  if (dpiStatus != Ok || !(dpiY > 0)) dpiY = kFallbackDpi;
  const REAL emSize = qvfacade::EmSizeInPoints(description->lfHeight, dpiY);
  const INT style = qvfacade::FontStyleOf(*description);

  // The face name is read no further than its 32 bytes, ended by a zero or
  // not.
  const int nameBytes = static_cast<int>(strnlen(description->lfFaceName, LF_FACESIZE));
  const std::unique_ptr<WCHAR[]> name = qvfacade::AnsiToWide(description->lfFaceName, nameBytes);

  // GdipAlloc, then the published constructor for a family name: the
  // named family, or the generic sans-serif one (which lives for the
  // process) when the name is unknown or cannot make this font. The last
  // call's status stays with the font. Null when the record cannot be had.
  Gdiplus::Font* made = new Gdiplus::Font(name.get(), emSize, style, Gdiplus::UnitPoint, nullptr);
  if (!made) return nullptr;
  *font = made;
  return made;
}

void QVGdiPlusImpl::DeleteFont(Gdiplus::Font** font) {
  if (!font || !*font) return;
  delete *font;  // GdipDeleteFont, then GdipFree
  *font = nullptr;
}
