// Flat API: measuring, drawing and outlining one line of text. All three
// lay the line out the same way, so that a drawn string and its outline
// filled with the same brush and smoothing give the same pixels.
#include <memory>
#include <new>
#include <vector>

#include "gdiplus/core/failure.h"
#include "gdiplus/device/flat_draw_support.h"
#include "gdiplus/geometry/path_builder.h"
#include "gdiplus/geometry/path_object.h"
#include "gdiplus/text/layout.h"
#include "gdiplus/text/scratch_glyphs.h"
#include "gdiplus/text/text_access.h"

using namespace qv;
using namespace qv::gdip;
using namespace Gdiplus;

namespace {

bool rectUsable(const RectF* r) { return r && rectIsFinite(*r) && r->Width >= 0 && r->Height >= 0; }

// The checks common to the three calls; units receives the text's length.
bool textUsable(const WCHAR* string, INT length, const RectF* rect, const void* format, int* units) {
  if (!string || length < -1 || !rectUsable(rect)) return false;
  if (format && !lookup<StringFormatObject>(format)) return false;
  *units = text::textUnits(string, length);
  return true;
}

const StringFormatObject& formatOr(const void* format, const StringFormatObject& fallback) {
  const StringFormatObject* f = lookup<StringFormatObject>(format);
  return f ? *f : fallback;
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipMeasureString(GpGraphics* graphics, GDIPCONST WCHAR* string, INT length, GDIPCONST GpFont* font,
                                      GDIPCONST RectF* layoutRect, GDIPCONST GpStringFormat* stringFormat,
                                      RectF* boundingBox, INT* codepointsFitted, INT* linesFilled) {
  return withGraphics(graphics, [&](GraphicsObject& g) -> GpStatus {
    FontObject* f = lookup<FontObject>(font);
    int units = 0;
    if (!f || !boundingBox || !textUsable(string, length, layoutRect, stringFormat, &units))
      return qv::fail(InvalidParameter);
    StringFormatObject fallback;
    text::GlyphsInUse glyphs;
    text::Line line;
    text::layoutLine(string, units, *f->family, f->style, text::emInWorld(*f, g), *layoutRect,
                     formatOr(stringFormat, fallback), glyphs.v, line);
    *boundingBox = line.box;
    if (codepointsFitted) *codepointsFitted = line.unitsFitted;
    if (linesFilled) *linesFilled = line.lines;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipDrawString(GpGraphics* graphics, GDIPCONST WCHAR* string, INT length, GDIPCONST GpFont* font,
                                   GDIPCONST RectF* layoutRect, GDIPCONST GpStringFormat* stringFormat,
                                   GDIPCONST GpBrush* brush) {
  return withBrushOn(graphics, brush, [&](GraphicsObject& g, BrushObject& b) -> GpStatus {
    FontObject* f = lookup<FontObject>(font);
    int units = 0;
    if (!f || !textUsable(string, length, layoutRect, stringFormat, &units)) return qv::fail(InvalidParameter);
    StringFormatObject fallback;
    const TextDraw draw{string, units, *f, formatOr(stringFormat, fallback), *layoutRect, text::emInWorld(*f, g)};
    return g.device->drawText(draw, b, drawContextOf(g));
  });
}

GpStatus WINGDIPAPI GdipAddPathString(GpPath* path, GDIPCONST WCHAR* string, INT length, GDIPCONST GpFontFamily* family,
                                      INT style, REAL emSize, GDIPCONST RectF* layoutRect,
                                      GDIPCONST GpStringFormat* format) {
  return guarded([&]() -> GpStatus {
    PathObject* p = lookup<PathObject>(path);
    FontFamilyObject* fam = lookup<FontFamilyObject>(family);
    int units = 0;
    if (!p || !fam || style < 0 || style > 15 || !std::isfinite(emSize) || !(emSize > 0) ||
        !textUsable(string, length, layoutRect, format, &units))
      return qv::fail(InvalidParameter);
    StringFormatObject fallback;
    text::GlyphsInUse glyphs;
    text::Line line;
    text::layoutLine(string, units, *fam->data, style, emSize, *layoutRect, formatOr(format, fallback), glyphs.v, line);
    size_t added = 8;  // the underline and strike-out bars
    for (const text::PlacedGlyph& pg : glyphs.v) added += pg.glyph->points.size();
    if (p->data.size() + added > path::kMaxPoints) return qv::fail(OutOfMemory);
    const bool wasEmpty = p->data.empty();
    text::appendOutline(line, glyphs.v, style, p->data);
    // A path of just this text remembers its glyphs, so that fills and
    // widenings of it can reuse what was done for them before.
    p->data.run.reset();
    if (wasEmpty) {
      try {
        auto made = std::make_shared<PathRun>();
        if (text::describeOutline(line, glyphs.v, style, made->run)) {
          made->points = p->data.points;
          made->types = p->data.types;
          p->data.run = std::move(made);
        }
      } catch (const std::bad_alloc&) {
        // The text is added all the same; it is only not remembered.
      }
    }
    return Ok;
  });
}

}  // extern "C"
