// Placeholder drawing of the raster device until the rasteriser lands:
// nothing is drawn and the caller learns so.
#include "device/raster_device.h"

namespace qv {

Gdiplus::Status RasterDevice::onFillPath(const PathData&, const BrushObject&, const DrawContext&) {
  return Gdiplus::NotImplemented;
}
Gdiplus::Status RasterDevice::onStrokePath(const PathData&, const PenObject&, const DrawContext&) {
  return Gdiplus::NotImplemented;
}
Gdiplus::Status RasterDevice::onFillRects(const Gdiplus::RectF*, int, const BrushObject&, const DrawContext&) {
  return Gdiplus::NotImplemented;
}

}  // namespace qv
