// The text every device draws unless it keeps text as text: the line laid
// out as the flat API measures it, and its glyph outlines filled with the
// smoothing of the surface's text hint, so that drawn text and its outline
// filled by hand give the same pixels.
#include "gdiplus/core/failure.h"
#include "gdiplus/device/device.h"
#include "gdiplus/device/flat_draw_support.h"
#include "gdiplus/text/layout.h"
#include "gdiplus/text/scratch_glyphs.h"
#include "gdiplus/text/text_objects.h"

namespace qv {

Gdiplus::SmoothingMode textSmoothing(Gdiplus::TextRenderingHint hint) {
  bool singleBit =
      hint == Gdiplus::TextRenderingHintSingleBitPerPixel || hint == Gdiplus::TextRenderingHintSingleBitPerPixelGridFit;
  return singleBit ? Gdiplus::SmoothingModeNone : Gdiplus::SmoothingModeAntiAlias;
}

Gdiplus::Status Device::drawTextAsOutlines(const TextDraw& t, const BrushObject& brush, const DrawContext& ctx) {
  text::GlyphsInUse glyphs;
  text::Line line;
  text::layoutLine(t.string, t.units, *t.font.family, t.font.style, t.emInWorld, t.layout, t.format, glyphs.v, line);
  gdip::ScratchPath path;
  (*path).fillMode = Gdiplus::FillModeWinding;
  text::appendOutline(line, glyphs.v, t.font.style, *path);
  if (!gdip::pathIsFinite(*path)) return qv::fail(Gdiplus::InvalidParameter);
  DrawContext textCtx = ctx;
  textCtx.smoothing = textSmoothing(ctx.settings.textRenderingHint);
  text::RunInUse run;
  if (text::describeOutline(line, glyphs.v, t.font.style, run.run)) return fillRun(run.run, *path, brush, textCtx);
  return fillPath(*path, brush, textCtx);
}

}  // namespace qv
