// Solid brushes from a colour and pens with the host's fixed style: round
// caps, a round or miter join, miter limit 2, widths in world units.
//
// Colours reach the platform as the same 32-bit ARGB value the host passed;
// widths pass unchecked (a negative or zero width is the platform's to
// judge). A creation whose native call fails still hands out its record,
// whose last status holds the failure.
#include "facade/qvgdiplus_impl.h"

void QVGdiPlusImpl::CreateSolidBrushArgb(BYTE alpha, BYTE red, BYTE green, BYTE blue, Gdiplus::Brush** brush) {
  const QVColor color = Gdiplus::Color::MakeARGB(alpha, red, green, blue);
  CreateSolidBrush(&color, brush);  // through the interface
}

void QVGdiPlusImpl::CreateSolidBrush(const QVColor* color, Gdiplus::Brush** brush) {
  if (!brush) return;  // nowhere to hand the brush to
  *brush = nullptr;
  if (!color) return;
  // Null when GdipAlloc fails; otherwise GdipCreateSolidFill's status is the
  // brush's last status.
  *brush = new Gdiplus::SolidBrush(Gdiplus::Color(*color));
}

Gdiplus::Status QVGdiPlusImpl::CreatePen(const QVColor* color, short width, BYTE roundJoin, Gdiplus::Pen** pen) {
  if (!pen) return Gdiplus::InvalidParameter;
  *pen = nullptr;
  if (!color) return Gdiplus::InvalidParameter;
  // GdipCreatePen1 with UnitWorld; the 16-bit width is taken as signed.
  Gdiplus::Pen* made = new Gdiplus::Pen(Gdiplus::Color(*color), static_cast<Gdiplus::REAL>(width));
  if (!made) return Gdiplus::OutOfMemory;  // no platform call was made
  *pen = made;
  // These run even after a failed creation; each failure stays in the pen's
  // last status, and the miter limit's status is the answer.
  made->SetLineCap(Gdiplus::LineCapRound, Gdiplus::LineCapRound, Gdiplus::DashCapRound);
  made->SetLineJoin(roundJoin ? Gdiplus::LineJoinRound : Gdiplus::LineJoinMiter);
  return made->SetMiterLimit(2.0f);
}

void QVGdiPlusImpl::DeletePen(Gdiplus::Pen** pen) {
  if (!pen || !*pen) return;
  delete *pen;  // GdipDeletePen, then GdipFree
  *pen = nullptr;
}
