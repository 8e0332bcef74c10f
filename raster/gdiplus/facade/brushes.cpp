// Hatch and pattern brushes, the deletion of every brush, and the host's
// fill-pattern numbers as hatch styles.
//
// A creation whose native call fails still hands out its record, whose last
// status holds the failure (a hatch style the platform does not know, -1
// from MapHatchStyle among them); only a record that cannot be allocated
// leaves the slot null.
#include <cfloat>
#include <cmath>

#include "facade/qvgdiplus_impl.h"

namespace {

constexpr QVColor kOpaqueBlack = 0xFF000000u;
constexpr QVColor kOpaqueWhite = 0xFFFFFFFFu;

// The colour's low 24 bits under a new alpha.
QVColor withAlpha(QVColor color, BYTE alpha) { return (QVColor(alpha) << 24) | (color & 0x00FFFFFFu); }

// A double as the platform's REAL; beyond float's range it becomes an
// infinity (which the platform refuses) instead of an undefined conversion.
Gdiplus::REAL toReal(double v) {
  if (v > FLT_MAX) return INFINITY;
  if (v < -FLT_MAX) return -INFINITY;
  return Gdiplus::REAL(v);
}

}  // namespace

Gdiplus::Status QVGdiPlusImpl::CreateHatchBrush(int hatchStyle, const QVColor* foreground, const QVColor* background,
                                                Gdiplus::Brush** brush) {
  if (!brush) return Gdiplus::InvalidParameter;
  *brush = nullptr;
  if (!foreground || !background) return Gdiplus::InvalidParameter;
  // The style passes unchanged: the platform judges it.
  auto* made = new Gdiplus::HatchBrush(static_cast<Gdiplus::HatchStyle>(hatchStyle), Gdiplus::Color(*foreground),
                                       Gdiplus::Color(*background));
  if (!made) return Gdiplus::Ok;  // no record, no platform call
  *brush = made;
  return made->lastResult;
}

void QVGdiPlusImpl::CreatePatternBrush(Gdiplus::Bitmap* pattern, const QVColor* foreground, const QVColor* background,
                                       double scaleX, double scaleY, int offsetX, int offsetY, Gdiplus::Brush** brush) {
  if (!brush) return;
  *brush = nullptr;
  if (!pattern || !foreground || !background) return;

  auto* attributes = new Gdiplus::ImageAttributes(nullptr, Gdiplus::Ok);
  if (!attributes) return;
  attributes->lastResult = GdipCreateImageAttributes(&attributes->nativeImageAttr);
  // Opaque black pixels become the fore colour, opaque white the back.
  const Gdiplus::ColorMap map[2] = {{kOpaqueBlack, *foreground}, {kOpaqueWhite, *background}};
  attributes->SetStatus(
      GdipSetImageAttributesRemapTable(attributes->nativeImageAttr, Gdiplus::ColorAdjustTypeDefault, TRUE, 2, map));
  attributes->SetStatus(
      GdipSetImageAttributesWrapMode(attributes->nativeImageAttr, Gdiplus::WrapModeTile, *foreground, FALSE));

  // Failed reads leave 0 and their status in the pattern's record.
  UINT width = 0, height = 0;
  pattern->SetStatus(GdipGetImageWidth(pattern->nativeImage, &width));
  pattern->SetStatus(GdipGetImageHeight(pattern->nativeImage, &height));

  // The whole pattern, recoloured, is the tile (GdipCreateTextureIAI).
  const Gdiplus::Rect whole(0, 0, static_cast<INT>(width), static_cast<INT>(height));
  auto* made = new Gdiplus::TextureBrush(pattern, whole, attributes);
  if (made) {
    // Both prepended, so the offset applies first: tile pixel (u, v) lands
    // at ((u + offsetX) * scaleX, (v + offsetY) * scaleY).
    made->ScaleTransform(toReal(scaleX), toReal(scaleY), Gdiplus::MatrixOrderPrepend);
    made->TranslateTransform(static_cast<Gdiplus::REAL>(offsetX), static_cast<Gdiplus::REAL>(offsetY),
                             Gdiplus::MatrixOrderPrepend);
  }
  delete attributes;  // GdipDisposeImageAttributes, then GdipFree
  *brush = made;
}

void QVGdiPlusImpl::CreatePatternBrushRgb(Gdiplus::Bitmap* pattern, const QVColor* foreground,
                                          const QVColor* background, BYTE transparentBackground, BYTE alpha,
                                          double scaleX, double scaleY, int offsetX, int offsetY,
                                          Gdiplus::Brush** brush) {
  if (brush) *brush = nullptr;
  if (!foreground || !background) return;
  const QVColor fore = withAlpha(*foreground, alpha);
  const QVColor back = withAlpha(*background, transparentBackground ? 0 : alpha);
  CreatePatternBrush(pattern, &fore, &back, scaleX, scaleY, offsetX, offsetY, brush);  // through the interface
}

void QVGdiPlusImpl::DeleteBrush(Gdiplus::Brush** brush) {
  if (!brush || !*brush) return;
  delete *brush;  // virtual: GdipDeleteBrush, then GdipFree, for every kind
  *brush = nullptr;
}

int QVGdiPlusImpl::MapHatchStyle(int index) {
  // Host fill-pattern numbers 3 to 8 have hatch styles; 5 and 6 map to the
  // backward and forward diagonals, in that order.
  static constexpr int kStyles[11] = {-1,
                                      -1,
                                      -1,
                                      Gdiplus::HatchStyleHorizontal,
                                      Gdiplus::HatchStyleVertical,
                                      Gdiplus::HatchStyleBackwardDiagonal,
                                      Gdiplus::HatchStyleForwardDiagonal,
                                      Gdiplus::HatchStyleCross,
                                      Gdiplus::HatchStyleDiagonalCross,
                                      -1,
                                      -1};
  // Numbers past the table have no style, rather than reading beyond it.
  if (index < 0 || index >= 11) return -1;
  return kStyles[index];
}
