// What DrawText works out once per call and hands to its outline drawing:
// the wide text, the font and its family, the format copy, the layout
// rectangle and the measured box; and the effects the host asked for.
#ifndef QV_FACADE_TEXT_RUN_H
#define QV_FACADE_TEXT_RUN_H

#include "exports/qvgdiplus.h"

namespace qvfacade {

struct TextRun {
  const WCHAR* wide = nullptr;  // ended by a NUL; passed on with length -1
  Gdiplus::Font* font = nullptr;
  Gdiplus::FontFamily* family = nullptr;
  Gdiplus::StringFormat* format = nullptr;
  Gdiplus::RectF layout;    // the layout origin, width and height 0
  Gdiplus::RectF measured;  // its width includes the box's extra width
};

struct TextEffects {
  bool halo = false;
  int haloWidth = 0;
  QVColor haloColor = 0;
  bool shadow = false;
  int shadowDx = 0;
  int shadowDy = 0;
  QVColor shadowColor = 0;
  bool box = false;
  int boxGrow = 0;
  QVColor boxColor = 0;

  bool any() const { return halo || shadow || box; }
};

// The shadow's applied offset along one axis: one less than asked when that
// is more than 1, else 1; so 0, 1 and 2 give 1, 3 gives 2, negatives 1.
inline int ShadowOffset(int asked) { return asked > 2 ? asked - 1 : 1; }

// Path mode: the text's outline on the facade's scratch path, the box,
// shadow and halo beneath it, then the glyphs filled with `brush`, all with
// smoothing set to the text anti-alias switch and put back afterwards (the
// switches through the facade's interface). Answers whether the glyph fill
// succeeded.
bool DrawTextOutline(QVGdiPlus& facade, Gdiplus::Graphics& graphics, const TextRun& run, Gdiplus::Brush& brush,
                     const TextEffects& effects);

}  // namespace qvfacade

#endif
