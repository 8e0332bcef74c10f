// ANSI text to UTF-16 and the em size of a font on a surface, shared by the
// font and text operations.
#include "facade/text_support.h"

#include <new>

#include "facade/qvgdiplus_impl.h"

using Gdiplus::REAL;

namespace qvfacade {

std::unique_ptr<WCHAR[]> AnsiToWide(const char* text, int length) {
  if (!text) return nullptr;
  // Every negative length means a NUL-terminated text; the conversion
  // accepts only -1 for that.
  if (length < 0) length = -1;
  // First the number of UTF-16 units, then the conversion. A negative
  // length counts the text's own NUL among the units; otherwise room is
  // made for one more, the NUL written here.
  const int units = length == 0 ? 0 : MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
  const int counted = units > 0 ? units : 0;
  const size_t room = length < 0 && counted > 0 ? static_cast<size_t>(counted) : static_cast<size_t>(counted) + 1;
  std::unique_ptr<WCHAR[]> wide(new (std::nothrow) WCHAR[room]);
  if (!wide) return nullptr;
  int written = 0;
  if (counted > 0) written = MultiByteToWideChar(CP_ACP, 0, text, length, wide.get(), counted);
  if (written < 0) written = 0;
  // Ends the text after the converted units (a NUL already converted is
  // overwritten by itself); a failed conversion leaves an empty text.
  const size_t end = static_cast<size_t>(written) < room ? static_cast<size_t>(written) : room - 1;
  wide[end] = 0;
  return wide;
}

REAL EmSizeOnSurface(Gdiplus::Graphics& graphics, Gdiplus::Font& font) {
  Gdiplus::Unit unit = Gdiplus::UnitPixel;
  graphics.SetStatus(GdipGetPageUnit(graphics.nativeGraphics, &unit));
  REAL size = 0;
  font.SetStatus(GdipGetFontSize(font.nativeFont, &size));
  // Fonts made by CreateFont are sized in points.
  if (unit == Gdiplus::UnitDisplay) return static_cast<REAL>(size * 100.0 / 72.0);
  REAL dpiX = 0;
  graphics.SetStatus(GdipGetDpiX(graphics.nativeGraphics, &dpiX));
  return static_cast<REAL>(size * static_cast<double>(dpiX) / 72.0);
}

}  // namespace qvfacade
