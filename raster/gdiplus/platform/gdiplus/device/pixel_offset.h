// Where geometry lands in device pixels, a rule every device follows: the
// half-pixel offset modes move shapes (and the patterns laid on them) half
// a pixel up and left, so that pixel (i, j) covers [i, i + 1) x [j, j + 1).
#pragma once

#include "gdiplus/device/device.h"

namespace qv {

inline Matrix2D geometryToDevice(const DrawContext& ctx) {
  Gdiplus::PixelOffsetMode m = ctx.settings.pixelOffsetMode;
  if (m == Gdiplus::PixelOffsetModeHalf || m == Gdiplus::PixelOffsetModeHighQuality)
    return ctx.worldToDevice.then(Matrix2D::translation(-0.5, -0.5));
  return ctx.worldToDevice;
}

}  // namespace qv
