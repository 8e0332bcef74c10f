// Rendering modes in the host's terms: anti-alias and text anti-alias
// switches, a three-level interpolation quality, and the facade's own fill
// anti-alias flag.
//
// The host's values map onto the platform's modes; only the exact "on"
// values count, anything else selects the "off" mode. Queries that fail
// answer 0 and leave their status in the surface's last status. A null
// surface is refused: getters answer 0, setters InvalidParameter, and
// nothing is touched.
#include "facade/qvgdiplus_impl.h"

using Gdiplus::Graphics;
using Gdiplus::Ok;
using Gdiplus::Status;

int QVGdiPlusImpl::GetAntiAlias(Graphics* graphics) {
  if (!graphics) return 0;
  Gdiplus::SmoothingMode mode = Gdiplus::SmoothingModeInvalid;
  const Status status = GdipGetSmoothingMode(graphics->nativeGraphics, &mode);
  if (status != Ok) {
    graphics->SetStatus(status);
    return 0;
  }
  return mode == Gdiplus::SmoothingModeAntiAlias ? 1 : 0;
}

Status QVGdiPlusImpl::SetAntiAlias(Graphics* graphics, int on) {
  if (!graphics) return Gdiplus::InvalidParameter;
  return graphics->SetSmoothingMode(on == 1 ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone);
}

int QVGdiPlusImpl::GetTextAntiAlias(Graphics* graphics) {
  if (!graphics) return 0;
  Gdiplus::TextRenderingHint hint = Gdiplus::TextRenderingHintSystemDefault;
  const Status status = GdipGetTextRenderingHint(graphics->nativeGraphics, &hint);
  if (status != Ok) {
    graphics->SetStatus(status);
    return 0;
  }
  return hint == Gdiplus::TextRenderingHintAntiAlias ? 1 : 0;
}

Status QVGdiPlusImpl::SetTextAntiAlias(Graphics* graphics, int on) {
  if (!graphics) return Gdiplus::InvalidParameter;
  return graphics->SetTextRenderingHint(on == 1 ? Gdiplus::TextRenderingHintAntiAlias
                                                : Gdiplus::TextRenderingHintSystemDefault);
}

int QVGdiPlusImpl::GetInterpolationQuality(Graphics* graphics) {
  if (!graphics) return 0;
  Gdiplus::InterpolationMode mode = Gdiplus::InterpolationModeInvalid;
  const Status status = GdipGetInterpolationMode(graphics->nativeGraphics, &mode);
  if (status != Ok) {
    graphics->SetStatus(status);
    return 0;
  }
  switch (mode) {
    case Gdiplus::InterpolationModeHighQualityBicubic:
      return 2;
    case Gdiplus::InterpolationModeBilinear:
      return 1;
    default:
      return 0;  // nearest-neighbour and every other mode, the default included
  }
}

Status QVGdiPlusImpl::SetInterpolationQuality(Graphics* graphics, int quality) {
  if (!graphics) return Gdiplus::InvalidParameter;
  Gdiplus::InterpolationMode mode = Gdiplus::InterpolationModeNearestNeighbor;
  if (quality == 2) mode = Gdiplus::InterpolationModeHighQualityBicubic;
  if (quality == 1) mode = Gdiplus::InterpolationModeBilinear;
  return graphics->SetInterpolationMode(mode);
}

bool QVGdiPlusImpl::GetFillAntiAlias() { return fillAntiAlias_; }

void QVGdiPlusImpl::SetFillAntiAlias(BYTE on) { fillAntiAlias_ = on != 0; }
