#include "device/graphics_object.h"

namespace qv {

GraphicsObject::~GraphicsObject() {
  // A DC made for a bitmap surface and never given back goes with it.
  if (lentDc && ownsLentDc) DeleteDC(lentDc);
}

Matrix2D GraphicsObject::pageToDevice() const {
  double ux = 1, uy = 1;
  switch (settings.pageUnit) {
    case Gdiplus::UnitPoint:
      ux = dpiX / 72.0;
      uy = dpiY / 72.0;
      break;
    case Gdiplus::UnitInch:
      ux = dpiX;
      uy = dpiY;
      break;
    case Gdiplus::UnitDocument:
      ux = dpiX / 300.0;
      uy = dpiY / 300.0;
      break;
    case Gdiplus::UnitMillimeter:
      ux = dpiX / 25.4;
      uy = dpiY / 25.4;
      break;
    default:  // UnitDisplay and UnitPixel: one device pixel
      break;
  }
  return Matrix2D::scaling(ux * settings.pageScale, uy * settings.pageScale);
}

}  // namespace qv
