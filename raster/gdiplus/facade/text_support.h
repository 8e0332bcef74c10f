// Pieces of font and text handling kept apart so that tests can check them
// exactly: ANSI text to UTF-16, the em size of a LOGFONTA height, the style
// bits of a description, and the em size of a font on a surface.
#ifndef QV_FACADE_TEXT_SUPPORT_H
#define QV_FACADE_TEXT_SUPPORT_H

#include <memory>

#include "exports/qvgdiplus.h"

namespace qvfacade {

// A UTF-16 copy of ANSI text (CP_ACP), ended by a NUL unit, on the general
// heap. With a length of 0 or more exactly that many bytes are converted and
// a NUL is written after them; a negative length converts up to and
// including the text's own NUL. Null when the buffer cannot be had or the
// text is missing.
std::unique_ptr<WCHAR[]> AnsiToWide(const char* text, int length);

// Em size in points of a GDI height in device pixels at the given vertical
// resolution: half a pixel is added to the magnitude of a negative
// (character) height before the pixels become points. Positive heights give
// negative sizes, passed on unchanged.
Gdiplus::REAL EmSizeInPoints(LONG height, Gdiplus::REAL dpiY);

// FontStyle bits selected by a description: bold from weight 700 up,
// italic, underline and strike-out from their flags.
INT FontStyleOf(const LOGFONTA& description);

// The font's em size in the surface's world units: points taken at 100 per
// 72 on a display page unit, at the horizontal resolution otherwise. Failed
// queries are kept in the surface's or the font's last status.
Gdiplus::REAL EmSizeOnSurface(Gdiplus::Graphics& graphics, Gdiplus::Font& font);

}  // namespace qvfacade

#endif
