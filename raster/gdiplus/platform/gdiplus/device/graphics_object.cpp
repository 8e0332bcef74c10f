#include "gdiplus/device/graphics_object.h"

#include "gdiplus/geometry/units.h"

namespace qv {

GraphicsObject::~GraphicsObject() {
  // A DC made for a bitmap surface and never given back goes with it.
  if (lentDc && ownsLentDc) DeleteDC(lentDc);
}

Matrix2D GraphicsObject::pageToDevice() const {
  // UnitDisplay and UnitPixel are one device pixel.
  double ux = pixelsPerUnit(settings.pageUnit, dpiX), uy = pixelsPerUnit(settings.pageUnit, dpiY);
  return Matrix2D::scaling(ux * settings.pageScale, uy * settings.pageScale);
}

}  // namespace qv
