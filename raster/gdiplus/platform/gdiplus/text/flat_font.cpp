// Flat API: fonts. A font is its family, em size, unit and style bits; the
// style picks the family's face for it (or synthesises bold and italic).
#include <cmath>
#include <cstring>
#include <string>

#include "gdiplus/core/failure.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/device/graphics_access.h"
#include "gdiplus/text/text_access.h"
#include "win32/win32_internal.h"

using namespace qv;
using namespace qv::gdip;
using namespace Gdiplus;

namespace {

GpStatus makeFont(const text::FamilyData* family, REAL emSize, INT style, INT unit, GpFont** font) {
  if (!family || !font || !std::isfinite(emSize) || !(emSize > 0) || style < 0 || style > 15 || !text::isFontUnit(unit))
    return qv::fail(InvalidParameter);
  return publish(std::make_unique<FontObject>(family, emSize, style, Unit(unit)), font);
}

// Line spacing of the font in pixels at a resolution (the em converted
// from the font's unit; world units count as pixels).
double heightInPixels(const FontObject& f, double dpi) {
  const text::Face& face = *f.family->forStyle(f.style).face;
  return f.emSize * text::pixelsPerUnit(f.unit, dpi) * face.lineSpacing / face.emHeight;
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipCreateFont(GDIPCONST GpFontFamily* fontFamily, REAL emSize, INT style, Unit unit,
                                   GpFont** font) {
  return guarded([&]() -> GpStatus {
    FontFamilyObject* f = lookup<FontFamilyObject>(fontFamily);
    return makeFont(f ? f->data : nullptr, emSize, style, unit, font);
  });
}

GpStatus WINGDIPAPI GdipCreateFontFromLogfontA(HDC hdc, GDIPCONST LOGFONTA* logfont, GpFont** font) {
  return guarded([&]() -> GpStatus {
    float dpiX = 0, dpiY = 0;
    if (!logfont || !font || !qv::win32::dcResolution(hdc, &dpiX, &dpiY)) return qv::fail(InvalidParameter);
    // The face name ends at its NUL or at the end of its 32 bytes.
    size_t len = 0;
    while (len < LF_FACESIZE && logfont->lfFaceName[len] != 0) ++len;
    WCHAR wide[LF_FACESIZE + 1] = {};
    int n = len ? MultiByteToWideChar(CP_ACP, 0, logfont->lfFaceName, int(len), wide, LF_FACESIZE) : 0;
    std::u16string name;
    for (int i = 0; i < n && i < LF_FACESIZE; ++i) name.push_back(char16_t(wide[i]));
    // GDI maps every face name to some font: an unknown one falls back to
    // the generic sans-serif family.
    const text::FamilyData* family = text::findFamily(name);
    if (!family) family = text::genericFamily(text::Generic::SansSerif);
    if (!family) return qv::fail(FontFamilyNotFound);
    const text::Face& face = *family->forStyle(0).face;
    // A negative height is the em height, a positive one the cell height
    // (ascent + descent), zero a 12-point default at the DC's resolution.
    double h = logfont->lfHeight;
    double em = h < 0   ? -h
                : h > 0 ? h * face.emHeight / double(face.cellAscent + face.cellDescent)
                        : 12.0 * dpiY / 72.0;
    INT style = (logfont->lfWeight >= FW_BOLD ? FontStyleBold : 0) | (logfont->lfItalic ? FontStyleItalic : 0) |
                (logfont->lfUnderline ? FontStyleUnderline : 0) | (logfont->lfStrikeOut ? FontStyleStrikeout : 0);
    return makeFont(family, REAL(em), style, UnitWorld, font);
  });
}

GpStatus WINGDIPAPI GdipCloneFont(GpFont* font, GpFont** cloneFont) {
  return guarded([&]() -> GpStatus {
    FontObject* f = lookup<FontObject>(font);
    if (!f || !cloneFont) return qv::fail(InvalidParameter);
    return publish(std::make_unique<FontObject>(f->family, f->emSize, f->style, f->unit), cloneFont);
  });
}

GpStatus WINGDIPAPI GdipGetFontSize(GpFont* font, REAL* size) {
  return guarded([&]() -> GpStatus {
    FontObject* f = lookup<FontObject>(font);
    if (!f || !size) return qv::fail(InvalidParameter);
    *size = f->emSize;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetFontUnit(GpFont* font, Unit* unit) {
  return guarded([&]() -> GpStatus {
    FontObject* f = lookup<FontObject>(font);
    if (!f || !unit) return qv::fail(InvalidParameter);
    *unit = f->unit;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetFontStyle(GpFont* font, INT* style) {
  return guarded([&]() -> GpStatus {
    FontObject* f = lookup<FontObject>(font);
    if (!f || !style) return qv::fail(InvalidParameter);
    *style = f->style;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetFamily(GpFont* font, GpFontFamily** family) {
  return guarded([&]() -> GpStatus {
    FontObject* f = lookup<FontObject>(font);
    if (!f || !family) return qv::fail(InvalidParameter);
    return publish(std::make_unique<FontFamilyObject>(f->family, false), family);
  });
}

GpStatus WINGDIPAPI GdipGetFontHeight(GDIPCONST GpFont* font, GDIPCONST GpGraphics* graphics, REAL* height) {
  return guarded([&]() -> GpStatus {
    FontObject* f = lookup<FontObject>(font);
    if (!f || !height) return qv::fail(InvalidParameter);
    if (!graphics) {
      // Without a surface: in the font's own unit.
      const text::Face& face = *f->family->forStyle(f->style).face;
      *height = REAL(double(f->emSize) * face.lineSpacing / face.emHeight);
      return Ok;
    }
    GraphicsObject* g = nullptr;
    GpStatus s = usableGraphics(graphics, &g);
    if (s != Ok) return s;
    const text::Face& face = *f->family->forStyle(f->style).face;
    *height = REAL(text::emInWorld(*f, *g) * face.lineSpacing / face.emHeight);
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipGetFontHeightGivenDPI(GDIPCONST GpFont* font, REAL dpi, REAL* height) {
  return guarded([&]() -> GpStatus {
    FontObject* f = lookup<FontObject>(font);
    if (!f || !height || !std::isfinite(dpi) || !(dpi > 0)) return qv::fail(InvalidParameter);
    *height = REAL(heightInPixels(*f, dpi));
    return Ok;
  });
}

}  // extern "C"
