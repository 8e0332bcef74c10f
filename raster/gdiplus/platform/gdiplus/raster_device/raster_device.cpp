/*
 * Clears the target through the clip, puts a DC over the same pixels, and builds the device from a
 * pixel target's memory and format.
 */
#include "gdiplus/raster_device/raster_device.h"

#include <algorithm>

#include "gdiplus/core/failure.h"
#include "gdiplus/device/devices.h"
#include "gdiplus/image/pixel_format.h"
#include "win32/win32_internal.h"

namespace qv {

Gdiplus::Status RasterDevice::onClear(Gdiplus::ARGB color, const GraphicsSettings& s) {
  pixman_region32_t area;
  pixman_region32_init(&area);
  // The region is initialised before this call, so the failure path has to release it too.
  if (!s.clip.clippedTo(target_.width, target_.height, &area)) {
    pixman_region32_fini(&area);
    return qv::fail(Gdiplus::OutOfMemory);
  }
  // Source copy of a straight colour: premultiplied targets keep it
  // premultiplied, opaque targets keep what shows over black.
  uint32_t px = format_ == PixelFormat32bppARGB  ? color
                : format_ == PixelFormat32bppRGB ? (premultiply(color) | 0xFF000000u)
                                                 : premultiply(color);
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&area, &n);
  // Boxes are half open: x1 = 5 and x2 = 8 fill pixels 5, 6 and 7. An empty clip gives no boxes,
  // and the clear still succeeds.
  for (int i = 0; i < n; ++i)
    for (int y = boxes[i].y1; y < boxes[i].y2; ++y)
      std::fill(target_.row(y) + boxes[i].x1, target_.row(y) + boxes[i].x2, px);
  // boxes points into area, so the release has to follow the loop.
  pixman_region32_fini(&area);
  return Gdiplus::Ok;
}

Gdiplus::Status RasterDevice::onMakeDc(float dpiX, float dpiY, HDC* dc) {
  *dc = win32::createDcOver(target_, dpiX, dpiY);
  return *dc ? Gdiplus::Ok : qv::fail(Gdiplus::OutOfMemory);
}

std::unique_ptr<Device> makeDevice(const PixelTarget& target) {
  return std::make_unique<RasterDevice>(target.pixels, target.format);
}

}  // namespace qv
