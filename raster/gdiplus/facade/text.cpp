// One run of text at a baseline point, optionally rotated: drawn directly,
// or as glyph outlines (text_outline.cpp) when a box, shadow or halo is
// asked for, or when anti-aliased text meets a surface that does not blend.
//
// A missing surface or font draws nothing and answers true. A missing brush
// or text answers false and draws nothing: the outline drawing would need
// the brush's native handle.
#include <memory>

#include "facade/qvgdiplus_impl.h"
#include "facade/text_run.h"
#include "facade/text_support.h"

using Gdiplus::Graphics;
using Gdiplus::Matrix;
using Gdiplus::Ok;
using Gdiplus::REAL;
using Gdiplus::Status;

namespace {

// A private copy of the generic typographic format (no margins round the
// glyphs), aligned near on both axes so that the layout origin is the top
// left of the line. The generic format itself is the platform's.
Gdiplus::StringFormat* MakeFormatCopy() {
  Gdiplus::StringFormat* copy = new Gdiplus::StringFormat(nullptr, Ok);  // GdipAlloc; null when it fails
  if (!copy) return nullptr;
  GpStringFormat* generic = nullptr;
  Status status = GdipStringFormatGetGenericTypographic(&generic);
  if (status == Ok) status = GdipCloneStringFormat(generic, &copy->nativeFormat);
  copy->SetStatus(status);
  copy->SetStatus(GdipSetStringFormatAlign(copy->nativeFormat, Gdiplus::StringAlignmentNear));
  copy->SetStatus(GdipSetStringFormatLineAlign(copy->nativeFormat, Gdiplus::StringAlignmentNear));
  return copy;
}

// Distance from the baseline up to the top of the line, less half a unit:
// the font's height on the surface scaled by the family's cell ascent over
// its line spacing.
REAL AscentAboveBaseline(Graphics& graphics, Gdiplus::Font& font, Gdiplus::FontFamily& family, INT style) {
  REAL height = 0;
  font.SetStatus(GdipGetFontHeight(font.nativeFont, graphics.nativeGraphics, &height));
  UINT16 lineSpacing = 0;
  UINT16 cellAscent = 0;
  family.SetStatus(GdipGetLineSpacing(family.nativeFamily, style, &lineSpacing));
  family.SetStatus(GdipGetCellAscent(family.nativeFamily, style, &cellAscent));
  // A family that answered no line spacing leaves the ratio at 0.
  const double ratio = lineSpacing ? static_cast<double>(height) / lineSpacing * cellAscent : 0.0;
  return static_cast<REAL>(ratio - 0.5);
}

// Turns the world transform by `angle` tenths of a degree counter-clockwise
// on the screen about `corner`, after keeping the transform in force in
// `saved`. Answers whether the transform was kept (and so must be put
// back); when it could not be kept, nothing is turned.
bool RotateAbout(Graphics& graphics, Matrix& saved, int angle, const Gdiplus::PointF& corner) {
  if (graphics.SetStatus(GdipGetWorldTransform(graphics.nativeGraphics, saved.nativeMatrix)) != Ok) return false;
  Matrix* turned = new Matrix();  // GdipCreateMatrix
  if (!turned) return true;
  graphics.SetStatus(GdipGetWorldTransform(graphics.nativeGraphics, turned->nativeMatrix));
  // Platform angles run clockwise on the downward y axis. Each step is
  // prepended, so points turn about the corner in world coordinates and are
  // then mapped by the transform that was in force.
  turned->Translate(corner.X, corner.Y, Gdiplus::MatrixOrderPrepend);
  turned->Rotate(static_cast<REAL>(angle / -10.0), Gdiplus::MatrixOrderPrepend);
  turned->Translate(-corner.X, -corner.Y, Gdiplus::MatrixOrderPrepend);
  graphics.SetStatus(GdipSetWorldTransform(graphics.nativeGraphics, turned->nativeMatrix));
  delete turned;  // GdipDeleteMatrix, then GdipFree
  return true;
}

}  // namespace

