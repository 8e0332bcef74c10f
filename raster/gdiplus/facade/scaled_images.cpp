// Images drawn scaled or shifted with nearest-neighbour sampling and opacity.
//
// With a destination rectangle the source (by default the destination's
// size from the image's corner) is stretched onto it; without one the whole
// image is drawn at its own size at the origin, moved by the offset. The
// surface's interpolation mode is nearest-neighbour for the one draw and the
// host's own again afterwards; the result is whether that putting back
// worked. No remap table and no wrap mode: the only attribute is the alpha
// scale, set for every opacity.
#include "facade/qvgdiplus_impl.h"

using Gdiplus::REAL;
using Gdiplus::RectF;

namespace {

RectF toRectF(const Gdiplus::Rect& r) {
  return RectF(static_cast<REAL>(r.X), static_cast<REAL>(r.Y), static_cast<REAL>(r.Width), static_cast<REAL>(r.Height));
}

}  // namespace

bool QVGdiPlusImpl::DrawImageScaled(Gdiplus::Bitmap* image, Gdiplus::Graphics* graphics, short opacity, int offsetX,
                                    int offsetY, const Gdiplus::Rect* dst, const Gdiplus::Rect* src) {
  if (!graphics || !image) return false;

  // Failures while filling the set stay in its own last status.
  GpImageAttributes* nativeAttributes = nullptr;
  const Gdiplus::Status made = GdipCreateImageAttributes(&nativeAttributes);
  Gdiplus::ImageAttributes attributes(nativeAttributes, made);  // disposed on return
  Gdiplus::ColorMatrix matrix{};
  for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
  // Above 255 the alpha grows; the platform clamps it to opaque.
  matrix.m[3][3] = static_cast<REAL>(static_cast<double>(opacity) / 255.0);
  attributes.SetStatus(GdipSetImageAttributesColorMatrix(nativeAttributes, Gdiplus::ColorAdjustTypeBitmap, TRUE,
                                                         &matrix, nullptr, Gdiplus::ColorMatrixFlagsDefault));

  // Starts at InterpolationModeInvalid: an unreadable mode cannot be put
  // back, and the result says so.
  const Gdiplus::InterpolationMode kept = graphics->GetInterpolationMode();
  graphics->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);

  RectF d, s;
  if (dst) {
    d = toRectF(*dst);
    s = src ? toRectF(*src) : RectF(0, 0, d.Width, d.Height);
  } else {
    // The whole image, its pixel (x, y) landing at (x + offsetX, y + offsetY);
    // the source argument plays no part. Negated as floats: -INT_MIN has no
    // int value.
    const REAL w = static_cast<REAL>(image->GetWidth());
    const REAL h = static_cast<REAL>(image->GetHeight());
    d = RectF(0, 0, w, h);
    s = RectF(-static_cast<REAL>(offsetX), -static_cast<REAL>(offsetY), w, h);
  }
  // The draw's failure is found in the surface's last status only.
  graphics->SetStatus(GdipDrawImageRectRect(graphics->nativeGraphics, image->nativeImage, d.X, d.Y, d.Width, d.Height,
                                            s.X, s.Y, s.Width, s.Height, Gdiplus::UnitPixel, nativeAttributes, nullptr,
                                            nullptr));

  return graphics->SetInterpolationMode(kept) == Gdiplus::Ok;
}
