// DrawText's path mode: the glyph outlines on the facade's scratch path, and
// from them the box, the drop shadow and the halo, painted in that order
// beneath the glyphs. Everything an effect makes is released at once.
#include <algorithm>

#include "facade/qvgdiplus_impl.h"
#include "facade/text_run.h"
#include "facade/text_support.h"

using Gdiplus::Color;
using Gdiplus::Graphics;
using Gdiplus::GraphicsPath;
using Gdiplus::Ok;
using Gdiplus::Pen;
using Gdiplus::REAL;
using Gdiplus::SolidBrush;

namespace {

// From one unit above and to the left of the layout origin over the
// measured box; boxGrow widens it to the right and downwards only.
void PaintBox(Graphics& graphics, const qvfacade::TextRun& run, const qvfacade::TextEffects& effects) {
  const REAL grow = static_cast<REAL>(effects.boxGrow);
  const REAL width = std::max(run.measured.Width - 1.0f, 0.0f) + 2.0f + grow;
  const REAL height = std::max(run.measured.Height - 1.0f, 0.0f) + 2.0f + grow;
  SolidBrush* fill = new SolidBrush(Color(effects.boxColor));  // GdipCreateSolidFill
  if (!fill) return;
  graphics.FillRectangle(fill, run.layout.X - 1.0f, run.layout.Y - 1.0f, width, height);
  delete fill;
}

// A copy of the outline, filled and outlined one pixel round, offset right
// and down on the page: the offset is appended to the world transform, so a
// rotated text's shadow does not turn with it.
void PaintShadow(Graphics& graphics, const GraphicsPath& outline, const qvfacade::TextEffects& effects) {
  SolidBrush* fill = new SolidBrush(Color(effects.shadowColor));
  Pen* edge = new Pen(Color(effects.shadowColor), 1.0f);  // GdipCreatePen1, UnitWorld
  GraphicsPath* copy = outline.Clone();                   // GdipClonePath
  if (fill && edge && copy) {
    const REAL dx = static_cast<REAL>(qvfacade::ShadowOffset(effects.shadowDx));
    const REAL dy = static_cast<REAL>(qvfacade::ShadowOffset(effects.shadowDy));
    graphics.SetStatus(GdipTranslateWorldTransform(graphics.nativeGraphics, dx, dy, Gdiplus::MatrixOrderAppend));
    graphics.FillPath(fill, copy);
    edge->SetLineJoin(Gdiplus::LineJoinRound);
    graphics.DrawPath(edge, copy);
    graphics.SetStatus(GdipTranslateWorldTransform(graphics.nativeGraphics, -dx, -dy, Gdiplus::MatrixOrderAppend));
  }
  delete copy;  // GdipDeletePath, then GdipFree
  delete edge;
  delete fill;
}

// The outline widened by a round-joined pen 2.5 x haloWidth wide and
// filled: the halo reaches 1.25 x haloWidth beyond every glyph edge.
void PaintHalo(Graphics& graphics, const GraphicsPath& outline, const qvfacade::TextEffects& effects) {
  Pen* widener = new Pen(Color(effects.haloColor), static_cast<REAL>(effects.haloWidth) * 2.5f);
  GraphicsPath* copy = outline.Clone();
  SolidBrush* fill = new SolidBrush(Color(effects.haloColor));
  if (widener && copy && fill) {
    widener->SetLineJoin(Gdiplus::LineJoinRound);
    copy->SetStatus(GdipWidenPath(copy->nativePath, widener->nativePen, nullptr, 0.25f));
    graphics.FillPath(fill, copy);
  }
  delete fill;
  delete copy;
  delete widener;
}

}  // namespace

namespace qvfacade {

bool DrawTextOutline(QVGdiPlus& facade, Graphics& graphics, const TextRun& run, Gdiplus::Brush& brush,
                     const TextEffects& effects) {
  // The outline is smoothed exactly when text would have been.
  const int kept = facade.GetAntiAlias(&graphics);
  facade.SetAntiAlias(&graphics, facade.GetTextAntiAlias(&graphics) ? 1 : 0);

  bool painted = false;
  GraphicsPath* outline = facade.GetScratchPath(&graphics);
  if (outline) {
    outline->Reset();
    outline->SetFillMode(Gdiplus::FillModeWinding);
    const REAL emSize = EmSizeOnSurface(graphics, *run.font);
    INT style = Gdiplus::FontStyleRegular;
    run.font->SetStatus(GdipGetFontStyle(run.font->nativeFont, &style));
    // Laid out from the measured box's corner, where direct drawing would
    // put the glyphs.
    const Gdiplus::RectF from(run.measured.X, run.measured.Y, 0.0f, 0.0f);
    outline->SetStatus(GdipAddPathString(outline->nativePath, run.wide, -1, run.family->nativeFamily, style, emSize,
                                         &from, run.format->nativeFormat));
    if (effects.box) PaintBox(graphics, run, effects);
    if (effects.shadow) PaintShadow(graphics, *outline, effects);
    if (effects.halo) PaintHalo(graphics, *outline, effects);
    painted = graphics.FillPath(&brush, outline) == Ok;
  }

  facade.SetAntiAlias(&graphics, kept);
  return painted;
}

}  // namespace qvfacade