bool QVGdiPlusImpl::DrawText(int x, int y, const char* text, int length, int angle, Graphics* graphics,
                             Gdiplus::Font* font, Gdiplus::Brush* brush, BYTE halo, int haloWidth, QVColor haloColor,
                             BYTE shadow, int shadowDx, int shadowDy, QVColor shadowColor, BYTE box, int boxGrow,
                             QVColor boxColor, int boxExtraWidth) {
  if (!font || !graphics) return true;
  if (!brush || !text) return false;

  qvfacade::TextEffects effects;
  effects.halo = halo != 0;
  effects.haloWidth = haloWidth;
  effects.haloColor = haloColor;
  effects.shadow = shadow != 0;
  effects.shadowDx = shadowDx;
  effects.shadowDy = shadowDy;
  effects.shadowColor = shadowColor;
  effects.box = box != 0;
  effects.boxGrow = boxGrow;
  effects.boxColor = boxColor;

  // Outlines for effects, and for smoothed text where the surface does not
  // blend (direct glyphs would copy their edge coverage over the page).
  bool outlined = effects.any();
  const int textAntiAlias = GetTextAntiAlias(graphics);
  Gdiplus::CompositingMode compositing = Gdiplus::CompositingModeSourceOver;
  graphics->SetStatus(GdipGetCompositingMode(graphics->nativeGraphics, &compositing));
  if (textAntiAlias && compositing != Gdiplus::CompositingModeSourceOver) outlined = true;

  std::unique_ptr<Gdiplus::StringFormat> format(MakeFormatCopy());
  const std::unique_ptr<WCHAR[]> wide = qvfacade::AnsiToWide(text, length);
  std::unique_ptr<Gdiplus::FontFamily> family(new Gdiplus::FontFamily(nullptr, Ok));
  if (!format || !wide || !family) return false;  // nothing to lay the text out with

  // Baseline to top: the layout origin lies one ascent above y.
  INT style = Gdiplus::FontStyleRegular;
  font->SetStatus(GdipGetFontStyle(font->nativeFont, &style));
  font->SetStatus(GdipGetFamily(font->nativeFont, &family->nativeFamily));
  const REAL ascent = AscentAboveBaseline(*graphics, *font, *family, style);

  qvfacade::TextRun run;
  run.wide = wide.get();
  run.font = font;
  run.family = family.get();
  run.format = format.get();
  run.layout = Gdiplus::RectF(static_cast<REAL>(x), static_cast<REAL>(y) - ascent, 0.0f, 0.0f);
  // A failed measurement leaves the zeros.
  run.measured = Gdiplus::RectF(0.0f, 0.0f, 0.0f, 0.0f);
  graphics->SetStatus(GdipMeasureString(graphics->nativeGraphics, run.wide, -1, font->nativeFont, &run.layout,
                                        format->nativeFormat, &run.measured, nullptr, nullptr));
  run.measured.Width += static_cast<REAL>(boxExtraWidth);

  bool rotated = false;
  if (angle != 0) {
    if (!savedTransform_) savedTransform_ = new Matrix();  // made once, kept for the facade's life
    if (savedTransform_)
      rotated = RotateAbout(*graphics, *savedTransform_, angle, Gdiplus::PointF(run.measured.X, run.measured.Y));
  }

  bool painted;
  if (outlined) {
    painted = qvfacade::DrawTextOutline(*this, *graphics, run, *brush, effects);
  } else {
    painted = graphics->SetStatus(GdipDrawString(graphics->nativeGraphics, run.wide, -1, font->nativeFont, &run.layout,
                                                 format->nativeFormat, brush->nativeBrush)) == Ok;
  }

  if (rotated) graphics->SetStatus(GdipSetWorldTransform(graphics->nativeGraphics, savedTransform_->nativeMatrix));
  return painted;
}
